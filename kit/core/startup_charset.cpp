// The character set of the caller's line: code page 437 as the kit's texts
// are, or UTF-8 for a caller whose terminal wants it. The door's
// configuration file asks for UTF-8 on its fifth line ("UTF-8"); the
// environment variable GATKIT_CHARSET ("UTF-8" or "CP437") decides for one
// run, as a host that knows its caller's terminal sets it.
#include "base/state.h"
#include "core/startup.h"
#include "platform/process.h"

namespace gk::startup {
namespace {

std::string& configured() {
    static std::string charset;
    return charset;
}

// "UTF-8" and "UTF8" in any letter case.
bool names_utf8(std::string text) {
    TRUN(text);
    UCONV(text);
    return text == "UTF-8" || text == "UTF8";
}

}  // namespace

void set_configured_charset(std::string text) { configured() = std::move(text); }

bool utf8_caller() {
    constexpr std::string_view kVariable = "GATKIT_CHARSET=";
    for (const std::string& entry : platform::environment_entries())
        if (entry.starts_with(kVariable)) return names_utf8(entry.substr(kVariable.size()));
    return names_utf8(configured());
}

}  // namespace gk::startup
