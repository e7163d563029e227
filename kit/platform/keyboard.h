// Turns the bytes a terminal sends for keys into DOS keys: characters as
// themselves (a UTF-8 character as its CP437 byte, the Backspace key's DEL as
// character 8); function keys, cursor keys and Alt with a letter as character
// 0 and the PC scan code (F1-F10 59-68, Up 72, Down 80, Left 75, Right 77,
// Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, Alt-H 35, Alt-X 45,
// Alt-N 49); a lone Esc as character 27. Both the xterm and the Linux console
// forms are known; any other sequence is dropped whole.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace gk::platform {

class KeyDecoder {
public:
    // Bytes as they arrived from the terminal.
    void feed(std::string_view bytes);

    // The next complete key, or "" when none is complete yet.
    std::string next_key();

    // True while the start of a key (an Esc, a sequence, a UTF-8 character)
    // waits for the rest; after a short pause with nothing more, expire()
    // makes what has come a key: an Esc alone is the Esc key.
    bool pending() const;
    void expire();

    // True when next_key() has a key to give.
    bool key_ready() const;

private:
    enum class Kind { Key, Incomplete, Drop };
    struct Parsed {
        Kind kind;
        std::size_t length;  // bytes taken from the buffer
        std::string key;
    };

    // The key the buffer holds from `pos` on.
    Parsed parse(std::size_t pos) const;
    Parsed parse_escape(std::size_t pos) const;
    Parsed parse_utf8(std::size_t pos) const;
    // The first parse from `pos` that is not dropped bytes.
    Parsed first_key(std::size_t& pos) const;
    std::string take_from_buffer();

    std::string buffer_;
    std::deque<std::string> ready_;  // keys made by expire()
};

}  // namespace gk::platform
