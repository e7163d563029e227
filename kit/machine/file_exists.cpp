// QEXIST: -1 when an ordinary file matches the name (wildcards allowed),
// else 0. Callers append a zero byte to the name; the name ends there.
#include <gatkit37/gatkit37.h>

#include "platform/files.h"

extern "C" void QEXIST(std::string& name, int16_t& found) {
    found = 0;
    if (name.empty()) return;
    std::string_view pattern = name;
    pattern = pattern.substr(0, pattern.find('\0'));
    if (gk::platform::file_matches(pattern)) found = -1;
}
