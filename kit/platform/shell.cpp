#include "platform/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/console.h"
#include "platform/console_socket.h"
#include "platform/line.h"

namespace gk::platform {
namespace {

std::function<void()>& shell_hook() {
    static std::function<void()> replacement;
    return replacement;
}

// The shell started for an attached console, between open_shell() and the
// end of run_shell(). The door holds the pseudo-terminal's slave too, so
// that its master never reads as hung up while the shell starts.
struct ConsoleShell {
    int master = -1, slave = -1;
    pid_t child = -1;
    int ended = -1;  // readable once the shell has ended
};

ConsoleShell& console_shell() {
    static ConsoleShell shell;
    return shell;
}

const char* shell_program() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

// The child: the terminal as its standard input, output and error and no
// other descriptor of the door's (an inherited caller's socket among them),
// the signals as a fresh program has them. On a pseudo-terminal of its own
// it leads a session with that terminal as its controlling one.
[[noreturn]] void start_shell(int terminal, const char* program, bool own_session) {
    if (own_session) {
        ::setsid();
        ::ioctl(terminal, TIOCSCTTY, 0);
    }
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
    if (child == 0) start_shell(terminal, program, false);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
}

std::string failed(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

void close_console_shell() {
    ConsoleShell& shell = console_shell();
    for (int fd : {shell.master, shell.slave, shell.ended})
        if (fd >= 0) ::close(fd);
    shell = ConsoleShell{};
}

// A pseudo-terminal with the shell started on it.
std::string start_console_shell() {
    ConsoleShell& shell = console_shell();
    shell.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const char* slave_name = nullptr;
    if (shell.master < 0 || ::grantpt(shell.master) != 0 || ::unlockpt(shell.master) != 0 ||
        (slave_name = ::ptsname(shell.master)) == nullptr ||
        (shell.slave = ::open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
        std::string why = failed("no pseudo-terminal");
        close_console_shell();
        return why;
    }
    const char* program = shell_program();
    shell.child = ::fork();
    if (shell.child == 0) start_shell(shell.slave, program, true);
    if (shell.child > 0) shell.ended = static_cast<int>(::syscall(SYS_pidfd_open, shell.child, 0));
    if (shell.child < 0 || shell.ended < 0) {
        std::string why = failed("the shell did not start");
        if (shell.child > 0) ::kill(shell.child, SIGKILL);
        if (shell.child > 0) ::waitpid(shell.child, nullptr, 0);
        close_console_shell();
        return why;
    }
    return "";
}

// The console's shell after the relay: its terminal hung up, so that a shell
// still running (the console went away) ends, and reaped.
void end_console_shell() {
    ConsoleShell& shell = console_shell();
    ::kill(shell.child, SIGHUP);
    ::close(shell.master);
    ::close(shell.slave);
    shell.master = shell.slave = -1;
    pollfd ended{shell.ended, POLLIN, 0};
    if (::poll(&ended, 1, 2000) <= 0) ::kill(shell.child, SIGKILL);
    while (::waitpid(shell.child, nullptr, 0) < 0 && errno == EINTR) {
    }
    close_console_shell();
}

}  // namespace

std::string open_shell() {
    if (shell_hook()) return "";
    if (last_key_from_attached_console()) {
        if (!typing_console_attached()) return "the console has gone";
        return start_console_shell();
    }
    return console_keyboard_fd() >= 0 ? "" : "no SysOp's terminal";
}

void run_shell() {
    if (shell_hook()) {
        shell_hook()();
        return;
    }
    // The caller is told before the shell starts, not when it ends.
    if (Line* line = caller_line()) line->flush();
    flush_console();
    if (console_shell().child > 0) {
        relay_shell_to_typing_console(console_shell().master, console_shell().ended);
        end_console_shell();
        return;
    }
    const int terminal = console_keyboard_fd();
    if (terminal < 0) return;
    release_console();
    run_on(terminal);
    open_console();
}

void set_shell_hook(std::function<void()> hook) { shell_hook() = std::move(hook); }

}  // namespace gk::platform
