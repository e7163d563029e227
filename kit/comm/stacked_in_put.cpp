// STACKED.IN.PUT: a caller may type several answers ahead on one line,
// separated by blanks or semicolons; each call hands out the next one and
// reads a new line only when none is left. An answer taken from the stack is
// shown as a line, so the caller sees what is being acted on; the last one
// (with no separator after it) is not.
#include "base/error.h"
#include "base/state.h"

extern "C" __attribute__((visibility("default"))) void STACKED_IN_PUT() {
    using namespace gk;
    std::string& stack = VAR.STACKED_TEXT_S;
    if (stack.empty()) {
        IN_PUT();
        stack = USR.IN_TEXT_S;
    }
    at_site(60247, [&] {
        std::size_t separator = stack.find_first_of(" ;");
        if (separator == std::string::npos) {
            USR.IN_TEXT_S = stack;
            stack.clear();
            return;
        }
        USR.IN_TEXT_S = stack.substr(0, separator);
        stack.erase(0, separator + 1);
        USR.FORE_COLOR = 6;
        USR.OUT_TEXT_S = USR.IN_TEXT_S;
        OUT_PUT();
    });
}
