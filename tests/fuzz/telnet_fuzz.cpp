// Fuzzes the decoder of what a telnet client sends. Whatever comes, decoding
// never yields more bytes than it was given, gives the same keys however the
// bytes are split, and the caller's own text, sent doubled as the kit sends
// 255, comes back unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view sent(reinterpret_cast<const char*>(data), size);

    gk::platform::TelnetInput whole;
    std::string keys;
    whole.decode(sent, keys);
    if (keys.size() > sent.size()) __builtin_trap();

    gk::platform::TelnetInput split;
    std::string split_keys;
    const std::size_t cut = size == 0 ? 0 : data[0] % size;
    split.decode(sent.substr(0, cut), split_keys);
    split.decode(sent.substr(cut), split_keys);
    if (split_keys != keys || split.columns() != whole.columns() || split.rows() != whole.rows()) __builtin_trap();

    // Text without a CR (which telnet pairs with what follows) survives the
    // way out and back.
    std::string text(sent);
    for (char& byte : text)
        if (byte == '\r') byte = '\n';
    gk::platform::TelnetInput back;
    std::string returned;
    back.decode(gk::platform::telnet_output(text), returned);
    if (returned != text) __builtin_trap();
    return 0;
}
