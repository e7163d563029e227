#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "platform/console_socket.h"
#include "platform/keyboard.h"
#include "platform/line.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/screen_renderer.h"
#include "platform/wait.h"

namespace gk::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long an Esc waits for the rest of a key sequence before it counts as
// the Esc key: terminals send a sequence in one go, a person is slower.
constexpr double kEscPause = 0.1;

// During long output the SysOp's screen is drawn, and the keyboard looked at,
// at most once in this time.
constexpr auto kFrame = std::chrono::microseconds(1000000 / 30);

// Written when the terminal is put back: colours reset, auto-wrap on, cursor
// shown.
constexpr std::string_view kNormalModes = "\x1b[0m\x1b[?7h\x1b[?25h";
// After a fatal signal, the shell's prompt comes below the screen.
constexpr std::string_view kLeaveAtEnd = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";

struct Console {
    bool opened = false;
    int fd = -1;
    bool keyboard = false;  // fd is a terminal that the keyboard is read from
    bool taken = false;     // raw mode and drawing in force
    bool released = false;  // given back until open_console() takes it again
    bool ended = false;     // put back for good: the program is ending
    bool too_small = false; // the terminal was found smaller than the screen, and told so
    termios saved{};
    unsigned checked_line = 0;  // 1 + generation of the caller's line last compared; 0 none yet
    ScreenRenderer renderer;
    KeyDecoder decoder;
    bool key_from_socket = false;  // the last key came from an attached console
    bool esc_timing = false;
    Clock::time_point esc_since;
    Clock::time_point next_frame;
    std::string out;
};

// Never destroyed, so that the end of the program finds it whatever order
// the static objects go in.
Console& console() {
    static Console* state = new Console;
    return *state;
}

// For the fatal-signal handler, which may only touch plain data.
volatile sig_atomic_t g_taken_fd = -1;
termios g_saved{};

bool same_device(int a, int b) {
    struct stat sa {}, sb {};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Writes everything unless the terminal fails or takes nothing for a second.
// Only calls that a signal handler may make.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Sends what has gathered.
bool send(Console& c) {
    bool all_sent = write_all(c.fd, c.out);
    c.out.clear();
    return all_sent;
}

bool shows_something(const Screen& screen, int row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell& cell = screen.cell(row, col);
        if (cell.ch != ' ' || (cell.attr & 0x70) != 0) return true;
    }
    return false;
}

// After the door, the shell's prompt comes on the first row below what the
// screen shows, so that a message at the top of a terminal of 25 rows does
// not scroll away; only a screen used to its last row moves up a line.
std::string leave_at_end(const Screen& screen) {
    int last = Screen::kRows;
    while (last > 0 && !shows_something(screen, last)) --last;
    if (last == Screen::kRows) return std::string(kLeaveAtEnd);
    return std::string(kNormalModes) + "\x1b[" + std::to_string(last + 1) + ";1H";
}

// The terminal's size; 0 by 0 when it does not tell.
winsize terminal_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) size = winsize{};
    return size;
}

void put_back_modes(Console& c) {
    g_taken_fd = -1;
    if (c.keyboard) ::tcsetattr(c.fd, TCSADRAIN, &c.saved);
    c.taken = false;
}

// The terminal is gone, or is the caller's line after all: nothing more is
// drawn on it or read from it.
void give_up(Console& c) {
    if (c.taken) put_back_modes(c);
    ::close(c.fd);
    c.fd = -1;
    c.keyboard = false;
    c.out.clear();
}

// A console that turns out to be the caller's line would show the caller the
// SysOp's screen and eat the caller's keys.
bool is_callers_line(Console& c) {
    unsigned generation = caller_line_generation() + 1;
    if (generation == c.checked_line) return false;
    c.checked_line = generation;
    const Line* line = caller_line();
    return line != nullptr && line->fd() >= 0 && same_device(line->fd(), c.fd);
}

bool take(Console& c) {
    if (c.fd < 0 || c.released || c.ended) return false;
    if (is_callers_line(c)) give_up(c);
    if (c.fd < 0 || c.taken) return c.fd >= 0;
    if (c.keyboard) {
        termios raw = c.saved;
        ::cfmakeraw(&raw);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(c.fd, TCSANOW, &raw);
        g_saved = c.saved;
        g_taken_fd = c.fd;
    }
    c.taken = true;
    c.too_small = false;
    c.renderer.take_terminal(c.out);
    return true;
}

void release(Console& c, bool at_end) {
    // The last screen is drawn even on a terminal not taken yet, so that a
    // door that ends during start-up still shows the SysOp why.
    if (at_end && !c.taken && !c.released) flush_console();
    if (c.fd < 0 || !c.taken) return;
    flush_console();
    if (c.fd < 0) return;
    if (at_end) {
        c.out += leave_at_end(local_screen());
    } else {
        ScreenRenderer::give_back_terminal(local_screen(), c.out);
    }
    send(c);
    put_back_modes(c);
    c.released = !at_end;
}

// A fatal signal: remove the console socket's file and put the terminal
// back, then let the signal do what it does.
void restore_on_signal(int sig) {
    remove_console_socket_file();
    int fd = g_taken_fd;
    if (fd >= 0) {
        write_all(fd, kLeaveAtEnd);
        ::tcsetattr(fd, TCSANOW, &g_saved);
    }
    ::raise(sig);
}

void catch_fatal_signals() {
    for (int sig : {SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_DFL) continue;  // the program has its own plan for it
        struct sigaction action {};
        action.sa_handler = restore_on_signal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(sig, &action, nullptr);
    }
}

int open_terminal(const char* path) { return ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC); }

// The descriptor GATKIT_CONSOLE names, -1 for none.
int choose_terminal() {
    const char* name = std::getenv("GATKIT_CONSOLE");
    if (name != nullptr && std::strcmp(name, "none") == 0) return -1;
    if (name != nullptr && *name != '\0') {
        int fd = open_terminal(name);
        if (fd < 0) std::fprintf(stderr, "GATKIT_CONSOLE: cannot open %s: %s\n", name, std::strerror(errno));
        return fd;
    }
    if (!::isatty(STDOUT_FILENO)) return -1;
    const char* path = ::ttyname(STDOUT_FILENO);
    int fd = path != nullptr ? open_terminal(path) : -1;
    return fd >= 0 ? fd : ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

// A terminal smaller than the local screen would show it cut and garbled:
// the SysOp is told once, and the screen waits until the terminal is large
// enough, then is drawn whole. The door goes on for the caller meanwhile.
bool too_small(Console& c) {
    const winsize size = terminal_size(c.fd);
    bool small = size.ws_col > 0 && size.ws_row > 0 && (size.ws_col < Screen::kCols || size.ws_row < Screen::kRows);
    if (small && !c.too_small) {
        c.out += "\x1b[0m\x1b[2J\x1b[HThis terminal is " + std::to_string(size.ws_col) + " x " +
                 std::to_string(size.ws_row) + ": the door's local screen needs " + std::to_string(Screen::kCols) +
                 " x " + std::to_string(Screen::kRows) + ".\r\nIt is drawn once the terminal is that large; "
                 "the door goes on for the caller.\r\n";
    } else if (!small && c.too_small) {
        c.renderer.take_terminal(c.out);
    }
    c.too_small = small;
    return small;
}

void note_pending_escape(Console& c) {
    bool pending = c.decoder.pending();
    if (pending && !c.esc_timing) c.esc_since = Clock::now();
    c.esc_timing = pending;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Reads what the keyboard has sent; a keyboard that has gone away is dropped.
void read_keyboard(Console& c) {
    pollfd p{c.fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    if (p.revents & POLLIN) {
        char bytes[256];
        ssize_t n = ::read(c.fd, bytes, sizeof bytes);
        if (n > 0) {
            c.decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
            note_pending_escape(c);
            return;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    }
    give_up(c);
}

}  // namespace

void open_console() {
    Console& c = console();
    if (c.opened) {
        c.released = false;
        take(c);
        return;
    }
    c.opened = true;
    catch_hangup_signals();
    finish_at_exit();
    // Also without a terminal: the console socket's file goes with the door.
    catch_fatal_signals();
    c.fd = choose_terminal();
    if (c.fd < 0) return;
    c.keyboard = ::tcgetattr(c.fd, &c.saved) == 0;
}

void end_console() {
    Console& c = console();
    if (c.ended) return;
    release(c, true);
    c.ended = true;
    withdraw_console_socket();
}

void flush_console() {
    Console& c = console();
    Screen& screen = local_screen();
    bool drawn = take(c);
    if (drawn && too_small(c)) {
        drawn = false;
        if (!send(c)) give_up(c);
    }
    if (drawn) {
        c.renderer.draw_changes(screen, c.out);
        if (!send(c)) give_up(c);
    }
    // Undrawn, the changes and bells wait for the terminal that draws them.
    if (draw_on_attached_consoles(screen) || drawn) screen.mark_drawn();
}

void release_console() { release(console(), false); }

// The monotonic clock at the kernel's tick (a few milliseconds): cheaper to
// read than Clock, and fine enough for a frame asked about on every line.
Clock::time_point tick_now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return Clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

bool console_frame_due() {
    Console& c = console();
    Clock::time_point now = tick_now();
    if (now < c.next_frame) return false;
    c.next_frame = now + kFrame;
    flush_console();
    return true;
}

std::string poll_local_key() {
    Console& c = console();
    std::string key;
    if (take(c) && c.keyboard) {
        read_keyboard(c);
        if (c.esc_timing && seconds_since(c.esc_since) >= kEscPause) c.decoder.expire();
        key = c.decoder.next_key();
        note_pending_escape(c);
    }
    if (!key.empty()) {
        c.key_from_socket = false;
        return key;
    }
    key = attached_console_key();
    if (!key.empty()) c.key_from_socket = true;
    return key;
}

bool last_key_from_attached_console() { return console().key_from_socket; }

int console_keyboard_fd() {
    Console& c = console();
    return take(c) && c.keyboard ? c.fd : -1;
}

double local_key_due() {
    Console& c = console();
    if (attached_console_key_waiting()) return 0;
    if (!take(c) || !c.keyboard) return -1;
    read_keyboard(c);
    if (c.fd < 0) return -1;
    if (c.decoder.key_ready()) return 0;
    if (!c.esc_timing) return -1;
    double left = kEscPause - seconds_since(c.esc_since);
    return left > 0 ? left : 0;
}

void beep() { local_screen().write("\a"); }

void copy_to_standard_error(std::string_view line) {
    Console& c = console();
    if (take(c) && !too_small(c)) return;
    const Line* callers = caller_line();
    if (callers != nullptr && callers->fd() >= 0 && same_device(callers->fd(), STDERR_FILENO)) return;
    std::string text = utf8_from_cp437(line);
    text += '\n';
    write_all(STDERR_FILENO, text);
}

}  // namespace gk::platform
