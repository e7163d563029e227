#include "platform/ansi_parser.h"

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

// Text between sequences goes to the handler as whole runs; everything else
// byte by byte.
void AnsiParser::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (state_ == State::Text && is_shown(static_cast<uint8_t>(bytes[i]))) {
            std::size_t end = i + 1;
            while (end < bytes.size() && is_shown(static_cast<uint8_t>(bytes[end]))) ++end;
            handler_.print(bytes.substr(i, end - i));
            i = end;
        } else {
            take(static_cast<uint8_t>(bytes[i++]));
        }
    }
}

void AnsiParser::reset() { state_ = State::Text; }

void AnsiParser::take(uint8_t byte) {
    switch (state_) {
        case State::Text: take_text(byte); break;
        case State::Escape: take_escape(byte); break;
        case State::EscapeIntermediate: take_escape_intermediate(byte); break;
        case State::Sequence: take_sequence(byte); break;
    }
}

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

void AnsiParser::take_sequence(uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        if (count_ <= kMaxParams) {
            int& number = params_[count_ - 1];
            number = number * 10 + (byte - '0');
            if (number > kMaxNumber) number = kMaxNumber;
        }
    } else if (byte == ';') {
        ++count_;
    } else if (byte >= 0x3A && byte <= 0x3F) {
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
