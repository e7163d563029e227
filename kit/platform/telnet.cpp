#include "platform/telnet.h"

namespace gk::platform {
namespace {

constexpr unsigned char kIac = 255, kDont = 254, kWill = 251, kSb = 250, kSe = 240;
constexpr unsigned char kNaws = 31;
// A subnegotiation is kept only as far as a window size needs.
constexpr std::size_t kSubKept = 5;
// No client sends a subnegotiation this long: bytes that began like one are
// given up on, so that a caller's garbage cannot take every later key.
constexpr std::size_t kSubLongest = 1024;

}  // namespace

void TelnetInput::decode(std::string_view bytes, std::string& keys) {
    for (char byte : bytes) decode(static_cast<unsigned char>(byte), keys);
}

void TelnetInput::decode(unsigned char byte, std::string& keys) {
    switch (state_) {
        case State::after_cr:
            state_ = State::data;
            if (byte == '\0' || byte == '\n') return;
            [[fallthrough]];
        case State::data:
            if (byte == kIac) {
                state_ = State::command;
            } else {
                keys += static_cast<char>(byte);
                if (byte == '\r') state_ = State::after_cr;
            }
            return;
        case State::command:
            if (byte == kIac) {
                keys += static_cast<char>(kIac);
                state_ = State::data;
            } else if (byte >= kWill && byte <= kDont) {
                state_ = State::option;
            } else if (byte == kSb) {
                sub_.clear();
                sub_length_ = 0;
                state_ = State::sub;
            } else {
                state_ = State::data;
            }
            return;
        case State::option: state_ = State::data; return;
        case State::sub:
            if (++sub_length_ > kSubLongest) {
                state_ = State::data;
            } else if (byte == kIac) {
                state_ = State::sub_command;
            } else if (sub_.size() < kSubKept) {
                sub_ += static_cast<char>(byte);
            }
            return;
        case State::sub_command:
            if (byte == kSe) {
                end_subnegotiation();
                state_ = State::data;
            } else if (byte == kIac) {
                // A 255 of the subnegotiation's own data.
                if (sub_.size() < kSubKept) sub_ += static_cast<char>(kIac);
                state_ = State::sub;
            } else {
                // A command before the closing IAC SE ends the subnegotiation.
                end_subnegotiation();
                state_ = State::command;
                decode(byte, keys);
            }
            return;
    }
}

void TelnetInput::end_subnegotiation() {
    if (sub_.size() < 5 || static_cast<unsigned char>(sub_[0]) != kNaws) return;
    auto at = [this](std::size_t i) { return static_cast<unsigned char>(sub_[i]); };
    columns_ = at(1) * 256 + at(2);
    rows_ = at(3) * 256 + at(4);
}

std::string telnet_output(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        out += byte;
        if (static_cast<unsigned char>(byte) == kIac) out += byte;
    }
    return out;
}

}  // namespace gk::platform
