#include "platform/ansi_parser.h"

#include <algorithm>

#include "base/cp437.h"

namespace gk::platform {
namespace {

constexpr uint8_t kEsc = 0x1B;

constexpr bool is_control_function(uint8_t byte) {
    switch (byte) {
        case '\a': case '\b': case '\t': case '\n': case '\f': case '\r': return true;
        default: return false;
    }
}

// Bytes that are shown as they are, looked up rather than tested: every byte
// of text passes here.
constexpr auto kShown = [] {
    std::array<bool, 256> shown{};
    for (int byte = 0; byte < 256; ++byte)
        shown[byte] = byte != kEsc && !is_control_function(static_cast<uint8_t>(byte));
    return shown;
}();

bool is_shown(uint8_t byte) { return kShown[byte]; }

}  // namespace

// Text between sequences goes to the handler as whole runs, and the numbers
// of a sequence are read in a loop of their own; everything else goes byte
// by byte.
void AnsiParser::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        switch (state_) {
            case State::Text:
                if (is_shown(byte)) {
                    i = print_run(bytes, i);
                } else {
                    take_text(byte);
                    ++i;
                }
                break;
            case State::Escape:
                take_escape(byte);
                ++i;
                break;
            case State::EscapeIntermediate:
                take_escape_intermediate(byte);
                ++i;
                break;
            case State::Sequence:
                i = take_numbers(bytes, i);
                if (i < bytes.size()) take_sequence(static_cast<uint8_t>(bytes[i++]));
                break;
        }
    }
}

// Bytes 32 and up eight at a time, control bytes shown as symbols one by one.
std::size_t AnsiParser::print_run(std::string_view bytes, std::size_t i) {
    std::size_t end = i;
    do end += std::max<std::size_t>(1, printable_run(bytes.substr(end)));
    while (end < bytes.size() && is_shown(static_cast<uint8_t>(bytes[end])));
    handler_.print(bytes.substr(i, end - i));
    return end;
}

void AnsiParser::reset() { state_ = State::Text; }

void AnsiParser::take_text(uint8_t byte) {
    if (byte == kEsc) {
        state_ = State::Escape;
    } else if (is_control_function(byte)) {
        handler_.control(byte);
    } else {
        char shown = static_cast<char>(byte);
        handler_.print(std::string_view(&shown, 1));
    }
}

void AnsiParser::take_escape(uint8_t byte) {
    if (byte == '[') {
        begin_sequence();
    } else if (byte >= 0x20 && byte <= 0x2F) {
        state_ = State::EscapeIntermediate;
    } else if (byte >= 0x30 && byte <= 0x7E) {
        state_ = State::Text;
        handler_.escape(byte);
    } else {
        state_ = State::Text;
        take_text(byte);
    }
}

// Escape, intermediate bytes (such as a character set choice) and a final
// byte: nothing the console acts on.
void AnsiParser::take_escape_intermediate(uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x2F) return;
    state_ = State::Text;
    if (byte < 0x30 || byte > 0x7E) take_text(byte);
}

void AnsiParser::begin_sequence() {
    state_ = State::Sequence;
    params_.fill(0);
    count_ = 1;
    ignored_ = false;
}

std::size_t AnsiParser::take_numbers(std::string_view bytes, std::size_t i) {
    int count = count_;
    for (; i < bytes.size(); ++i) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte == ';') {
            ++count;
        } else if (byte >= '0' && byte <= '9') {
            if (count > kMaxParams) continue;
            int& number = params_[count - 1];
            number = std::min(number * 10 + (byte - '0'), kMaxNumber);
        } else {
            break;
        }
    }
    count_ = count;
    return i;
}

void AnsiParser::take_sequence(uint8_t byte) {
    if (byte >= 0x3A && byte <= 0x3F) {
        ignored_ = true;  // ":" and the private markers "<", "=", ">", "?"
    } else if (byte >= 0x20 && byte <= 0x2F) {
        ignored_ = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Text;
        if (!ignored_) handler_.sequence(byte, std::span<const int>(params_.data(), count_ < kMaxParams ? count_ : kMaxParams));
    } else {
        state_ = State::Text;
        take_text(byte);
    }
}

}  // namespace gk::platform
