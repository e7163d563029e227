// DISPLAY.2425: the page of the status lines that STATUS.MODE names, drawn
// field by field on rows 24 and 25 of the local screen.
#include <functional>
#include <string>

#include "base/error.h"
#include "base/numtext.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "sysop/status_field.h"

namespace gk::sysop {
namespace {

// Character codes 24 and 25 show as up and down arrows in the PC character set.
constexpr char kUpArrow = 24, kDownArrow = 25;

std::string number(double value) { return trimmed_number_text(value, true); }

// At most two characters of the node are used, and the blank after them wipes the column that
// follows. A two-character node therefore covers columns 1 to 3.
void node_field() {
    const std::string node = USR.NODE_S.substr(0, 2) + " ";
    if (USR.MULTI_NODE == 1) {
        put_field_in(VAR.STATUS_ALERT_CODES_S, 24, 1, node);
    } else {
        put_field(24, 1, node);
    }
}

// The door's name, centred between the caller and column 64, and cut so that
// it ends by column 64 when the caller's part leaves too little room.
std::string with_door_name(std::string line) {
    std::string door = USR.PROG_NAME_S + " " + USR.PROG_VERSION_S;
    TRUN(door);
    // A screen column, not a length: the caller's part is 3 characters longer than speed and name
    // and starts in column 3, so this is the first column after it. With "2400" and a 10-letter
    // name it is 20, the middle is 42, and a 12-letter door name starts in column 36.
    const int before = static_cast<int>(USR.CALLER_BAUD_S.size() + USR.USER_NAME_S.size()) + 6;
    const int middle = before + half_rounded(64 - before);
    int start = middle - half_rounded(static_cast<int>(door.size()));
    if (start < before) {
        start = before + 1;
        const int room = 64 - start;
        if (room < static_cast<int>(door.size())) door.resize(room > 0 ? static_cast<std::size_t>(room) : 0);
    }
    // 62 characters from column 3 reach column 64.
    return padded(line + blanks(start - before) + door, 62);
}

std::string caller_line() {
    std::string line = "(" + USR.CALLER_BAUD_S + ") " + USR.USER_NAME_S;
    // STATUS_PAGE is the page recorded last, not the mode asked for. Since default_page leaves it
    // alone, the default page drawn after the statistics page shows the city and the help key
    // instead of the door's name.
    if (VAR.STATUS_PAGE != 4) return with_door_name(line);
    // A copy, because UCONV changes its argument in place and the caller's record must keep its
    // spelling.
    std::string city = USR.CITY_S;
    UCONV(city);
    return padded(line + " - " + city, 51) + "ALT-H=Help";
}

// The calls with commas between thousands: 1234 is 1,234.
std::string calls_text() {
    std::string calls = number_text(USR.TIMES_ON, true);
    // The limits allow for one character before the digits: " 1234" is 5 long and becomes "
    // 1,234".
    if (calls.size() > 4) calls.insert(calls.size() - 3, ",");
    // The first comma is counted in by now: " 1234,567" is 9 long and becomes " 1,234,567".
    if (calls.size() > 8) calls.insert(calls.size() - 7, ",");
    TRUN(calls);
    return calls;
}

// Alarm and music on give "(AM)"; with no flag on, the brackets go too.
std::string flag_letters() {
    std::string flags;
    if (USR.CALLER_ALARM == 1) flags += "A";
    if (USR.PAGE_BELL == 1) flags += "B";
    if (USR.MUSIC_ON == 1) flags += "M";
    return flags.empty() ? flags : "(" + flags + ")";
}

std::string information_line() {
    return padded(VAR.GRAPHICS_LETTER_S + " (" + USR.LAST_DATE_ON_S + ")" + "  Sec(" + USR.CONFERENCE_S +
                      ")=" + number(USR.SECURITY) + "  Times On=" + calls_text() + "  Up:Dn=" +
                      number(USR.UPLOADS) + ":" + number(USR.DOWNLOADS) + " " + flag_letters(),
                  64);
}

void default_page() {
    // The node has to come first: its trailing blank can fall on column 3, where the caller line
    // then puts its opening bracket.
    node_field();
    put_field(24, 3, caller_line());
    put_field(25, 1, information_line());
    DISPLAY_TIME_MEMORY();
}

void key_help_page() {
    VAR.STATUS_PAGE = 2;
    // The braces make a string of the two arrow codes; parentheses would make 24 copies of the
    // second one. Starting in column 3 leaves the node in columns 1 and 2 standing.
    put_field(24, 3,
              "  (F2)=Alias (F3)=Music (F4)=Page Bell (F5)=Shell (F6)=Graphics " + std::string{kUpArrow, kDownArrow} +
                  "=+/-5 min  ");
    put_field(25, 1, " (F7)=Caller Alarm (F8)=Return to BBS (F9)=Display (F10)=Chat ON (Esc)=Chat OFF");
}

void caller_details_page() {
    VAR.STATUS_PAGE = 3;
    // One asterisk stands for each character of the password, so its length shows but not its
    // text.
    put_field(24, 3,
              padded(USR.DATA_PHONE_S + " / " + USR.HOME_PHONE_S + "  E/D: " + USR.EXPIRE_DATE_S + "  P/W: " +
                         std::string(USR.PASSWORD_S.size(), '*'),
                     77));
    put_field(25, 1, padded("  C1: " + padded(USR.COMMENT1_S, 30) + " C2: " + USR.COMMENT2_S, 79));
}

void statistics_page() {
    VAR.STATUS_PAGE = 4;
    put_field(24, 3,
              "Msgs Left:" + right_aligned(number(USR.MSGS_LEFT), 7) + "  Files U/L:" +
                  right_aligned(number(USR.UPLOADS), 7) + "  Bytes U/L:" + right_aligned(number(USR.UP_KBYTES), 12) +
                  std::string(10, ' '));
    // The two leading blanks make up for row 24 starting in column 3, so the figures stand under
    // each other: both message counts end in column 19.
    put_field(25, 1,
              "  Msgs Read:" + right_aligned(number(USR.MSGS_READ), 7) + "  Files D/L:" +
                  right_aligned(number(USR.DOWNLOADS), 7) + "  Bytes D/L:" +
                  right_aligned(number(USR.DOWN_KBYTES), 12) + "  Today:" + right_aligned(number(USR.DAY_KBYTES), 7) +
                  "  ");
}

void about_page() {
    VAR.STATUS_PAGE = 0;
    const std::string year = std::to_string(platform::local_time().year);
    put_field(24, 3, padded(blanks(9) + "GATKIT37 " + GATKIT37_VERSION + "  (c) The GATKIT37 authors 1993-" + year, 77));
    put_field(25, 1, padded(blanks(9) + "Compiled on: " + __DATE__, 79));
}

// A message centred on row 25, in place of the page until the next minute.
void centred_message(const std::string& message) {
    VAR.STATUS_PAGE = 0;
    // A 20-character message gets 29 blanks on either side, 78 characters in all, which also wipe
    // what the row showed before.
    const std::string margin = blanks(39 - half_rounded(static_cast<int>(message.size())));
    put_field(25, 1, margin + message + margin);
}

void no_memory_page() {
    centred_message("Insufficient memory (" + number(VAR.FREE_MEMORY) + " bytes) available for exit to DOS!");
}

void alias_page() {
    VAR.STATUS_PAGE = 0;
    const std::string message =
        USR.ALIAS_S.empty() ? "Caller is not using an alias" : "Caller using alias: " + USR.ALIAS_S;
    const int half = half_rounded(static_cast<int>(message.size()));
    // The right margin is one wider than in centred_message: the 28 characters of the no-alias
    // text get 25 and 26 blanks and fill 79 columns.
    put_field(25, 1, blanks(39 - half) + message + blanks(40 - half));
}

void draw_page() {
    switch (VAR.STATUS_MODE) {
        case 1: key_help_page(); return;
        case 3: caller_details_page(); return;
        case 4: statistics_page(); return;
        case 5: about_page(); return;
        case 6: no_memory_page(); return;
        // These modes leave both rows as they are, whereas an unlisted mode draws the default
        // page.
        case 7: case 8: case 9: return;
        case 10: alias_page(); return;
        default: default_page(); return;
    }
}

// Draws on the status lines with the output colour and the cursor kept.
void draw_status(const std::function<void()>& draw) {
    // CONSOLE_BUSY also keeps a draw from starting inside another, which would overwrite the one
    // set of saved colours and the recorded cursor. A call turned away here is dropped, not put
    // off.
    if (USR.LOCAL_SCREEN == 0 || VAR.CONSOLE_BUSY == 1 || VAR.UTILITY_MODE == -1) return;
    at_site(60188, [] {
        VAR.SAVED_FORE = USR.FORE_COLOR;
        VAR.SAVED_BACK = USR.BACK_COLOR;
        VAR.CONSOLE_BUSY = 1;
        // The position must be recorded before drawing moves the cursor. Its visibility needs no
        // saving, as RESTORECURSOR takes that from CURSOR_ON.
        GETCURSOR();
        platform::local_screen().set_cursor_visible(false);
    });
    at_site(60189, draw);
    USR.FORE_COLOR = VAR.SAVED_FORE;
    USR.BACK_COLOR = VAR.SAVED_BACK;
    VAR.LAST_FORE_COLOR = -1;
    VAR.CONSOLE_BUSY = 0;
    RESTORECURSOR();
}

}  // namespace

void status_notice(const std::string& message) {
    draw_status([&] { centred_message(message); });
}

}  // namespace gk::sysop

// Handed over in a lambda: a function pointer's type information would bring
// in the C++ runtime's for every built-in type, 3 KB of relocated tables.
extern "C" void DISPLAY_2425() {
    gk::sysop::draw_status([] { gk::sysop::draw_page(); });
}
