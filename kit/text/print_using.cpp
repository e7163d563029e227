// PRINT.USING: OUT.TEXT$ formatted under USING.FORMAT$ as a value of kind
// USING.TYPE$. The formatted value goes through the scratch file "PU" + NODE$
// in the current directory: written in parentheses, which keep its leading
// and trailing spaces, read back and the file deleted. Whatever the kit's work
// file held before is closed first (its lock released).
#include <cstdio>
#include <cstdlib>

#include "base/error.h"
#include "base/state.h"
#include "platform/files.h"
#include "base/numtext.h"
#include "text/picture.h"

namespace {

constexpr int32_t kSite = 60344;

// A single-precision value as it shows: its 7 significant digits.
double single_precision(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(static_cast<float>(value)));
    return std::strtod(text, nullptr);
}

// The value of the kind asked for under the pattern; an unknown kind writes nothing.
std::string formatted_value() {
    const std::string& kind = gk::USR.USING_TYPE_S;
    const std::string& pattern = gk::USR.USING_FORMAT_S;
    const std::string& value = gk::USR.OUT_TEXT_S;
    if (kind == "$") return gk::picture_text(pattern, value);
    if (kind == "!") return gk::picture_number(pattern, single_precision(gk::text_value(value)));
    if (kind == "%") return gk::picture_number(pattern, gk::text_integer(value));
    if (kind == "#") return gk::picture_number(pattern, gk::text_value(value));
    return "";
}

}  // namespace

extern "C" void PRINT_USING() {
    gk::platform::close_work_file();
    const std::string scratch = "PU" + gk::USR.NODE_S;
    gk::at_site(kSite, [&] { gk::platform::replace_lines(scratch, {"(" + formatted_value() + ")"}); });
    std::vector<std::string> lines;
    gk::at_site(kSite, [&] { lines = gk::platform::read_lines(scratch); });
    const std::string line = lines.empty() ? "" : lines.front();
    gk::USR.OUT_TEXT_S = line.size() >= 2 ? line.substr(1, line.size() - 2) : "";
    gk::at_site(kSite, [&] { gk::platform::remove_file(scratch); });
}
