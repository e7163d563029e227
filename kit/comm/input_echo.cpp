// Writing keys to the two screens, the inactivity clock and the text limit
// of IN.TEXT$: 32767 bytes, or the door's INPUT.LIMIT for the line being
// read (a chat line keeps the text limit).
#include "comm/caller_output.h"
#include "comm/input_path.h"
#include "base/error.h"
#include "base/state.h"
#include "platform/screen.h"

#include <algorithm>

namespace gk::input {
namespace {

constexpr std::size_t kTextLimit = 32767;

}  // namespace

bool caller_connected() {
    if (USR.LOCAL_MODE != 0) return false;
    CHECK_CARRIER();
    return USR.CARRIER_LOST == 0;
}

void write_local(std::string_view bytes) { platform::local_screen().write(bytes); }

void write_caller(std::string_view bytes, int site) {
    at_site(site, [&] { send_to_caller(bytes); });
}

void note_activity() {
    GETTIME();
    VAR.LAST_KEY_SECS = USR.NOW_SECS;
    VAR.IDLE_WARNINGS = 0;
}

bool room_for(std::string_view key) {
    std::size_t limit = kTextLimit;
    if (USR.INPUT_LIMIT > 0 && VAR.CHAT_ACTIVE != -1) limit = std::min<std::size_t>(USR.INPUT_LIMIT, kTextLimit);
    return USR.IN_TEXT_S.size() + key.size() <= limit;
}

void append_key(std::string_view key) {
    if (room_for(key)) USR.IN_TEXT_S += key;
}

bool& key_taken() {
    static bool taken = false;
    return taken;
}

int& empty_polls() {
    static int count = 0;
    return count;
}

}  // namespace gk::input
