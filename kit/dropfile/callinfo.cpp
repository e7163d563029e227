// CALLINFO.BBS: rate codes, and conferences as one letter each ("A" is 1).
#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "base/numtext.h"

namespace gk::dropfile {
namespace {

// The digit is the index into the table, so the order of the entries matters: "3" gives "9600" and
// "5" gives "Local". Text that is not a single digit from 0 to 5 comes back unchanged.
std::string rate_of_code(const std::string& code) {
    static constexpr char kRates[][6] = {"2400", "300", "1200", "9600", "19200", "Local"};  // no pointers to relocate
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '5') return kRates[code[0] - '0'];
    return code;
}

// "ACD" becomes "1,3,4,".
std::string conference_numbers(const std::string& letters) {
    std::string numbers;
    // "A" is character 65, so taking 64 away gives 1. The comma after the last number is needed as
    // well, since conference_letters takes a number only when a comma ends it.
    for (unsigned char letter : letters) (numbers += std::to_string(letter - 64)) += ',';
    return numbers;
}

// "1,3,4," becomes "ACD". The conversion stops after the first number of 27
// or more (a letter past "Z"), which is still taken.
std::string conference_letters(std::string_view numbers) {
    std::string letters;
    int last = 0;
    // The limit is tested against the number before, which is how the first one of 27 or more
    // still gets in. Text after the last comma is dropped: "1,3" gives only "A".
    for (std::size_t start = 0, comma; (comma = numbers.find(',', start)) != std::string_view::npos && last < 27;
         start = comma + 1) {
        last = text_integer(numbers.substr(start, comma - start));
        // The sum has to fit in one byte, so a number from -64 to 191 passes and 200 raises error
        // 5.
        if (last + 64 < 0 || last + 64 > 255) raise_error(5);
        letters += static_cast<char>(last + 64);
    }
    return letters;
}

}  // namespace

void read_callinfo() {
    need_caller(1, {5});
    DropFields& f = VAR.DROP_FIELDS;
    USR.FULL_NAME_S = line(1);
    USR.CALLER_BAUD_S = line(2);
    USR.CITY_S = line(3);
    f.SECURITY_S = line(4);
    f.MINS_LEFT_S = line(5);
    USR.PASSWORD_S = line(7);
    f.USER_RECORD_S = line(8);
    USR.CONFERENCES_S = line(12);
    f.DAY_FILES_S = line(13);
    f.DAY_LIMIT_K_S = line(15);
    USR.HOME_PHONE_S = line(17);
    USR.PROTOCOL_S = line(20);
    USR.NEW_SCAN_DATE_S = line(21);
    f.PAGE_LENGTH_S = line(23);
    f.UPLOADS_S = line(25);
    f.DOWNLOADS_S = line(26);
    VAR.DATA_BITS_S = line(27);
    VAR.COM_NAME_S = line(29);
    USR.BIRTH_DATE_S = line(30);
    USR.PORT_BAUD_S = line(31);
    USR.NODE_S = line(35);

    // The writer's own "MNP/ARQ Connection" reads back as it went out.
    f.ERROR_CORRECTED_S = line(33).starts_with("(MNP") || line(33).starts_with("MNP") ? "Y" : "N";
    // Some hosts give the port as its bare digit.
    if (VAR.COM_NAME_S.size() == 1 && VAR.COM_NAME_S[0] >= '0' && VAR.COM_NAME_S[0] <= '9')
        VAR.COM_NAME_S = "COM" + VAR.COM_NAME_S;
    if (!VAR.COM_NAME_S.ends_with(':')) VAR.COM_NAME_S += ':';
    if (line(28) == "LOCAL") VAR.COM_NAME_S = "COM0:";
    USR.CALLER_BAUD_S = rate_of_code(USR.CALLER_BAUD_S);
    // Only the first eight characters are kept; a shorter text is taken whole.
    USR.LAST_DATE_ON_S = line(18).substr(0, 8);
    VAR.GRAPHICS_S = line(6) == "COLOR" ? "GR" : "NG";
    USR.EXPERT_S = line(19) == "NOVICE" ? "N" : "Y";
    if (USR.PROTOCOL_S == "All") USR.PROTOCOL_S = "N";
    USR.CONFERENCES_S = conference_numbers(USR.CONFERENCES_S);
}

void write_callinfo() {
    DropFields& f = VAR.DROP_FIELDS;
    put_line(1, USR.FULL_NAME_S);
    put_line(3, USR.CITY_S);
    put_line(4, f.SECURITY_S);
    put_line(5, f.MINS_LEFT_S);
    put_line(7, USR.PASSWORD_S);
    put_line(8, f.USER_RECORD_S);
    put_line(12, conference_letters(USR.CONFERENCES_S));
    put_line(13, f.DAY_FILES_S);
    put_line(15, f.DAY_LIMIT_K_S);
    put_line(17, USR.HOME_PHONE_S);
    put_line(20, USR.PROTOCOL_S == "N" ? "All" : USR.PROTOCOL_S);
    put_line(21, USR.NEW_SCAN_DATE_S);
    put_line(23, f.PAGE_LENGTH_S);
    put_line(25, f.UPLOADS_S);
    put_line(26, f.DOWNLOADS_S);
    put_line(27, VAR.DATA_BITS_S);
    put_line(30, USR.BIRTH_DATE_S);
    put_line(31, USR.PORT_BAUD_S);
    put_line(33, f.ERROR_CORRECTED_S == "Y" ? "MNP/ARQ Connection" : "Normal Connection");
    put_line(35, USR.NODE_S);
}

}  // namespace gk::dropfile
