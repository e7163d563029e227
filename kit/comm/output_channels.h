// The two halves of one output: the caller's line and the local console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gk {

// When a caller is on the line and the carrier is there: spaces up to
// TAB.COL, then `music`, REMOTE.CODES$, OUT.TEXT$ and `line_end`, taken
// as one write, run at `site` under the error trap.
void write_to_caller(int32_t site, std::string_view music, std::string_view line_end);

// When LOCAL.SCREEN is 1: spaces up to TAB.COL, LOCAL.CODES$, `text` and
// `line_end` on the local console, then CHECKSCROLL.
void write_to_local_screen(const std::string& text, std::string_view line_end);

// A bell with the output, unless the codes already hold one.
void add_bell(std::string& codes);

// Puts the one-shot elements back after a local half.
void reset_after_output();

inline constexpr char kBell = '\a';

}  // namespace gk
