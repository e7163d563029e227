// Fuzzes the decoder of the SysOp's keys with bytes no terminal should send.
// The input arrives in pieces, the first byte of each giving its length and
// whether the Esc pause runs out after it.
//
// A crash, a hang or a sanitizer report is a fault, and so is a key that is
// not a DOS key (one character, or character 0 and a scan code), a key still
// waiting after the pause ran out, or a byte that gives more than one key.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace {

void check_key(const std::string& key) {
    if (key.size() == 1) return;
    if (key.size() == 2 && key[0] == '\0') return;
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    gk::platform::KeyDecoder decoder;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::size_t fed = 0, keys = 0;
    while (!rest.empty()) {
        const auto control = static_cast<uint8_t>(rest[0]);
        const std::size_t length = std::min<std::size_t>(control % 16 + 1, rest.size() - 1);
        decoder.feed(rest.substr(1, length));
        fed += length;
        rest.remove_prefix(1 + length);
        if (control & 0x80) {
            decoder.expire();
            if (decoder.pending()) __builtin_trap();
        }
        while (decoder.key_ready()) {
            check_key(decoder.next_key());
            ++keys;
        }
    }
    decoder.expire();
    while (decoder.key_ready()) {
        check_key(decoder.next_key());
        ++keys;
    }
    if (keys > fed) __builtin_trap();
    return 0;
}
