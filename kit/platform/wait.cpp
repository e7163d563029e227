#include "platform/wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <span>
#include <vector>

#include "platform/console.h"
#include "platform/console_socket.h"
#include "platform/line.h"

namespace gk::platform {
namespace {

volatile sig_atomic_t g_hangup = 0;
// A signal writes a byte here, so that the wait it comes before or during
// wakes at once, and only that one.
int g_wake_pipe[2] = {-1, -1};

void note_hangup(int) {
    int saved = errno;
    g_hangup = 1;
    if (g_wake_pipe[1] >= 0) (void)::write(g_wake_pipe[1], "", 1);
    errno = saved;
}

void drain_wake_pipe() {
    char bytes[64];
    while (::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

void catch_hangup_signals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    if (::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = note_hangup;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool hangup_signalled() {
    catch_hangup_signals();
    return g_hangup != 0;
}

bool send_gathered() {
    flush_console();
    Line* line = caller_line();
    if (line == nullptr || line->gathered() == 0) return false;
    line->flush();
    return true;
}

namespace {

// With the caller's bytes left out, they neither end the wait nor are taken:
// they stay for the input path. A hang-up of the line still ends it.
void wait(double seconds, bool wake_for_caller) {
    catch_hangup_signals();
    send_gathered();
    make_kept_console_socket_offer();
    Line* line = caller_line();

    double key_due = local_key_due();
    if (key_due == 0) return;
    if (key_due > 0 && key_due < seconds) seconds = key_due;
    // Bytes already taken from the line would not wake the poll; bytes still
    // on the line, or a hang-up, wake it at once, so nothing is read here.
    if (wake_for_caller && line != nullptr && line->taken() > 0) return;

    static std::vector<pollfd> fds;
    fds.clear();
    if (g_wake_pipe[0] >= 0) fds.push_back({g_wake_pipe[0], POLLIN, 0});
    if (int keyboard = console_keyboard_fd(); keyboard >= 0) fds.push_back({keyboard, POLLIN, 0});
    std::size_t line_at = fds.size();
    bool polls_line = line != nullptr && line->fd() >= 0;
    if (polls_line) fds.push_back({line->fd(), static_cast<short>(wake_for_caller ? POLLIN | POLLRDHUP : POLLRDHUP), 0});
    std::size_t sockets = fds.size();
    add_console_socket_fds(fds);
    int woken = ::poll(fds.data(), fds.size(), milliseconds(seconds));
    if (woken < 0) return;
    if (polls_line) {
        short revents = fds[line_at].revents;
        line->polled(revents);
        // A hang-up: the line takes what was left on it and notices, so that
        // the next pass sees the lost carrier and later waits on the dead
        // line, which gives no fd() from then on, sleep.
        if (wake_for_caller && (revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP))) (void)line->waiting();
    }
    if (woken == 0) return;
    // The pipe is read only when a signal wrote to it: a key's wake-up goes
    // straight on to the key.
    if (g_wake_pipe[0] >= 0 && (fds[0].revents & POLLIN)) drain_wake_pipe();
    serve_console_socket(std::span<const pollfd>(fds).subspan(sockets));
}

}  // namespace

void wait_for_event(double seconds) { wait(seconds, true); }

void wait_for_local_key(double seconds) { wait(seconds, false); }

}  // namespace gk::platform
