// GETCONF and PUTCONF: the PCBoard conference bit field (5 bytes, bit k is
// bit k mod 8 of byte k div 8) as 40 flag characters, "X" for a conference
// that is set and a blank for one that is not.
//
// Both work in place and never beyond the texts they are given: a flag text
// shorter than 40 characters gets only the characters it has, a bit field
// shorter than 5 bytes only its bytes; a bit the field lacks counts as clear,
// and a flag character the text lacks as not "X".
#include <gatkit37/gatkit37.h>

namespace {

constexpr std::size_t kConferences = 40;

bool bit_set(const std::string& bits, std::size_t k) {
    return k / 8 < bits.size() && (static_cast<unsigned char>(bits[k / 8]) >> (k % 8) & 1) != 0;
}

}  // namespace

extern "C" void GETCONF(std::string& flags, std::string& bits) {
    for (std::size_t n = kConferences; n >= 1; --n)
        if (n <= flags.size()) flags[n - 1] = bit_set(bits, n - 1) ? 'X' : ' ';
}

extern "C" void PUTCONF(std::string& flags, std::string& bits) {
    for (std::size_t n = kConferences; n >= 1; --n) {
        const std::size_t k = n - 1;
        if (k / 8 >= bits.size()) continue;
        const auto mask = static_cast<unsigned char>(1u << (k % 8));
        auto byte = static_cast<unsigned char>(bits[k / 8]);
        byte = n <= flags.size() && flags[n - 1] == 'X' ? byte | mask : byte & ~mask;
        bits[k / 8] = static_cast<char>(byte);
    }
}
