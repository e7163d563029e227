// CHECK.FOR.AT.MACROS: the thirty-three @-macros of a text shown to the
// caller, replaced by the caller's and the system's data, macros taken in
// table order. A value is text: a macro or a colour code inside it (a caller
// who named himself "@X1F") is shown as typed, never acted on, so no macro is
// looked for inside a value put in before, and the values' places are noted
// for CHECK.FOR.AT.COLORS.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "base/numtext.h"
#include "text/macro_values.h"

namespace {

struct Macro {
    std::string_view name;
    std::string value;
};

std::string number(double value) { return gk::trimmed_number_text(value, true); }

// Days from today to the caller's expiry date (mm-dd-yy). Two-digit years
// below 80 are years of this century. A caller without an expiry date
// ("00-00-00") has 0 days.
std::string days_to_expiry() {
    auto& usr = gk::USR;
    const std::string& date = usr.EXPIRE_DATE_S;
    auto field = [&](std::size_t start, std::size_t length) {
        return start < date.size() ? gk::text_value(std::string_view(date).substr(start, length)) : 0.0;
    };
    double month = field(0, 2), day = field(3, 2);
    double year = date.size() >= 2 ? gk::text_value(std::string_view(date).substr(date.size() - 2)) : 0.0;
    if (month == 0 || day == 0) return "0";
    year += year < 80 ? 2000 : 1900;
    usr.CAL_MONTH = gk::to_integer(month);
    usr.CAL_DAY = gk::to_integer(day);
    usr.CAL_YEAR = gk::to_integer(year);
    MONTH_DAY_YEAR_TO_JULIAN();
    return number(usr.CAL_JULIAN - gk::VAR.TODAY_JULIAN);
}

std::string system_date() {
    gk::platform::LocalTime now = gk::platform::local_time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
    return text;
}

std::array<Macro, 33> macro_table() {
    auto& usr = gk::USR;
    std::string down = number(usr.DOWN_KBYTES), up = number(usr.UP_KBYTES);
    std::string downloads = number(usr.DOWNLOADS), uploads = number(usr.UPLOADS);
    std::string first_upper = usr.FIRST_NAME_S;
    UCONV(first_upper);
    std::string bytes_left = number(usr.DAY_LIMIT_K * 1024 - usr.DAY_KBYTES);
    return {{
        {"@BYTESLEFT@", bytes_left},
        {"@BYTELIMIT@", number(usr.DAY_LIMIT_K * 1024)},
        {"@BYTERATIO@", down + ":" + up},
        {"@CITY@", usr.CITY_S},
        {"@DATAPHONE@", usr.DATA_PHONE_S},
        {"@DAYBYTES@", number(usr.DAY_KBYTES)},
        {"@DLBYTES@", down},
        {"@DLFILES@", downloads},
        {"@EXPDATE@", usr.EXPIRE_DATE_S},
        {"@EXPDAYS@", days_to_expiry()},
        {"@FILERATIO@", downloads + ":" + uploads},
        {"@FIRST@", usr.FIRST_NAME_S},
        {"@FIRSTU@", first_upper},
        {"@HOMEPHONE@", usr.HOME_PHONE_S},
        {"@KBLEFT@", number(gk::text_value(bytes_left) * (1.0 / 1024))},
        {"@KBLIMIT@", number(usr.DAY_LIMIT_K)},
        {"@LASTDATEON@", usr.LAST_DATE_ON_S},
        {"@LASTTIMEON@", usr.LAST_TIME_ON_S},
        {"@MSGLEFT@", number(usr.MSGS_LEFT)},
        {"@NUMTIMESON@", number(usr.TIMES_ON)},
        {"@SECURITY@", number(usr.SECURITY)},
        {"@TIMELEFT@", number(std::abs(usr.REMAINING_MINS))},
        {"@UPBYTES@", up},
        {"@UPFILES@", uploads},
        {"@USER@", usr.USER_NAME_S},
        {"@BOARDNAME@", usr.BBS_NAME_S},
        {"@EVENT@", usr.EVENT_TIME_S},
        {"@NODE@", usr.NODE_S},
        {"@SYSDATE@", system_date()},
        {"@SYSTIME@", usr.CLOCK_S},
        {"@PRODESC@", usr.PROTOCOL_S},
        {"@CONFNUM@", usr.CONFERENCE_S},
        {"@BPS@", usr.CALLER_BAUD_S},
    }};
}

// Every occurrence outside the values put in before, each replaced by the
// value; the values behind it move along.
void replace_all(std::string& text, gk::ValuePieces& values, std::string_view name, const std::string& value) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
        if (gk::overlaps(values, at, name.size())) {
            ++at;
            continue;
        }
        text.replace(at, name.size(), value);
        for (auto& [start, end] : values)
            if (start > at) {
                start = start + value.size() - name.size();
                end = end + value.size() - name.size();
            }
        values.emplace_back(at, at + value.size());
        at += value.size();
    }
}

void expand(std::string& text) {
    gk::ValuePieces values;
    for (Macro& macro : macro_table()) {
        TRUN(macro.value);
        replace_all(text, values, macro.name, macro.value);
    }
    gk::note_macro_values(text, std::move(values));
}

}  // namespace

extern "C" void CHECK_FOR_AT_MACROS() {
    auto& text = gk::USR.OUT_TEXT_S;
    gk::note_macro_values("", {});
    if (gk::USR.AT_CODES == 0 || text.find('@') == std::string::npos) return;
    gk::at_site(60145, [&] { expand(text); });
}
