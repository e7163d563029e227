// Today's date as the game and the score table write it.
#pragma once

#include <string>

namespace zilcho {

// The system date, MM-DD-YYYY.
std::string today_text();

}  // namespace zilcho
