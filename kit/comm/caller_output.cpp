#include "comm/caller_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/cp437.h"
#include "platform/console_socket.h"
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

bool is_final(char ch) { return ch >= 0x40 && ch <= 0x7E; }

}  // namespace

// Text, a sequence's parameters and a tune are each passed over as a run;
// a sequence's parameters are kept only for the finals that move the column.
void CallerColumn::advance(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        switch (mode_) {
        case Mode::text: {
            // Printable text moves the column on, wrapping after the last one.
            std::size_t run = printable_run(bytes.substr(i));
            std::size_t moved = static_cast<std::size_t>(column_ - 1) + run;
            column_ = static_cast<int>(moved < kColumns ? moved : moved % kColumns) + 1;
            i += run;
            if (i == bytes.size()) return;
            auto byte = static_cast<unsigned char>(bytes[i++]);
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
        }
        case Mode::escape:
            mode_ = bytes[i++] == '[' ? Mode::sequence : Mode::text;
            parameters_.clear();
            break;
        case Mode::sequence: {
            std::size_t end = i;
            while (end < bytes.size() && !is_final(bytes[end])) ++end;
            parameters_.append(bytes.substr(i, end - i));
            i = end;
            if (i == bytes.size()) return;
            char final = bytes[i++];
            if (final == 'M' && parameters_.empty()) {
                mode_ = Mode::music;  // ESC "[M" ... character 14: a tune, nothing shown
            } else {
                end_sequence(final);
                mode_ = Mode::text;
            }
            break;
        }
        case Mode::music: {
            std::size_t end = bytes.find('\x0e', i);
            if (end == std::string_view::npos) return;
            i = end + 1;
            mode_ = Mode::text;
            break;
        }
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

void send_to_caller(std::string_view bytes) { send_to_caller({&bytes, 1}); }

void send_to_caller(std::span<const std::string_view> pieces) {
    platform::Line* line = platform::caller_line();
    if (!line) return;
    std::size_t gathered = line->gathered();
    line->write_pieces(pieces);
    // Less gathered than before: the line has sent, and the console socket
    // start-up kept back for after the first output can be offered.
    if (line->gathered() < gathered) platform::make_kept_console_socket_offer();
    CallerColumn& column = caller_column();
    for (std::string_view piece : pieces)
        if (!piece.empty()) column.advance(piece);
}

std::string caller_tab(int16_t column) {
    int now = caller_column().column();
    return std::string(column > now ? static_cast<std::size_t>(column - now) : 0, ' ');
}

}  // namespace gk
