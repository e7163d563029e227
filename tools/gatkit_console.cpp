// gatkit-console: the SysOp's console of a running door, from any terminal.
//
//   gatkit-console [list]            the doors running: node, door, caller,
//                                    minutes left; a warning when nodes run
//                                    one door without locking its files
//   gatkit-console attach NODE [DOOR]  shows that door's local screen here and
//                                    sends this keyboard's keys as local keys;
//                                    Ctrl-] detaches, the door goes on; the
//                                    shell F5 opens runs on this terminal, and
//                                    Ctrl-] is the shell's until it ends
//
// The doors' sockets are in the directory GATKIT_CONSOLE_DIR names (the
// door's default when unset; root then also looks in every user's default
// directory). Several consoles may watch one door; the one attached first
// types.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_socket.h"
#include "platform/keyboard.h"

namespace {

constexpr const char* kUsage =
    "usage: gatkit-console [list]\n"
    "       gatkit-console attach NODE [DOOR]\n";

// The key that detaches, taken by this program and never sent to the door.
constexpr char kDetachKey = 0x1d;  // Ctrl-]
constexpr const char* kDetachName = "Ctrl-]";
// How long a lone Esc waits for the rest of a key sequence, as the door's own
// keyboard does.
constexpr int kEscPauseMs = 100;
// How long a door may take to answer: it answers between its own waits.
constexpr int kAnswerMs = 3000;

struct Door {
    std::string path;
    std::string node, door, caller, minutes;
    std::string locked, directory;  // MULTI.NODE "Y" or "N"; empty from a door that does not say
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "gatkit-console: %s\n", message.c_str());
    std::exit(1);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A connection to the door's socket with the request sent, -1 when no door
// answers there (a stale socket).
int connect_door(const std::string& path, char request) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) fail(std::string("socket: ") + std::strerror(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !write_all(fd, std::string_view(&request, 1))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The door's description line, read a byte at a time so that nothing after
// it is taken; nullopt when the door does not answer in time.
std::optional<std::string> read_description(int fd) {
    std::string line;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kAnswerMs) <= 0) return std::nullopt;
        char ch;
        if (::read(fd, &ch, 1) != 1) return std::nullopt;
        if (ch == '\n') return line;
        line += ch;
    }
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts(1);
    for (char ch : line) {
        if (ch == '\t')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    parts.resize(6);
    return parts;
}

// The directories to look in: the one GATKIT_CONSOLE_DIR names, else this
// user's default one, and for root every user's default one.
std::vector<std::string> socket_dirs() {
    std::string dir = gk::platform::console_socket_dir();
    if (dir.empty()) fail("GATKIT_CONSOLE_DIR is none: no door offers its console");
    std::vector<std::string> dirs = {dir};
    const char* named = std::getenv("GATKIT_CONSOLE_DIR");
    if (::geteuid() != 0 || (named != nullptr && *named != '\0')) return dirs;
    for (std::string& other : gk::platform::every_users_socket_dirs())
        if (other != dir) dirs.push_back(std::move(other));
    return dirs;
}

// The doors that answer on the sockets of the directories, by node.
std::vector<Door> running_doors() {
    std::vector<Door> doors;
    for (const std::string& dir : socket_dirs()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            std::string path = entry.path().string();
            if (!path.ends_with(".sock")) continue;
            int fd = connect_door(path, 'L');
            if (fd < 0) continue;
            std::optional<std::string> line = read_description(fd);
            ::close(fd);
            if (!line) continue;
            std::vector<std::string> f = fields(*line);
            doors.push_back({path, f[0], f[1], f[2], f[3], f[4], f[5]});
        }
    }
    std::sort(doors.begin(), doors.end(), [](const Door& a, const Door& b) {
        return std::make_pair(a.node.size(), a.node) < std::make_pair(b.node.size(), b.node);
    });
    return doors;
}

std::string upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Nodes that run one door (its name, in one directory) while one of them
// does not lock the shared files: two callers leaving at once can lose a
// score, and the alias register is not locked either.
void warn_of_unlocked_nodes(const std::vector<Door>& doors) {
    std::vector<bool> told(doors.size());
    for (std::size_t i = 0; i < doors.size(); ++i) {
        if (told[i] || doors[i].directory.empty()) continue;
        std::string nodes = doors[i].node;
        bool unlocked = doors[i].locked == "N", shared = false;
        for (std::size_t j = i + 1; j < doors.size(); ++j) {
            if (upper(doors[j].door) != upper(doors[i].door) || doors[j].directory != doors[i].directory) continue;
            told[j] = true;
            shared = true;
            unlocked = unlocked || doors[j].locked == "N";
            nodes += ", " + doors[j].node;
        }
        if (!shared || !unlocked) continue;
        std::printf("\nWarning: nodes %s run %s in %s without locking its shared files\n"
                    "(line 5 of GATKIT37.CFG is N): a score or an alias can be lost. Set it to Y.\n",
                    nodes.c_str(), doors[i].door.c_str(), doors[i].directory.c_str());
    }
}

int list() {
    std::vector<Door> doors = running_doors();
    if (doors.empty()) {
        std::printf("No door is running.\n");
        return 0;
    }
    std::printf("%-5s %-9s %-26s %s\n", "NODE", "DOOR", "CALLER", "TIME LEFT");
    for (const Door& d : doors)
        std::printf("%-5s %-9s %-26s %s min\n", d.node.c_str(), d.door.c_str(), d.caller.c_str(), d.minutes.c_str());
    warn_of_unlocked_nodes(doors);
    return 0;
}

Door find_door(const std::string& node, const std::string& door) {
    std::vector<Door> found;
    for (Door& d : running_doors())
        if (d.node == node && (door.empty() || upper(d.door) == upper(door))) found.push_back(std::move(d));
    if (found.empty()) fail("no door is running on node " + node + (door.empty() ? "" : " as " + door));
    if (found.size() > 1) fail("more than one door runs on node " + node + ": name the door too");
    return found.front();
}

// The terminal in raw mode while attached, put back however this ends
// (SIGTERM and SIGHUP included).
class RawTerminal {
public:
    RawTerminal() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios raw = saved_;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        taken_ = true;
        // Auto-wrap off, as the door's renderer expects, and a clean page.
        write_all(STDOUT_FILENO, "\x1b[?7l\x1b[0m\x1b[2J");
    }
    ~RawTerminal() {
        write_all(STDOUT_FILENO, "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n");
        if (taken_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    termios saved_{};
    bool taken_ = false;
};

enum class End { detached, door_ended, terminal_gone, stopped };

// SIGTERM or SIGHUP: the relay ends, so that the terminal is put back.
// SIGWINCH: the door is told the terminal's new size.
volatile sig_atomic_t g_stop = 0, g_resized = 0;

void note_stop(int) { g_stop = 1; }
void note_resize(int) { g_resized = 1; }

void catch_signal(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

void stop_on_signals() {
    catch_signal(SIGTERM, note_stop);
    catch_signal(SIGHUP, note_stop);
    catch_signal(SIGWINCH, note_resize);
}

// The terminal's size as the door is told it: rows and columns, two bytes
// each, high byte first.
std::string window_size() {
    winsize w{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_row == 0 || w.ws_col == 0) w = {25, 80, 0, 0};
    return {'\0', gk::platform::kWindowSize, static_cast<char>(w.ws_row >> 8), static_cast<char>(w.ws_row & 0xff),
            static_cast<char>(w.ws_col >> 8), static_cast<char>(w.ws_col & 0xff)};
}

// The door's bytes: the screen drawn, or while a shell runs here its output;
// the controls among them (after a zero byte) are taken out.
struct FromDoor {
    bool shell = false;
    bool after_zero = false;

    // What the terminal is to show of `bytes`; `ended` when a shell ended.
    std::string shown(std::string_view bytes, bool& ended) {
        std::string show;
        for (char byte : bytes) {
            if (!after_zero && byte == '\0') {
                after_zero = true;
                continue;
            }
            if (!after_zero) {
                show += byte;
                continue;
            }
            after_zero = false;
            if (byte == '\0') show += '\0';
            if (byte == gk::platform::kShellBegins) shell = true;
            if (byte == gk::platform::kShellEnds) {
                shell = false;
                ended = true;
            }
        }
        return show;
    }
};

// What this keyboard typed, for the shell: unchanged, a zero byte doubled.
std::string for_shell(std::string_view bytes) {
    std::string raw;
    for (char byte : bytes) {
        raw += byte;
        if (byte == '\0') raw += '\0';
    }
    return raw;
}

// Sends the keys the keyboard has made complete; true when the detach key
// was among them.
bool send_keys(gk::platform::KeyDecoder& decoder, int door) {
    for (std::string key = decoder.next_key(); !key.empty(); key = decoder.next_key()) {
        if (key.size() == 1 && key[0] == kDetachKey) return true;
        write_all(door, key);
    }
    return false;
}

End relay(int door) {
    gk::platform::KeyDecoder decoder;
    FromDoor from_door;
    char bytes[4096];
    stop_on_signals();
    write_all(door, window_size());
    for (;;) {
        pollfd fds[2] = {{door, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (g_stop) return End::stopped;
        if (g_resized) {
            g_resized = 0;
            write_all(door, window_size());
        }
        int ready = ::poll(fds, 2, decoder.pending() ? kEscPauseMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) decoder.expire();
        if (fds[0].revents != 0) {
            ssize_t n = ::read(door, bytes, sizeof bytes);
            if (n <= 0) return End::door_ended;
            bool shell_ended = false;
            const bool shell_before = from_door.shell;
            std::string shown = from_door.shown(std::string_view(bytes, static_cast<std::size_t>(n)), shell_ended);
            if (!write_all(STDOUT_FILENO, shown)) return End::terminal_gone;
            // Keys begun before the shell are not finished in it.
            if (from_door.shell && !shell_before) decoder = gk::platform::KeyDecoder{};
            if (shell_ended) write_all(door, std::string{'\0', gk::platform::kBackToKeys});
        }
        if (fds[1].revents != 0) {
            ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (n <= 0) return End::terminal_gone;
            std::string_view typed(bytes, static_cast<std::size_t>(n));
            if (from_door.shell) {
                write_all(door, for_shell(typed));
            } else {
                decoder.feed(typed);
            }
        }
        if (!from_door.shell && send_keys(decoder, door)) return End::detached;
    }
}

int attach(const std::string& node, const std::string& door_name) {
    Door door = find_door(node, door_name);
    int fd = connect_door(door.path, 'A');
    if (fd < 0 || !read_description(fd)) fail("the door on node " + node + " did not answer");
    End end;
    {
        RawTerminal terminal;
        end = relay(fd);
    }
    ::close(fd);
    if (end == End::detached) std::printf("Detached from node %s; the door goes on.\n", door.node.c_str());
    if (end == End::door_ended) std::printf("The door on node %s has ended.\n", door.node.c_str());
    return end == End::stopped ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args.size() == 1 && args[0] == "list")) return list();
    if (args[0] == "attach" && (args.size() == 2 || args.size() == 3)) {
        std::printf("Attaching to node %s; %s detaches.\n", args[1].c_str(), kDetachName);
        std::fflush(stdout);
        return attach(args[1], args.size() == 3 ? args[2] : "");
    }
    std::fputs(kUsage, stderr);
    return 2;
}
