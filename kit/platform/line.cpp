#include "platform/line.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/error.h"
#include "platform/held_input.h"
#include "platform/line_filters.h"
#include "platform/line_modes.h"

namespace gk::platform {
namespace {

// Gathered output is sent once this much has collected (and before every wait).
// A pty passes its output on in pieces of about this size: larger writes only
// wait for room in it.
constexpr std::size_t kSendAt = 4 * 1024;
// A peer that takes no byte for this long counts as stalled: error 57.
constexpr int kStallMillis = 3000;
// The carrier and modem lines are asked before every line of output; the
// answer is looked up again once it is this old.
constexpr auto kStatusKept = std::chrono::milliseconds(5);

constexpr int16_t kDeviceUnavailable = 68;
constexpr int16_t kDeviceIoError = 57;

bool is_socket(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

// A line over one descriptor for reading and one for writing (the same one
// except for stdio). A tty is raw while the line is open; descriptors the
// door inherited, and every tty, get back the flags and settings the host
// left once the line is closed. A tty the line opened itself is its own.
class FdLine final : public Line {
public:
    FdLine(int in_fd, int out_fd, bool inherited)
        : in_fd_(in_fd),
          out_fd_(out_fd),
          inherited_(inherited),
          in_modes_(in_fd),
          out_modes_(out_fd == in_fd ? -1 : out_fd) {
        socket_ = is_socket(in_fd_);
        int status = 0;
        modem_lines_ = ::ioctl(in_fd_, TIOCMGET, &status) == 0;
        bool non_blocking = inherited_ && !socket_;
        in_modes_.take(non_blocking, modem_lines_);
        if (out_fd_ != in_fd_) out_modes_.take(non_blocking, modem_lines_);
    }

    ~FdLine() override {
        try {
            flush();
        } catch (const KitError&) {
            // The door is ending: a peer that takes nothing more loses the rest.
        }
        close_descriptors();
    }

    void write(std::string_view bytes) override { write_pieces({&bytes, 1}); }

    // Straight into the buffer, without gathering the pieces first.
    void write_pieces(std::span<const std::string_view> pieces) override {
        if (hung_up_) return;
        if (out_.size() >= kSendAt) flush();
        for (std::string_view piece : pieces)
            if (!piece.empty()) out_.append(piece);
    }

    void flush() override {
        std::size_t sent = 0;
        auto last_progress = std::chrono::steady_clock::now();
        while (!hung_up_ && sent < out_.size()) {
            ssize_t n = send_some(out_.data() + sent, out_.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                last_progress = std::chrono::steady_clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - last_progress);
                int left = kStallMillis - static_cast<int>(waited.count());
                pollfd p{out_fd_, POLLOUT, 0};
                if (left <= 0 || ::poll(&p, 1, left) == 0) {
                    out_.erase(0, sent);
                    raise_error(kDeviceIoError);
                }
                if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) hung_up_ = true;
                continue;
            }
            if (peer_gone(errno)) {
                hung_up_ = true;
                break;
            }
            out_.erase(0, sent);
            raise_error(kDeviceIoError);
        }
        out_.clear();
    }

    std::size_t gathered() const override { return out_.size(); }

    int waiting() override {
        take_input();
        return in_.size();
    }

    int taken() const override { return in_.size(); }

    int read_byte() override {
        if (in_.size() == 0) take_input();
        return in_.next();
    }

    bool has_modem_lines() const override { return modem_lines_; }

    bool carrier() override {
        if (hung_up_) return false;
        if (modem_lines_) return (modem_status() & TIOCM_CAR) != 0;
        auto now = std::chrono::steady_clock::now();
        if (now - connection_seen_ < kStatusKept) return true;
        pollfd p[2] = {{in_fd_, POLLIN | POLLRDHUP, 0}, {out_fd_, 0, 0}};
        ::poll(p, out_fd_ == in_fd_ ? 1 : 2, 0);
        if ((p[0].revents & gone()) || (out_fd_ != in_fd_ && (p[1].revents & gone()))) hung_up_ = true;
        connection_seen_ = now;
        return !hung_up_;
    }

    // The wait polled the one descriptor both ways go through: an answer
    // without hang-up counts as the carrier check, so that a key that woke
    // the wait is echoed without another poll. A hang-up is left for
    // carrier() to find.
    void polled(short revents) override {
        if (modem_lines_ || hung_up_ || out_fd_ != in_fd_ || (revents & gone())) return;
        connection_seen_ = std::chrono::steady_clock::now();
    }

    bool clear_to_send() override { return !modem_lines_ || (modem_status() & TIOCM_CTS) != 0; }

    void set_dtr(bool on) override {
        if (modem_lines_) {
            int bits = TIOCM_DTR;
            ::ioctl(in_fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
            return;
        }
        if (on || hung_up_) return;
        // No modem to drop the call: end the connection itself.
        if (socket_) ::shutdown(in_fd_, SHUT_RDWR);
        out_.clear();
        hung_up_ = true;
        close_descriptors();
    }

    int fd() const override { return hung_up_ ? -1 : in_fd_; }

private:
    // What poll() shows of a peer that has hung up.
    short gone() const { return POLLHUP | POLLERR | POLLNVAL | (socket_ ? POLLRDHUP : 0); }

    static bool peer_gone(int error) {
        return error == EIO || error == EPIPE || error == ECONNRESET || error == ENXIO || error == ENOTCONN;
    }

    ssize_t send_some(const char* data, std::size_t size) {
        if (socket_) return ::send(out_fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        return ::write(out_fd_, data, size);
    }

    // One read of what the line offers, a type-ahead's worth at most: what
    // does not fit beside the bytes not read yet is dropped. Reading on while
    // the held bytes are full keeps a flood in the line's own buffers short,
    // so that a key sent after it is read at once.
    void take_input() {
        if (hung_up_) return;
        char buffer[HeldInput::kSize];
        for (;;) {
            ssize_t n = socket_ ? ::recv(in_fd_, buffer, sizeof buffer, MSG_DONTWAIT) : ::read(in_fd_, buffer, sizeof buffer);
            if (n > 0) {
                in_.keep({buffer, static_cast<std::size_t>(n)});
                return;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n == 0 || peer_gone(errno)) {
                hung_up_ = true;
                return;
            }
            raise_error(kDeviceIoError);
        }
    }

    int modem_status() {
        auto now = std::chrono::steady_clock::now();
        if (now - modem_status_read_ >= kStatusKept) {
            modem_status_ = 0;
            ::ioctl(in_fd_, TIOCMGET, &modem_status_);
            modem_status_read_ = now;
        }
        return modem_status_;
    }

    // The host's flags and settings go back (the second descriptor first,
    // so that one open file shared by both ends up as the host left it). When
    // the line hangs up a pipe or tty it was given, the descriptor itself is
    // closed too, so that the other end sees the hang-up; /dev/null keeps
    // its number taken.
    void close_descriptors() {
        if (in_fd_ < 0) return;
        out_modes_.put_back();
        in_modes_.put_back();
        if (inherited_) {
            if (hung_up_) {
                int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
                if (null_fd >= 0) {
                    ::dup2(null_fd, in_fd_);
                    if (out_fd_ != in_fd_) ::dup2(null_fd, out_fd_);
                    ::close(null_fd);
                }
            }
        } else {
            ::close(in_fd_);
        }
        in_fd_ = out_fd_ = -1;
    }

    int in_fd_, out_fd_;
    bool inherited_;
    bool socket_ = false;
    bool modem_lines_ = false;
    bool hung_up_ = false;
    LineModes in_modes_, out_modes_;
    std::chrono::steady_clock::time_point connection_seen_{};
    std::chrono::steady_clock::time_point modem_status_read_{};
    int modem_status_ = 0;
    std::string out_;
    HeldInput in_;
};

// The line the host named in its drop file; empty when it named none.
std::string& named_by_host() {
    static std::string setting;
    return setting;
}

// What the host named, or else what GATKIT_COM1 or GATKIT_COM2 names, for the
// port of a COM name ("COM1", "COM1:" or "COM1:" with the port settings).

std::string line_setting(std::string_view com_name) {
    if (com_name.size() < 4 || com_name.substr(0, 3) != "COM" || (com_name.size() > 4 && com_name[4] != ':') ||
        (com_name[3] != '1' && com_name[3] != '2'))
        raise_error(kDeviceUnavailable);
    if (!named_by_host().empty()) return named_by_host();
    char port = com_name[3];
    std::string setting = configured_line(port);
    if (!setting.empty()) return setting;
    return port == '1' ? "/dev/ttyS0" : "/dev/ttyS1";
}

int inherited_descriptor(std::string_view number) {
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string_view::npos)
        raise_error(kDeviceUnavailable);
    int fd = std::stoi(std::string(number));
    if (::fcntl(fd, F_GETFD) < 0) raise_error(kDeviceUnavailable);
    return fd;
}

// A connection to "HOST:PORT" ("[HOST]:PORT" for an IPv6 address), for a
// host that listens for its door to connect.
int connected_socket(std::string_view address) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == address.size()) raise_error(kDeviceUnavailable);
    std::string host(address.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string port(address.substr(colon + 1));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) raise_error(kDeviceUnavailable);
    int fd = -1;
    for (addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) raise_error(kDeviceUnavailable);
    // The kit gathers its output itself: an echo goes out at once.
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

struct CallerLine {
    std::unique_ptr<Line> line;
    unsigned generation = 0;
};

// Never destroyed: the end of the program closes the line itself, after the
// SysOp's terminal has been compared with it for the last time.
CallerLine& current() {
    static CallerLine* caller = new CallerLine;
    return *caller;
}

}  // namespace

void Line::write_pieces(std::span<const std::string_view> pieces) {
    std::string bytes;
    for (std::string_view piece : pieces) bytes.append(piece);
    write(bytes);
}

std::string configured_line(char port) {
    const char* setting = std::getenv((std::string("GATKIT_COM") + port).c_str());
    return setting ? setting : "";
}

std::unique_ptr<Line> open_line(std::string_view com_name) {
    std::string setting = line_setting(com_name);
    if (setting.starts_with("tcp:")) {
        int fd = connected_socket(std::string_view(setting).substr(4));
        return telnet_line(std::make_unique<FdLine>(fd, fd, false));
    }
    if (setting == "stdio" || setting.starts_with("fd:")) {
        int in_fd = 0, out_fd = 1;
        if (setting != "stdio") in_fd = out_fd = inherited_descriptor(std::string_view(setting).substr(3));
        std::unique_ptr<Line> line = std::make_unique<FdLine>(in_fd, out_fd, true);
        return is_socket(in_fd) ? telnet_line(std::move(line)) : std::move(line);
    }
    int fd = ::open(setting.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !::isatty(fd)) {
        if (fd >= 0) ::close(fd);
        raise_error(kDeviceUnavailable);
    }
    return std::make_unique<FdLine>(fd, fd, false);
}

void name_caller_line(std::string setting) { named_by_host() = std::move(setting); }

Line* caller_line() { return current().line.get(); }

void set_caller_line(std::unique_ptr<Line> line) {
    current().line = std::move(line);
    ++current().generation;
}

unsigned caller_line_generation() { return current().generation; }

}  // namespace gk::platform
