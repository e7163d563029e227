#include "platform/keyboard.h"

#include <array>
#include <utility>

#include "base/cp437.h"

namespace gk::platform {
namespace {

constexpr char kEsc = '\x1b';

std::string extended(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

// PC scan codes of the letter keys, A to Z.
constexpr std::array<int, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

int letter_scan_code(char c) {
    if (c >= 'a' && c <= 'z') return kLetterScanCodes[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kLetterScanCodes[c - 'A'];
    return 0;
}

constexpr int kF1 = 59, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83;

// The final letter of ESC [ x and ESC O x: cursor keys in either cursor
// mode, and xterm's F1-F4.
int scan_code_of_letter(char introducer, char final_byte) {
    switch (final_byte) {
        case 'A': return kUp;
        case 'B': return kDown;
        case 'C': return kRight;
        case 'D': return kLeft;
        case 'H': return kHome;
        case 'F': return kEnd;
        default: break;
    }
    if (introducer == 'O' && final_byte >= 'P' && final_byte <= 'S') return kF1 + (final_byte - 'P');
    return 0;
}

// The Linux console's ESC [ [ x: F1-F5.
int linux_console_function_key(char final_byte) {
    return final_byte >= 'A' && final_byte <= 'E' ? kF1 + (final_byte - 'A') : 0;
}

// ESC [ n ~ (VT220 and xterm keypad and function keys; 11-14 are the older
// xterm and rxvt F1-F4, 7 and 8 rxvt's Home and End).
int scan_code_of_number(int n) {
    switch (n) {
        case 1: case 7: return kHome;
        case 2: return kIns;
        case 3: return kDel;
        case 4: case 8: return kEnd;
        case 5: return kPgUp;
        case 6: return kPgDn;
        case 11: case 12: case 13: case 14: case 15: return kF1 + (n - 11);
        case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (n - 17);
        default: return 0;
    }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) { buffer_.append(bytes); }

KeyDecoder::Parsed KeyDecoder::first_key(std::size_t& pos) const {
    while (pos < buffer_.size()) {
        Parsed parsed = parse(pos);
        if (parsed.kind != Kind::Drop) return parsed;
        pos += parsed.length;
    }
    return {Kind::Incomplete, 0, {}};
}

std::string KeyDecoder::next_key() {
    if (ready_.empty()) return take_from_buffer();
    std::string key = std::move(ready_.front());
    ready_.pop_front();
    return key;
}

std::string KeyDecoder::take_from_buffer() {
    std::size_t pos = 0;
    Parsed parsed = first_key(pos);
    if (parsed.kind != Kind::Key) {
        buffer_.erase(0, pos);
        return {};
    }
    buffer_.erase(0, pos + parsed.length);
    return parsed.key;
}

bool KeyDecoder::pending() const {
    std::size_t pos = 0;
    return first_key(pos).kind == Kind::Incomplete && pos < buffer_.size();
}

bool KeyDecoder::key_ready() const {
    std::size_t pos = 0;
    return !ready_.empty() || first_key(pos).kind == Kind::Key;
}

// What has come of an unfinished key stands alone: Esc by itself is the Esc
// key, Esc and "O" is Alt-O, Esc and "[" the Esc key and "["; a longer
// unfinished sequence, or an unfinished UTF-8 character, is dropped.
void KeyDecoder::expire() {
    for (std::string key = take_from_buffer(); !key.empty(); key = take_from_buffer()) ready_.push_back(std::move(key));
    std::string rest = std::move(buffer_);
    buffer_.clear();
    if (rest.empty() || rest[0] != kEsc || rest.size() > 2) return;
    if (rest == "\x1bO") {
        ready_.push_back(extended(letter_scan_code('O')));
        return;
    }
    ready_.emplace_back(1, kEsc);
    if (rest.size() == 2) ready_.emplace_back(1, rest[1]);
}

KeyDecoder::Parsed KeyDecoder::parse(std::size_t pos) const {
    auto byte = static_cast<unsigned char>(buffer_[pos]);
    if (byte == kEsc) return parse_escape(pos);
    if (byte == 0x7F) return {Kind::Key, 1, "\b"};
    if (byte == 0) return {Kind::Key, 1, extended(3)};  // Ctrl-@, as the PC gives it
    if (byte >= 0x80) return parse_utf8(pos);
    return {Kind::Key, 1, std::string(1, static_cast<char>(byte))};
}

KeyDecoder::Parsed KeyDecoder::parse_escape(std::size_t pos) const {
    std::size_t size = buffer_.size() - pos;
    if (size == 1) return {Kind::Incomplete, 1, {}};
    char introducer = buffer_[pos + 1];
    if (introducer != '[' && introducer != 'O') {
        if (int scan = letter_scan_code(introducer)) return {Kind::Key, 2, extended(scan)};
        return {Kind::Key, 1, std::string(1, kEsc)};  // Esc, then the next byte as a key of its own
    }
    std::size_t i = pos + 2;
    if (introducer == '[' && i < buffer_.size() && buffer_[i] == '[') {
        if (i + 1 >= buffer_.size()) return {Kind::Incomplete, size, {}};
        int scan = linux_console_function_key(buffer_[i + 1]);
        return scan ? Parsed{Kind::Key, 4, extended(scan)} : Parsed{Kind::Drop, 4, {}};
    }
    // Parameters, then a final byte.
    int number = 0, count = 1;
    for (; i < buffer_.size(); ++i) {
        auto c = static_cast<unsigned char>(buffer_[i]);
        std::size_t length = i - pos + 1;
        if (c >= '0' && c <= '9') {
            if (count == 1 && number < 1000) number = number * 10 + (c - '0');
        } else if (c == ';') {
            ++count;
        } else if (c >= 0x20 && c <= 0x3F) {
            count = 99;  // private markers and intermediates: no key of ours
        } else if (c >= 0x40 && c <= 0x7E) {
            int scan = 0;
            if (count == 1 && c == '~') scan = scan_code_of_number(number);
            if (count == 1 && number == 0 && c != '~') scan = scan_code_of_letter(introducer, static_cast<char>(c));
            return scan ? Parsed{Kind::Key, length, extended(scan)} : Parsed{Kind::Drop, length, {}};
        } else {
            return {Kind::Drop, length - 1, {}};  // broken off: the breaking byte is a key of its own
        }
    }
    return {Kind::Incomplete, size, {}};
}

KeyDecoder::Parsed KeyDecoder::parse_utf8(std::size_t pos) const {
    auto lead = static_cast<unsigned char>(buffer_[pos]);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0) return {Kind::Drop, 1, {}};
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= buffer_.size()) return {Kind::Incomplete, i, {}};
        if ((static_cast<unsigned char>(buffer_[pos + i]) & 0xC0) != 0x80) return {Kind::Drop, i, {}};
    }
    return {Kind::Key, length, cp437(std::string_view(buffer_).substr(pos, length))};
}

}  // namespace gk::platform
