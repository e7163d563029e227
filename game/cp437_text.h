// The CP437 bytes of the game's box, block and shading characters, so that
// its pictures stay readable in the source: cp437("╔═╗ ░▒▓").
#pragma once

#include <string>
#include <string_view>

namespace zilcho {

// ASCII stays as it is; a character the game does not draw with is an error
// in the game's own texts and throws std::invalid_argument.
std::string cp437(std::string_view utf8);

}  // namespace zilcho
