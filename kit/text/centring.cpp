// CENT: spaces in front of a text so that it stands centred between the
// column of a pending positioning (POS.COL) and column 80. A text that would
// get fewer than two spaces or reach beyond column 79 is left alone, and
// CENTER.TEXT then stays set for the output to deal with.
#include <cmath>

#include "base/state.h"

extern "C" void CENT(std::string& text) {
    if (text.size() > 80) return;
    const int length = static_cast<int>(text.size());
    const int spaces = static_cast<int>(std::floor((80 - length - gk::VAR.POS_COL + 1) / 2.0));
    if (spaces < 2 || length + spaces > 79) return;
    text.insert(0, static_cast<std::size_t>(spaces), ' ');
    gk::USR.CENTER_TEXT = 0;
    gk::USR.TAB_COL = 0;
}
