// Texts the kit keeps out of plain sight in its library file (the error
// log's name, the lines about the kit on the closing screen). The source
// holds them readable; they are scrambled at compile time and unscrambled
// where they are used.
#pragma once

#include <cstddef>
#include <string>

namespace gk {

template <std::size_t N>
class Scrambled {
public:
    consteval Scrambled(const char (&text)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i) bytes_[i] = static_cast<char>(text[i] ^ key(i));
    }

    std::string text() const {
        std::string plain(N - 1, ' ');
        for (std::size_t i = 0; i + 1 < N; ++i) plain[i] = static_cast<char>(bytes_[i] ^ key(i));
        return plain;
    }

private:
    static constexpr char key(std::size_t i) { return static_cast<char>(0x5A + 7 * i); }
    char bytes_[N - 1]{};
};

}  // namespace gk
