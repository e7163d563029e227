// Writing one field of the status lines (rows 24 and 25) on the local screen
// through the status-line writer, and the small text shapes the fields use.
#pragma once

#include <string>

namespace gk::sysop {

// Writes `text` at row, column in the colour of STATUS.CODES$; a text that
// would reach column 80 is cut at column 79, which is never written.
void put_field(int row, int col, std::string text);

// The same in another colour prefix (STATUS.ALERT.CODES$, STATUS.BLINK.CODES$),
// with STATUS.CODES$ put back afterwards.
void put_field_in(const std::string& codes, int row, int col, std::string text);

// A message of the SysOp console centred on status line 25, drawn as a
// status page is; the default page comes back at the next minute.
void status_notice(const std::string& message);

// Blanks appended until the text is `width` long.
std::string padded(std::string text, std::size_t width);

// Blanks put in front until the text is `width` long.
std::string right_aligned(const std::string& text, std::size_t width);

// n blanks; none when n is not above 0.
std::string blanks(int n);

// Half of n, rounded to the nearest whole number (an exact half rounds up).
int half_rounded(int n);

}  // namespace gk::sysop
