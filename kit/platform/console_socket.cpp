#include "platform/console_socket.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/screen_renderer.h"

namespace gk::platform {
namespace {

// Output a console may leave unread beyond what its socket holds before it
// is dropped: more than a whole screen drawn afresh.
constexpr std::size_t kMaxBacklog = 256 * 1024;

// What an attached console's bytes are: DOS keys, bytes for its shell, or
// (after the shell, until it says it knows) nothing.
enum class Use { keys, shell, after_shell };

struct Attached {
    int fd = -1;
    bool attached = false;  // sent 'A'; before that, its first byte is awaited
    Use use = Use::keys;
    ScreenRenderer renderer;
    std::string out;
    std::string in;         // bytes of a key or a control not complete yet
    std::string for_shell;  // typed for its shell, not written to it yet
    winsize window{25, 80, 0, 0};
    bool window_changed = false;
};

using Consoles = std::list<Attached>;

// An offer start-up has asked for and that is not made yet.
struct KeptOffer {
    std::string node, door;
    std::function<std::string()> describe;
};

struct Offer {
    int listen_fd = -1;
    std::function<std::string()> describe;
    std::optional<KeptOffer> kept;
    Consoles consoles;  // in the order they came
    std::deque<std::string> keys;  // keys of the typing console, oldest first
};

Offer& offer() {
    static Offer* state = new Offer;
    return *state;
}

// For the fatal-signal handler: the socket's path and its owner.
char g_socket_path[sizeof(sockaddr_un::sun_path)] = {};
volatile pid_t g_socket_owner = 0;

std::string kept_characters(const std::string& text) {
    std::string kept;
    for (unsigned char ch : text)
        if (std::isalnum(ch) || ch == '_') kept += static_cast<char>(ch);
    return kept;
}

// A user's default directory: in the user's runtime directory, else in /tmp.
constexpr std::string_view kRuntimeDirs = "/run/user/", kInRuntimeDir = "/gatkit37", kInTmp = "/tmp/gatkit37-";

std::string default_dir() {
    std::string uid = std::to_string(::geteuid());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && *runtime == '/' ? runtime : std::string(kRuntimeDirs) + uid;
    struct stat st {};
    if (::stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        return base + std::string(kInRuntimeDir);
    return std::string(kInTmp) + uid;
}

// The directory is the own of the user whose number is `uid`, closed to
// everybody else: as that user's door makes it.
bool users_own_dir(const std::string& dir, std::string_view uid) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && std::to_string(st.st_uid) == uid &&
           (st.st_mode & 077) == 0;
}

// The directory exists, is a directory of this user and nobody else may
// enter it; one that is missing is made so.
std::string check_dir(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "cannot make " + dir + ": " + std::strerror(errno);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return dir + " is not a directory of this user";
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return dir + ": " + std::strerror(errno);
    return "";
}

bool fill_address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when a door listens on the path (one whose queue of connections is
// full, too: it is not waited for).
bool live(const sockaddr_un& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(fd);
    return answered;
}

bool peer_allowed(int fd) {
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid() || peer.uid == 0;
}

// The console that types: the one attached longest.
Consoles::iterator typist(Offer& o) {
    return std::find_if(o.consoles.begin(), o.consoles.end(), [](const Attached& c) { return c.attached; });
}

void drop(Offer& o, Consoles::iterator it) {
    bool typed = it == typist(o);
    ::close(it->fd);
    o.consoles.erase(it);
    if (typed) o.keys.clear();
}

// Sends what waits for the console; false when it is gone or too far behind.
bool send(Attached& console) {
    while (!console.out.empty()) {
        ssize_t n = ::send(console.fd, console.out.data(), console.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            console.out.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return console.out.size() <= kMaxBacklog;
        } else {
            return false;
        }
    }
    return true;
}

void accept_consoles(Offer& o) {
    for (;;) {
        int fd = ::accept4(o.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!peer_allowed(fd)) {
            ::close(fd);
            continue;
        }
        o.consoles.emplace_back().fd = fd;
    }
}

unsigned short two_bytes(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned short>(static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]));
}

// One key or control complete in `in`: a character, or 0 and a code (a
// window size has four bytes more). Keys count only from the typing console.
void take_one(Offer& o, Attached& console, bool types) {
    const std::string& in = console.in;
    if (in[0] == '\0' && in[1] == kWindowSize) {
        console.window.ws_row = two_bytes(in, 2);
        console.window.ws_col = two_bytes(in, 4);
        console.window_changed = true;
    } else if (in[0] == '\0' && in[1] == kBackToKeys) {
        if (console.use == Use::after_shell) console.use = Use::keys;
    } else if (console.use == Use::shell) {
        // A function key sent before the console knew of the shell is dropped.
        if (in.size() == 1 || in[1] == '\0') console.for_shell += in[0];
    } else if (console.use == Use::keys && types) {
        o.keys.push_back(in);
    }
}

std::size_t length_of(const std::string& in) {
    if (in[0] != '\0') return 1;
    return in.size() > 1 && in[1] == kWindowSize ? 6 : 2;
}

void take_input(Offer& o, Attached& console, std::string_view bytes) {
    Consoles::iterator typing = typist(o);
    const bool types = typing != o.consoles.end() && &*typing == &console;
    for (char byte : bytes) {
        console.in += byte;
        if (console.in.size() < length_of(console.in)) continue;
        take_one(o, console, types);
        console.in.clear();
    }
}

// Takes in what the console sent; false when it has hung up or asked only
// for the description.
bool read_console(Offer& o, Attached& console) {
    char bytes[256];
    for (;;) {
        ssize_t n = ::recv(console.fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        std::string_view got(bytes, static_cast<std::size_t>(n));
        if (!console.attached) {
            char request = got[0];
            got.remove_prefix(1);
            console.out = o.describe() + '\n';
            if (request != 'A') {
                send(console);
                return false;
            }
            console.attached = true;
            console.renderer.draw_changes(local_screen(), console.out, false);
        }
        take_input(o, console, got);
    }
}

}  // namespace

std::string console_socket_dir() {
    const char* dir = std::getenv("GATKIT_CONSOLE_DIR");
    if (dir != nullptr && std::strcmp(dir, "none") == 0) return "";
    if (dir != nullptr && *dir != '\0') return dir;
    return default_dir();
}

std::vector<std::string> every_users_socket_dirs() {
    std::vector<std::string> dirs;
    for (const std::string& user : directory_names(std::string(kRuntimeDirs))) {
        const std::string dir = std::string(kRuntimeDirs) + user + std::string(kInRuntimeDir);
        if (users_own_dir(dir, user)) dirs.push_back(dir);
    }
    const std::string tmp(kInTmp.substr(0, kInTmp.rfind('/') + 1));
    for (const std::string& name : directory_names(tmp)) {
        const std::string dir = tmp + name;
        if (dir.starts_with(kInTmp) && users_own_dir(dir, std::string_view(dir).substr(kInTmp.size())))
            dirs.push_back(dir);
    }
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

std::string console_socket_name(const std::string& node, const std::string& door) {
    return "node" + kept_characters(node) + "-" + kept_characters(door) + ".sock";
}

std::string offer_console_socket(const std::string& node, const std::string& door,
                                 std::function<std::string()> describe) {
    Offer& o = offer();
    if (o.listen_fd >= 0) return "";
    std::string dir = console_socket_dir();
    if (dir.empty()) return "";
    if (std::string problem = check_dir(dir); !problem.empty()) return problem;
    std::string path = dir + "/" + console_socket_name(node, door);
    sockaddr_un address;
    if (!fill_address(path, address)) return path + ": the path is too long for a socket";
    if (live(address)) return path + " is offered by a door that is running";
    ::unlink(path.c_str());  // a stale socket of a door that died

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string("socket: ") + std::strerror(errno);
    // Made owner-only from the start, so that nobody else can connect in the
    // moment before a chmod.
    mode_t old_mask = ::umask(0177);
    bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(old_mask);
    if (!bound || ::listen(fd, 8) != 0) {
        std::string problem = path + ": " + std::strerror(errno);
        ::close(fd);
        return problem;
    }
    o.listen_fd = fd;
    o.describe = std::move(describe);
    std::memcpy(g_socket_path, address.sun_path, sizeof g_socket_path);
    g_socket_owner = ::getpid();
    return "";
}

void offer_console_socket_later(const std::string& node, const std::string& door,
                                std::function<std::string()> describe) {
    offer().kept = KeptOffer{node, door, std::move(describe)};
}

void make_kept_console_socket_offer() {
    Offer& o = offer();
    if (!o.kept) return;
    KeptOffer kept = std::move(*o.kept);
    o.kept.reset();
    std::string problem = offer_console_socket(kept.node, kept.door, std::move(kept.describe));
    if (!problem.empty()) std::fprintf(stderr, "The SysOp's console socket is not offered: %s\n", problem.c_str());
}

void withdraw_console_socket() {
    remove_console_socket_file();
    Offer& o = offer();
    o.kept.reset();
    while (!o.consoles.empty()) drop(o, o.consoles.begin());
    if (o.listen_fd >= 0) ::close(o.listen_fd);
    o.listen_fd = -1;
}

void remove_console_socket_file() {
    // A child of the door (the DOS shell's) leaves the door's socket alone.
    if (g_socket_owner != ::getpid()) return;
    g_socket_owner = 0;
    ::unlink(g_socket_path);
}

bool draw_on_attached_consoles(const Screen& screen) {
    Offer& o = offer();
    bool drawn = false;
    for (auto it = o.consoles.begin(); it != o.consoles.end();) {
        auto console = it++;
        if (!console->attached || console->use == Use::shell) continue;
        console->renderer.draw_changes(screen, console->out);
        drawn = true;
        if (!send(*console)) drop(o, console);
    }
    return drawn;
}

std::string attached_console_key() {
    Offer& o = offer();
    Consoles::iterator typing = typist(o);
    if (o.keys.empty() && typing != o.consoles.end() && !read_console(o, *typing)) drop(o, typing);
    if (o.keys.empty()) return {};
    std::string key = std::move(o.keys.front());
    o.keys.pop_front();
    return key;
}

bool attached_console_key_waiting() { return !offer().keys.empty(); }

bool typing_console_attached() {
    Offer& o = offer();
    return typist(o) != o.consoles.end();
}

namespace {

// The shell's output gathered for the console, no more than this before the
// shell is read again.
constexpr std::size_t kShellRoom = 64 * 1024;

void add_shell_output(Attached& console, std::string_view bytes) {
    for (char byte : bytes) {
        console.out += byte;
        if (byte == '\0') console.out += '\0';
    }
}

// Reads what the shell wrote; false when nothing more will come.
bool read_shell(Attached& console, int master) {
    char bytes[4096];
    ssize_t n = ::read(master, bytes, sizeof bytes);
    if (n > 0) add_shell_output(console, std::string_view(bytes, static_cast<std::size_t>(n)));
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

void write_shell(Attached& console, int master) {
    ssize_t n = ::write(master, console.for_shell.data(), console.for_shell.size());
    if (n > 0) console.for_shell.erase(0, static_cast<std::size_t>(n));
}

// The relay's loop; false when the console went away.
bool relay(Offer& o, Attached& console, int master, int shell_ended) {
    for (;;) {
        if (!send(console)) return false;
        short shell_events = static_cast<short>((console.out.size() < kShellRoom ? POLLIN : 0) |
                                                (console.for_shell.empty() ? 0 : POLLOUT));
        pollfd fds[3] = {{shell_ended, POLLIN, 0},
                         {master, shell_events, 0},
                         {console.fd, static_cast<short>(console.out.empty() ? POLLIN : POLLIN | POLLOUT), 0}};
        if (::poll(fds, 3, -1) < 0) continue;  // a signal: it is looked at after the shell
        if (fds[2].revents != 0 && !read_console(o, console)) return false;
        if (console.window_changed) ::ioctl(master, TIOCSWINSZ, &console.window);
        console.window_changed = false;
        if (fds[1].revents & POLLOUT) write_shell(console, master);
        if (fds[1].revents & POLLIN) read_shell(console, master);
        if (fds[0].revents != 0) {
            while (read_shell(console, master) && console.out.size() < kMaxBacklog) {
                pollfd more{master, POLLIN, 0};
                if (::poll(&more, 1, 0) <= 0) break;
            }
            return true;
        }
    }
}

}  // namespace

void relay_shell_to_typing_console(int master, int shell_ended) {
    Offer& o = offer();
    Consoles::iterator typing = typist(o);
    if (typing == o.consoles.end()) return;
    Attached& console = *typing;
    ScreenRenderer::give_back_terminal(local_screen(), console.out);
    console.out += std::string{'\0', kShellBegins};
    console.use = Use::shell;
    ::ioctl(master, TIOCSWINSZ, &console.window);
    if (!relay(o, console, master, shell_ended)) {
        drop(o, typing);
        return;
    }
    console.use = Use::after_shell;
    console.for_shell.clear();
    console.out += std::string{'\0', kShellEnds};
    console.renderer.take_terminal(console.out);
}

void add_console_socket_fds(std::vector<pollfd>& fds) {
    Offer& o = offer();
    if (o.listen_fd < 0) return;
    fds.push_back({o.listen_fd, POLLIN, 0});
    for (const Attached& console : o.consoles)
        fds.push_back({console.fd, static_cast<short>(console.out.empty() ? POLLIN : POLLIN | POLLOUT), 0});
}

void serve_console_socket(std::span<const pollfd> polled) {
    Offer& o = offer();
    bool woken = false;
    for (const pollfd& p : polled) woken = woken || p.revents != 0;
    if (!woken) return;
    accept_consoles(o);
    for (auto it = o.consoles.begin(); it != o.consoles.end();) {
        auto console = it++;
        if (!read_console(o, *console) || !send(*console)) drop(o, console);
    }
}

}  // namespace gk::platform
