// GET.DAY: the day of the year (1-366) of a date "MM-DD-YYYY". A bad date is
// reported to the caller as an ordinary line, and the result is left alone.
#include <string>

#include "base/state.h"
#include "base/numtext.h"

namespace {

void say(const char* text) {
    gk::USR.OUT_TEXT_S = text;
    OUT_PUT();
}

}  // namespace

extern "C" void GET_DAY(std::string& date, int16_t& result) {
    if (date.size() != 10) {
        say("GK15: Invalid date.  Format: MM-DD-YYYY.");
        return;
    }
    std::string day_of_year(3, ' ');
    std::string form = "D";
    int16_t status = 0;
    QDATEIN(date, day_of_year, form, status);
    if (status == -1) {
        say("GK16: Bad string passed when calling GET.DAY.");
        return;
    }
    result = gk::text_integer(day_of_year);
}
