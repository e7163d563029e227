// INITIALIZE: turns a bare program into a running door. Each group of steps
// runs under the error trap with the site number that names it in reports.
#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/heap.h"

namespace gk::startup {
namespace {
bool running = false;

// Also put back when a test's program end unwinds through INITIALIZE.
struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
}  // namespace

bool starting_up() { return running; }

}  // namespace gk::startup

extern "C" __attribute__((visibility("default"))) void INITIALIZE() {
    using namespace gk;
    startup::Running starting;
    at_site(60040, [] {
        startup::start_clock();
        platform::open_console();
        startup::initial_state();
    });
    if (VAR.UTILITY_MODE != -1) at_site(60041, startup::read_command_line);
    at_site(60041, startup::read_door_config);
    at_site(60042, startup::read_environment);
    at_site(60042, startup::read_caller);
    at_site(60047, startup::open_serial_port);
    at_site(60047, startup::offer_console_socket);
    startup::guard_node();
    at_site(60085, startup::clear_screens);
    at_site(60086, startup::check_score_file);
    startup::ask_terminal();
    at_site(60042, startup::set_today);
    platform::release_free_heap();
}
