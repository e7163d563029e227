// Numbers in texts, the way the game writes and reads them.
#pragma once

#include <string>

namespace zilcho {

// A leading blank, or a minus sign: " 3", "-1".
std::string number_text(long long value);

// The whole number a text begins with, leading blanks skipped; 0 when it
// begins with none.
long long text_value(const std::string& text);

}  // namespace zilcho
