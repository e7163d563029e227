/*
 * Undoes what an earlier test left in the kit's global state, so that tests do not depend on their
 * order.
 */
#include "support/kit_state.h"

#include "base/error.h"
#include "comm/uart.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/line.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "support/door_end.h"

namespace test {

void reset_kit_state() {
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    gk::platform::set_clock({});
    gk::platform::set_caller_line(nullptr);
    gk::platform::name_caller_line("");
    gk::platform::local_screen().reset();
    gk::platform::set_command_line({});
    gk::platform::set_environment({});
    // Unlike the hooks passed empty here, this one is installed, so a door's end unwinds to the
    // test as an exception.
    throw_at_program_end();
    gk::platform::set_pause_hook({});
    gk::platform::set_free_memory_report({});
    gk::platform::set_shell_hook({});
    gk::reset_uart();
    gk::note_file_refusal({});
}

}  // namespace test
