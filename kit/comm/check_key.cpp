// CHECK.KEY: one key step of every wait for input and of the SysOp chat. A
// key from the local keyboard is served before a byte from the caller; the
// key is then handled by the input mode: stored, echoed, or left for the
// caller of the poll.
#include "comm/input_path.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/line.h"

namespace gk::input {
namespace {

constexpr char kCr = '\r';
constexpr unsigned char kEsc = 27;

void echo_key(const std::string& key) {
    if (USR.LOCAL_SCREEN == 1) {
        write_local(VAR.LOCAL_ECHO_CODES_S + key);
        GETCURSOR();
    }
    if (caller_connected()) write_caller(VAR.REMOTE_ECHO_CODES_S + key, 60260);
}

// The text goes on on the next screen line once the echo has passed column
// 78; IN.TEXT$ itself is not cut.
void wrap_line() {
    if (VAR.CURSOR_COL <= 78) return;
    if (VAR.CHAT_ACTIVE == -1) {
        start_chat_line();
        return;
    }
    if (USR.LOCAL_SCREEN == 1) {
        write_local(USR.CR_S + USR.LF_S);
        CHECKSCROLL();
    }
    if (caller_connected()) write_caller(USR.CR_S + USR.LF_S, 60260);
}

bool ignored(unsigned char c) { return (c < ' ' && c != kCr) || c > 127; }

// A byte from the caller, unless none is waiting or it continues a terminal
// sequence: the escape character that starts one is the key (GET.INKEY's raw
// key; for the other single-key modes below), the rest of it is dropped.
bool read_caller_byte() {
    platform::Line* line = platform::caller_line();
    if (USR.LOCAL_MODE != 0 || !line || line->waiting() <= 0) return false;
    CHECK_CARRIER();
    int byte = -1;
    at_site(60246, [&] { byte = line->read_byte(); });
    if (byte < 0) return false;
    key_taken() = true;
    VAR.KEY_S = std::string(1, static_cast<char>(byte));
    GETTIME();
    if (caller_sequences().swallow(static_cast<unsigned char>(byte), USR.NOW_SECS)) {
        VAR.KEY_S.clear();
        return false;
    }
    return true;
}

}  // namespace

void handle_key() {
    const std::string key = VAR.KEY_S;
    const int16_t mode = VAR.INPUT_MODE;
    if (mode == 5) {
        note_activity();
        return;
    }
    unsigned char c = static_cast<unsigned char>(key[0]);
    // A terminal sequence (an arrow key, say) is one key press for GET.KEY
    // and GET.KEYECHO, taken unechoed as its escape character; line input
    // ignores it, and GET.KEYLOOP hands it on as an ignored key.
    if (c == kEsc && (mode == 2 || mode == 3)) {
        note_activity();
        append_key(key);
        return;
    }
    if (c == 8 || c == 127) {
        CHECK_BACKSPACE();
        return;
    }
    if (ignored(c) || (c != kCr && !room_for(key))) return;
    note_activity();
    if (mode == 2) {
        append_key(key);
        return;
    }
    if (mode == 4 && c == kCr) return;
    if (VAR.CHAT_ACTIVE == -1) {
        if (!chat_echo()) return;
    } else {
        echo_key(key);
    }
    if (c != kCr) {
        wrap_line();
        append_key(key);
    } else if (mode == 3) {
        append_key(key);
    }
}

}  // namespace gk::input

extern "C" __attribute__((visibility("default"))) void CHECK_KEY() {
    using namespace gk;
    if (USR.IN_TEXT_S.empty() && VAR.MSG_PENDING == 1) PRINT_MSG();
    if (!VAR.KEY_S.empty()) {
        USR.FORE_COLOR = 2;
        SET_COLORS();
        input::handle_key();
    } else if (input::read_caller_byte()) {
        USR.FORE_COLOR = 7;
        SET_COLORS();
        input::handle_key();
    }
}
