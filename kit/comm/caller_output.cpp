#include "comm/caller_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/line.h"

namespace gk {
namespace {

constexpr int kColumns = 80;

// The column of the caller's line; a new line starts at column 1.
struct Tracked {
    unsigned generation = 0;
    CallerColumn column;
};

Tracked& tracked() {
    static Tracked state;
    return state;
}

CallerColumn& caller_column() {
    Tracked& state = tracked();
    if (state.generation != platform::caller_line_generation()) {
        state.generation = platform::caller_line_generation();
        state.column.reset();
    }
    return state.column;
}

// The n-th (from 1) number of a sequence's parameters, or `otherwise` when
// absent or 0; no more than the line's width, however large it is written.
int parameter(const std::string& parameters, int n, int otherwise) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = parameters.find(';', start);
        if (start == std::string::npos) return otherwise;
        ++start;
    }
    long value = std::strtol(parameters.c_str() + start, nullptr, 10);
    return value > 0 ? static_cast<int>(std::min<long>(value, kColumns)) : otherwise;
}

// The length of the run of printable bytes (32 and up) at the start of
// `bytes`, eight at a time: a byte below 32 has its top three bits clear.
std::size_t printable_run(std::string_view bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080, kTop = 0xE0E0E0E0E0E0E0E0;
    std::size_t n = 0;
    for (; n + 8 <= bytes.size(); n += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + n, 8);
        uint64_t top = word & kTop;
        if (((top - kOnes) & ~top & kHigh) != 0) break;  // a zero among the top bits
    }
    while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) >= 32) ++n;
    return n;
}

}  // namespace

void CallerColumn::advance(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (mode_ == Mode::text) {
            // Printable text moves the column on, wrapping after the last one.
            std::size_t run = printable_run(bytes.substr(i));
            column_ = static_cast<int>((static_cast<std::size_t>(column_ - 1) + run) % kColumns) + 1;
            i += run;
            if (i == bytes.size()) break;
        }
        char ch = bytes[i];
        auto byte = static_cast<unsigned char>(ch);
        switch (mode_) {
        case Mode::text:
            if (byte == 27) {
                mode_ = Mode::escape;
            } else if (byte == '\r' || byte == '\f') {
                column_ = 1;
            } else if (byte == '\b') {
                column_ = std::max(1, column_ - 1);
            } else if (byte == '\t') {
                column_ = std::min(kColumns, (column_ - 1) / 8 * 8 + 9);
            }
            break;
        case Mode::escape:
            mode_ = byte == '[' ? Mode::sequence : Mode::text;
            parameters_.clear();
            break;
        case Mode::sequence:
            if (byte == 'M' && parameters_.empty()) {
                mode_ = Mode::music;  // ESC "[M" ... character 14: a tune, nothing shown
            } else if (byte >= 0x40 && byte <= 0x7E) {
                end_sequence(ch);
                mode_ = Mode::text;
            } else {
                parameters_ += ch;
            }
            break;
        case Mode::music:
            if (byte == 14) mode_ = Mode::text;
            break;
        }
    }
}

void CallerColumn::end_sequence(char final) {
    switch (final) {
    case 'H':
    case 'f':
        column_ = std::min(kColumns, parameter(parameters_, 2, 1));
        break;
    case 'J':
        if (parameter(parameters_, 1, 0) == 2) column_ = 1;
        break;
    case 'C':
        column_ = std::min(kColumns, column_ + parameter(parameters_, 1, 1));
        break;
    case 'D':
        column_ = std::max(1, column_ - parameter(parameters_, 1, 1));
        break;
    default:
        break;
    }
}

void send_to_caller(std::string_view bytes) {
    platform::Line* line = platform::caller_line();
    if (!line) return;
    line->write(bytes);
    caller_column().advance(bytes);
}

std::string caller_tab(int16_t column) {
    int now = caller_column().column();
    return std::string(column > now ? static_cast<std::size_t>(column - now) : 0, ' ');
}

}  // namespace gk
