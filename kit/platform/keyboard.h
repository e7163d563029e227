// Turns the bytes a terminal sends for keys into DOS keys: characters as
// themselves; function keys, cursor keys and Alt with a letter as character 0
// and the PC scan code (F1-F10 59-68, Up 72, Down 80, Left 75, Right 77,
// Alt-H 35, Alt-X 45, Alt-N 49); a lone Esc as character 27.
#pragma once

#include <string>
#include <string_view>

namespace gk::platform {

class KeyDecoder {
public:
    // Bytes as they arrived from the terminal.
    void feed(std::string_view bytes);

    // The next complete key, or "" when none is complete yet.
    std::string next_key();

    // True while an Esc waits for the rest of a sequence; after a short pause
    // with nothing more, expire() turns it into a lone Esc key.
    bool pending_escape() const;
    void expire();

private:
    std::string buffer_;
};

}  // namespace gk::platform
