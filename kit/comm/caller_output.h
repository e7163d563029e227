// Writing to the caller's line from the output path. The line is a device
// with a column of its own: text that should start at a given column is
// preceded by as many spaces as bring the caller's cursor there, counted from
// the start of the line the caller's screen is on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gk {

// Gathers bytes on the caller's line (nothing while no line is open); raises
// 57 when the line stalls. The column moves only once the bytes are taken.
void send_to_caller(std::string_view bytes);
// The same for the pieces of one output, taken as one write.
void send_to_caller(std::span<const std::string_view> pieces);

// The spaces that bring the caller's cursor to `column` of its current line
// (none when it is there or beyond).
std::string caller_tab(int16_t column);

// The column the caller's cursor is in after `bytes`, starting from `column`:
// printable bytes advance it, CR, FF and clearing the screen return it to 1,
// backspace and TAB move it, cursor positions set it; colour codes, the bell
// and ANSI music take no room.
class CallerColumn {
public:
    int column() const { return column_; }
    void advance(std::string_view bytes);
    void reset() { *this = CallerColumn{}; }

private:
    enum class Mode { text, escape, sequence, music };
    void end_sequence(char final);

    int column_ = 1;
    Mode mode_ = Mode::text;
    std::string parameters_;
};

}  // namespace gk
