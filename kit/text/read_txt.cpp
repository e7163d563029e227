// READ.TXT: a text file shown to the caller page by page, the colour version
// for a caller with ANSI when there is one, else the plain version. A line may
// clear the screen ("@CLS@" or the ANSI clear), end the page (a form feed),
// ring the bell ("@BEEP@") or hang up ("@HANGUP@"); its @-macros and @X
// colour codes are expanded. A page holds at most 21 lines of the file, then
// an empty line and the any-key prompt fill the text window's 23 rows.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/state.h"
#include "platform/files.h"

namespace {

constexpr int16_t kStatusAttribute = 112;  // black on white
constexpr int kLinesAPage = 21;

// What one file's showing keeps from line to line.
struct Page {
    int lines = 0;
    bool form_feed = false;
    std::string kept_back;  // the text after a form feed, for the next page
    int16_t status_attribute = kStatusAttribute;
};

bool exists(const std::string& name) {
    std::string probe = name + '\0';
    int16_t found = 0;
    QEXIST(probe, found);
    return found == -1;
}

void start_in_file_colour() {
    auto& var = gk::VAR;
    var.TIME_HOLD = -1;
    var.CODE_FORE = 3;
    var.CODE_BACK = 0;
    var.CODE_BRIGHT = 1;
    var.CODE_BLINK = 0;
}

void write_line(const std::string& text) {
    gk::USR.OUT_TEXT_S = text;
    OUT_PUT();
}

// A clear-screen code drops the text before it and starts a new page. The
// rest waits aside while the screen is cleared, which writes what OUT.TEXT$
// holds, so that it is still expanded as the line's text.
void clear_at(Page& page, std::string& text, std::string_view code) {
    std::size_t at = text.find(code);
    if (at == std::string::npos) return;
    std::string rest = text.substr(at + code.size());
    text.clear();
    page.lines = 0;
    page.form_feed = false;
    CLR_SCRN();
    text = rest;
}

void act_on_line_codes(Page& page) {
    auto& usr = gk::USR;
    std::string& text = usr.OUT_TEXT_S;
    clear_at(page, text, usr.CLS_S);
    clear_at(page, text, "@CLS@");
    if (std::size_t at = text.find(usr.FF_S); at != std::string::npos) {
        page.form_feed = true;
        page.kept_back = text.substr(at + usr.FF_S.size());
        text.clear();
        page.lines = 0;
    }
    if (std::size_t at = text.find("@BEEP@"); at != std::string::npos) {
        usr.BELL = 1;
        text.erase(at, 6);
    }
    // The door ends before the line would be written: its text goes, so that
    // the closing screen does not show it, code and all.
    if (text.find("@HANGUP@") != std::string::npos) {
        text.clear();
        HANGUP();
    }
}

void show_expanded_line(Page& page) {
    CHECK_FOR_AT_MACROS();
    CHECK_FOR_AT_COLORS();
    OUT_PUT();
    ++page.lines;
}

// Scrolled text that reached row 25 has overwritten the status lines.
void note_status_lines(Page& page) {
    if (gk::USR.LOCAL_SCREEN != 1 || page.status_attribute != kStatusAttribute) return;
    int16_t row = 25, col = 79;
    QGETATTR(row, col, page.status_attribute);
}

void repair_status_lines(const Page& page) {
    auto& usr = gk::USR;
    auto& var = gk::VAR;
    if (usr.LOCAL_SCREEN != 1 || page.status_attribute == kStatusAttribute) return;
    GETCURSOR();
    int16_t row = var.CURSOR_ROW, col = var.CURSOR_COL;
    DISP2425();
    var.CURSOR_ROW = row;
    var.CURSOR_COL = col;
    RESTORECURSOR();
    usr.SCRN_ROW = 23;
    usr.SCRN_COL = 1;
}

void end_page(Page& page) {
    auto& usr = gk::USR;
    write_line("");
    page.lines = 0;
    page.form_feed = false;
    gk::VAR.TIME_HOLD = 0;
    repair_status_lines(page);
    usr.CENTER_TEXT = 1;
    ENTER();
    gk::VAR.TIME_HOLD = -1;
    CLR_SCRN();
    page.status_attribute = kStatusAttribute;
    if (!page.kept_back.empty()) {
        write_line(page.kept_back);
        page.kept_back.clear();
    }
}

void show_file(const std::string& name) {
    std::vector<std::string> lines;
    gk::platform::close_work_file();
    gk::at_site(60347, [&] { lines = gk::platform::read_lines(name); });
    gk::USR.OUT_TEXT_S.clear();
    Page page;
    for (const std::string& line : lines) {
        gk::at_site(60348, [&] {
            gk::USR.OUT_TEXT_S = line;
            act_on_line_codes(page);
        });
        gk::at_site(60349, [&] {
            show_expanded_line(page);
            note_status_lines(page);
        });
        if (page.form_feed || page.lines >= kLinesAPage) gk::at_site(60351, [&] { end_page(page); });
    }
    gk::at_site(60352, [&] {
        gk::VAR.TIME_HOLD = 0;
        write_line("");
        repair_status_lines(page);
    });
}

void report_missing(const std::string& name) {
    auto& usr = gk::USR;
    write_line("");
    usr.BELL = 1;
    usr.FORE_COLOR = 1;
    write_line("File: " + name + ", is NOT found on the disk!");
    usr.FORE_COLOR = 1;
    write_line("Please notify the SysOp!");
    gk::VAR.TIME_HOLD = 0;
    write_line("");
    ENTER();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void READ_TXT(std::string& colour_file, std::string& plain_file) {
    std::string chosen;
    gk::at_site(60345, [&] {
        start_in_file_colour();
        if (gk::USR.ANSI == 1 && exists(colour_file)) chosen = colour_file;
        else if (exists(plain_file)) chosen = plain_file;
    });
    if (chosen.empty()) gk::at_site(60346, [&] { report_missing(plain_file); });
    else show_file(chosen);
}
