// QGETCURS, QSCROLL, QCRTMODE, QGETATTR: the video services, on the local
// screen model. Rows and columns count from 1; the model has one page, 0.
#include <gatkit37/gatkit37.h>

#include "platform/screen.h"

namespace {

gk::platform::Screen& screen() { return gk::platform::local_screen(); }

// The screen is an 80-column colour text display.
constexpr int16_t kColumns = 80;
constexpr int16_t kColourAdapter = 1;

}  // namespace

extern "C" void QGETCURS(int16_t& row, int16_t& col, int16_t& page) {
    page = 0;
    row = static_cast<int16_t>(screen().cursor_row());
    col = static_cast<int16_t>(screen().cursor_col());
}

extern "C" void QSCROLL(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right, int16_t& attr, int16_t& lines) {
    screen().move_cursor(top, left);
    screen().scroll_up(top, left, bottom, right, static_cast<uint8_t>(attr), lines);
}

// Only the low byte of `columns` is written, so callers start from 0.
extern "C" void QCRTMODE(int16_t& columns, int16_t& adapter) {
    columns = static_cast<int16_t>((columns & 0xFF00) | kColumns);
    adapter = kColourAdapter;
}

extern "C" void QGETATTR(int16_t& row, int16_t& col, int16_t& attr) {
    attr = screen().cell(row, col).attr;
}
