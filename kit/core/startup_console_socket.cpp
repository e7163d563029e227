// After the caller is known: the door's console is offered on its node's
// socket, for a SysOp without a terminal of the door's own, once the
// caller's first screen has gone out or the door first waits. A socket that
// cannot be offered costs the caller nothing: the SysOp reads why on the
// door's standard error and the door goes on.
#include <unistd.h>

#include "base/state.h"
#include "core/startup.h"
#include "platform/console_socket.h"

namespace gk::startup {
namespace {

// The door's base name without the "." start-up gives it.
std::string door_name() {
    std::string name = USR.PROGB_S;
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

// The directory the door runs in, where its shared files are.
std::string door_directory() {
    char path[4096] = {};
    return ::getcwd(path, sizeof path) ? path : "";
}

// Node, door, caller and minutes left, as `gatkit-console` lists them, then
// whether the shared files are locked (MULTI.NODE, "Y" or "N") and the door's
// directory. A lambda, not a function: a pointer to a function in a
// std::function would bring the C++ runtime's type descriptions of pointers
// and fundamental types into the library, a page of tables relocated in
// every door.
const auto describe_door = [] {
    return USR.NODE_S + '\t' + door_name() + '\t' + USR.USER_NAME_S + '\t' + std::to_string(USR.REMAINING_MINS) +
           '\t' + (USR.MULTI_NODE == 1 ? "Y" : "N") + '\t' + door_directory();
};

}  // namespace

void offer_console_socket() { platform::offer_console_socket_later(USR.NODE_S, door_name(), describe_door); }

}  // namespace gk::startup
