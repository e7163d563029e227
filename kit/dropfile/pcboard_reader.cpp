// The PCBoard handler: PCBOARD.SYS, then items 29 and 110 of PCBOARD.DAT,
// then the caller's record in the USERS file that item 29 names.
#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "dropfile/record_file.h"
#include "platform/files.h"
#include "base/numtext.h"

namespace gk::dropfile {
namespace {

// "-1" gives "Y" and " 0" gives "N" (the value plus 2 picks a letter of
// "YN"). Anything else is kept as it stands, so that it goes back unchanged.
std::string flag_text(const std::string& field) {
    const double position = text_value(field) + 2;
    if (position == 1) return "Y";
    if (position == 2) return "N";
    return field;
}

// Turns the letter of PCBOARD.SYS into the text the other formats use, such as "GR" and "NG" in
// DORINFO; an unlisted letter passes through unchanged.
std::string graphics_text(const std::string& letter) {
    if (letter == "Y") return "GR";
    if (letter == "N") return "NG";
    if (letter == "7") return "7E";
    return letter;
}

// Needs record 1 of PCBOARD.SYS in the work file. Binary numbers become texts here, because
// convert_fields expects the same field texts from every format.
void copy_sys_fields() {
    const RecordFile& r = work_file();
    DropFields& f = VAR.DROP_FIELDS;
    f.SCREEN_DISPLAY_S = flag_text(r.text(sys::kScreenDisplay));
    VAR.PRINTER_S = flag_text(r.text(sys::kPrinter));
    f.PAGE_BELL_S = flag_text(r.text(sys::kPageBell));
    f.CALLER_ALARM_S = flag_text(r.text(sys::kCallerAlarm));
    VAR.SYSOP_NEXT_S = r.text(sys::kSysopNext);
    f.ERROR_CORRECTED_S = flag_text(r.text(sys::kErrorCorrected));
    VAR.GRAPHICS_S = graphics_text(r.text(sys::kGraphics));
    USR.PORT_BAUD_S = r.text(sys::kPortBaud);
    USR.CALLER_BAUD_S = r.text(sys::kCallerBaud);
    f.USER_RECORD_S = number_text(r.int16(sys::kUserRecord));
    USR.FIRST_NAME_S = r.text(sys::kFirstName);
    USR.PASSWORD_S = r.text(sys::kPassword);
    USR.TIME_ON_S = r.text(sys::kTimeOn);
    f.DAY_LIMIT_K_S = number_text(r.int16(sys::kDayLimitK));
    USR.CONFERENCE_S = number_text(r.byte(sys::kConference.offset));
    f.TIME_CREDITS_S = number_text(r.int16(sys::kTimeCredits));
    USR.FULL_NAME_S = r.text(sys::kFullName);
    f.MINS_LEFT_S = number_text(r.int16(sys::kMinsLeft));
    USR.NODE_S = number_text(r.byte(sys::kNode.offset));
    USR.EVENT_TIME_S = r.text(sys::kEventTime);
    // The field holds the port without its prefix: "1" gives "COM1:".
    VAR.COM_NAME_S = "COM" + r.text(sys::kComPort) + ":";
    // This byte lies just past the bound fields, and a file that ends before it has none. The
    // length is tested first, and the "N" from the local defaults then stands.
    if (r.length() > sys::kAnsiInNg && r.byte(sys::kAnsiInNg) == 1) f.ANSI_IN_NG_S = "Y";
}

// PCBOARD.DAT as items, each ending at a comma or at the end of its line:
// item 29 names the USERS file, item 110 is the default colour.
void read_pcboard_dat() {
    std::string users_file;
    std::string colour;
    int items = 0;
    for (const std::string& text : platform::read_lines(USR.PCB_DAT_FILE_S)) {
        // The count runs on from line to line, so "a,b" makes two items and the next line starts
        // with the third. An empty line counts as one empty item, and so does the end of a line
        // after its last comma.
        for (std::size_t start = 0; items < 110;) {
            const std::size_t comma = text.find(',', start);
            // Without a further comma the length comes out larger than what is left, and substr
            // then takes the rest of the line.
            if (++items == 29) users_file = trimmed(text.substr(start, comma - start));
            if (items == 110) colour = trimmed(text.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (items == 110) break;
    }
    // Both results are stored only once all 110 items are there, so a short file leaves the
    // earlier values alone.
    if (items < 110) raise_error(62);
    USR.USERS_FILE_S = users_file;
    // An item of 37 gives "7", the form in which DOOR.SYS and the local defaults hold the colour.
    VAR.DROP_FIELDS.DEFAULT_COLOR_S = trimmed_number_text(text_value(colour) - 30);
}

// yymmdd becomes mm-dd-yy.
std::string date_text(const std::string& yymmdd) {
    // "311204" gives "12-04-31"; record_date in the writer turns it back.
    return mid(yymmdd, 3, 2) + "-" + mid(yymmdd, 5, 2) + "-" + mid(yymmdd, 1, 2);
}

// Lists the conferences whose place in flags holds an X after GETCONF, each number followed by a
// comma: places 1 and 5 give "1,5,", and none gives an empty text.
std::string conference_list(const std::string& bits) {
    std::string flags = "X" + std::string(39, ' ');
    std::string field = bits;
    GETCONF(flags, field);
    std::string list;
    // Place 0 is set to X beforehand and is left out of the list.
    for (int n = 1; n <= 39; ++n)
        if (flags[n] == 'X') list += trimmed_number_text(n) + ",";
    return list;
}

void copy_users_fields() {
    const RecordFile& r = work_file();
    DropFields& f = VAR.DROP_FIELDS;
    USR.CITY_S = r.text(users::kCity);
    USR.DATA_PHONE_S = r.text(users::kDataPhone);
    USR.HOME_PHONE_S = r.text(users::kHomePhone);
    USR.EXPERT_S = r.text(users::kExpert);
    USR.COMMENT1_S = r.text(users::kComment1);
    USR.COMMENT2_S = r.text(users::kComment2);
    // The level and the page length are single bytes, 0 to 255; put_level in the writer keeps to
    // the same range.
    f.SECURITY_S = number_text(r.byte(users::kSecurity.offset));
    f.PAGE_LENGTH_S = number_text(r.byte(users::kPageLength.offset));
    f.TIMES_ON_S = number_text(r.int16(users::kTimesOn));
    f.UPLOADS_S = number_text(r.int16(users::kUploads));
    f.DOWNLOADS_S = number_text(r.int16(users::kDownloads));
    USR.LAST_DATE_ON_S = date_text(r.text(users::kLastDateOn));
    USR.NEW_SCAN_DATE_S = date_text(r.text(users::kNewScanDate));
    std::string expiry = r.text(users::kExpireDate);
    // Six blanks mean no date. As zeros they give "00-00-00", the same text as in local mode,
    // instead of blanks between dashes.
    if (expiry == "      ") expiry = "000000";
    USR.EXPIRE_DATE_S = date_text(expiry);
    USR.CONFERENCES_S = conference_list(r.text(users::kConferences));
}

}  // namespace

// Each step feeds the next: PCBOARD.SYS gives the number of the user record, PCBOARD.DAT the name
// of the USERS file, and only then can the caller's record be read.
void read_pcboard() {
    // The record length comes from DROP_FILE_SIZE, which read_drop_file must have set before.
    open_sys_fields(site::kDropFile, site::kDropFile);
    at_site(site::kDropFile, [] { work_file().read(1); });
    at_site(site::kPcboard, [] {
        copy_sys_fields();
        if (trimmed(USR.FULL_NAME_S).empty()) raise_error(13);  // a record of no caller
    });
    // The one work file serves both record files, so it is closed here before it is opened on
    // USERS.
    work_file().close();

    // Swaps the last three characters, so a path ending in PCBOARD.SYS becomes one ending in
    // PCBOARD.DAT. find_kind has already found that name in the path, so it is long enough to cut.
    USR.PCB_DAT_FILE_S = USR.DROP_FILE_S.substr(0, USR.DROP_FILE_S.size() - 3) + "DAT";
    check_file(USR.PCB_DAT_FILE_S);
    at_site(site::kPcboardDat, read_pcboard_dat);

    check_file(USR.USERS_FILE_S);
    open_users_fields(site::kUsers, site::kUsers);
    at_site(site::kUsers, [] {
        work_file().read(text_value(VAR.DROP_FIELDS.USER_RECORD_S));
        copy_users_fields();
    });
    work_file().close();

    // Trimmed only after both records are copied, since the city comes from USERS and the others
    // from PCBOARD.SYS. Texts outside this list, such as the comments and phone numbers, stay as
    // the record gave them.
    for (std::string* text : {&USR.FULL_NAME_S, &USR.CITY_S, &USR.PASSWORD_S, &USR.CONFERENCE_S, &USR.PORT_BAUD_S,
                              &USR.CALLER_BAUD_S, &USR.NODE_S})
        TRUN(*text);
}

}  // namespace gk::dropfile
