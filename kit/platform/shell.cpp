#include "platform/shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/console.h"
#include "platform/line.h"

namespace gk::platform {
namespace {

std::function<void()>& shell_hook() {
    static std::function<void()> replacement;
    return replacement;
}

const char* shell_program() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

// The child: the terminal as its standard input, output and error and no
// other descriptor of the door's (an inherited caller's socket among them),
// the signals as a fresh program has them.
[[noreturn]] void start_shell(int terminal, const char* program) {
    for (int fd = 0; fd <= 2; ++fd) ::dup2(terminal, fd);
    ::close_range(3, ~0U, 0);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
}

// As system() does: the door ignores the SysOp's interrupt keys while the
// shell has the terminal.
void run_on(int terminal) {
    const char* program = shell_program();
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t child = ::fork();
    if (child == 0) start_shell(terminal, program);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace

void run_shell() {
    if (shell_hook()) {
        shell_hook()();
        return;
    }
    const int terminal = console_keyboard_fd();
    if (terminal < 0) return;
    // The caller is told before the shell starts, not when it ends.
    if (Line* line = caller_line()) line->flush();
    flush_console();
    release_console();
    run_on(terminal);
    open_console();
}

void set_shell_hook(std::function<void()> hook) { shell_hook() = std::move(hook); }

}  // namespace gk::platform
