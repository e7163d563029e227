// Draws the local screen model on a terminal: the cells that changed since
// the last draw, CP437 shown as UTF-8, PC attributes as SGR colours, then the
// bells rung meanwhile and the cursor as the model has it. It keeps what the
// terminal shows (cursor place and visibility, colour in force) so that it
// sends no code the terminal does not need.
#pragma once

#include <string>

#include "platform/screen.h"

namespace gk::platform {

class ScreenRenderer {
public:
    // Appends to `out` what brings the terminal up to date with `screen`, and
    // marks the screen drawn.
    void draw(Screen& screen, std::string& out);

    // The same for one of several terminals showing one screen: the screen
    // is left as it is, for the others, and marked drawn once all are drawn.
    // A terminal that comes late is drawn without the bells rung before it.
    void draw_changes(const Screen& screen, std::string& out, bool bells = true);

    // The terminal's state is unknown (first use, or after someone else used
    // it): the next draw draws every cell and sets every state afresh.
    void forget_terminal();

    // Taking a terminal for drawing: appends the modes it is drawn in
    // (auto-wrap off, so that the last cell never scrolls it; cleared) and
    // forgets what it showed.
    void take_terminal(std::string& out);

    // Giving it to a program that writes as on any terminal (the DOS shell):
    // appends the cursor placed where the screen has it and the terminal's
    // usual modes (colours reset, auto-wrap on, cursor shown).
    static void give_back_terminal(const Screen& screen, std::string& out);

private:
    void move_to(int row, int col, std::string& out);
    void use_attribute(uint8_t attr, std::string& out);

    static constexpr int kUnknown = -1;
    int row_ = kUnknown, col_ = kUnknown;  // the terminal's cursor
    int attr_ = kUnknown;
    int cursor_shown_ = kUnknown;
    bool redraw_all_ = true;
};

}  // namespace gk::platform
