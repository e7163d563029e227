// The echo of the SysOp chat: every key in the colour of its side (the
// SysOp's green, the caller's white), new lines marked with a yellow ">", and
// the unfinished word carried to the next line when the line is full.
#include "comm/input_path.h"
#include "base/state.h"

namespace gk::input {
namespace {

void empty_codes() {
    VAR.REMOTE_CODES_S.clear();
    VAR.LOCAL_CODES_S.clear();
}

// True when the word being typed began right after the line's ">": moved,
// it would fill the next line as it fills this one.
bool word_fills_line() {
    const std::string& text = USR.IN_TEXT_S;
    const std::size_t blank = text.find_last_of(' ');
    const std::size_t word = blank == std::string::npos ? text.size() : text.size() - blank - 1;
    return static_cast<int>(word) >= VAR.CURSOR_COL - 2;
}

// Moves the word being typed to a new line (the cursor is past column 77);
// a word as long as the line is broken there instead. False when the key was
// a blank, which only starts the new line.
bool wrap_last_word() {
    if (VAR.KEY_S == " " || word_fills_line()) {
        start_chat_line();
        USR.IN_TEXT_S.clear();
        if (VAR.KEY_S != " ") return true;
        VAR.KEY_S.clear();
        return false;
    }
    std::string buffer(78, ' ');
    std::size_t place = 78;
    std::string& text = USR.IN_TEXT_S;
    while (!text.empty() && place > 0) {
        buffer[--place] = text.back();
        text.pop_back();
        write_local(USR.BS_S);
        GETCURSOR();
        if (caller_connected()) write_caller(USR.BS_S, 60270);
        if (VAR.CURSOR_COL < 3 || (!text.empty() && text.back() == ' ')) break;
    }
    LEFTTRUN(buffer);
    start_chat_line();
    if (caller_connected()) write_caller(buffer, 60270);
    write_local(buffer);
    GETCURSOR();
    text = buffer;
    return true;
}

}  // namespace

void start_chat_line() {
    const std::string line_end = USR.CR_S + USR.LF_S;
    if (caller_connected()) write_caller(line_end, 60280);
    write_local(line_end);
    GETCURSOR();
    CHECKSCROLL();
    int16_t kept = USR.FORE_COLOR;
    USR.FORE_COLOR = 3;
    SET_COLORS();
    if (caller_connected()) write_caller(VAR.REMOTE_CODES_S + ">", 60280);
    write_local(VAR.LOCAL_CODES_S + ">");
    USR.FORE_COLOR = kept;
    SET_COLORS();
    if (caller_connected()) write_caller(VAR.REMOTE_CODES_S, 60280);
    write_local(VAR.LOCAL_CODES_S);
    empty_codes();
}

bool chat_echo() {
    if (VAR.KEY_S == USR.CR_S) {
        start_chat_line();
        USR.IN_TEXT_S.clear();
        VAR.KEY_S.clear();
        return false;
    }
    GETCURSOR();
    if (VAR.CURSOR_COL > 77 && !wrap_last_word()) return false;
    if (caller_connected()) write_caller(VAR.REMOTE_CODES_S + VAR.KEY_S, 60270);
    write_local(VAR.LOCAL_CODES_S + VAR.KEY_S);
    CHECKSCROLL();
    empty_codes();
    return true;
}

}  // namespace gk::input
