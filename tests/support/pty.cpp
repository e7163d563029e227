/*
 * Holds both ends of a pseudo-terminal and collects what the slave side writes. read_some() does
 * the single timed read that wait_for() and drain() repeat; it appends to received_, which grows
 * until take() empties it. The slave's descriptor stays open here, so the line survives a program
 * closing its own.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test {

Pty::Pty() {
    // O_NOCTTY, here and on the slave, keeps the pty from becoming the test's controlling
    // terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened only after it has been granted and unlocked.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("cannot make a pseudo-terminal");
    slave_path_ = ::ptsname(master_);
    slave_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("cannot open " + slave_path_);
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B38400);
    ::tcsetattr(slave_, TCSANOW, &t);
}

void Pty::make_raw() {
    termios t = settings();
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
}

void Pty::set_window(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

termios Pty::settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

Pty::~Pty() {
    if (slave_ >= 0) ::close(slave_);
    hang_up();
}

void Pty::send(std::string_view bytes) {
    // A write may take only part of the bytes, so the rest is sent in further rounds.
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// False means nothing was added: the time ran out, the line is closed or the read failed. Callers
// watch their own deadline to tell when to stop.
bool Pty::read_some(double seconds) {
    if (master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(seconds * 1000)) <= 0 || !(fd.revents & POLLIN)) return false;
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool Pty::wait_for(std::string_view text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Searches everything collected, so text split over two reads is found, and text already there
    // returns true without reading.
    while (received_.find(text) == std::string::npos) {
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        if (!read_some(left)) {
            // A closed slave reads as an error; wait out the time in small steps.
            if (std::chrono::steady_clock::now() < deadline) ::usleep(10000);
        }
    }
    return true;
}

void Pty::drain(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        // read_some() can fail at once, on a closed line or when under a millisecond is left and
        // poll gets 0; the sleep keeps this from spinning.
        if (!read_some(left)) ::usleep(10000);
    }
}

std::string Pty::take() {
    std::string all;
    all.swap(received_);
    return all;
}

void Pty::hang_up() {
    if (slave_ >= 0) {
        ::close(slave_);
        // With both numbers at -1, a repeated call closes nothing and read_some() returns false.
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

std::string without_sequences(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            text += bytes[i];
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
            // Steps over the bracket too, since it lies within 0x40-0x7E and would pass for the
            // final byte. "\x1b[1;31mHi" skips to the m, the loop's own step passes it, and "Hi"
            // remains. A sequence cut off at the end is dropped.
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
        } else {
            // Any other escape is taken as two bytes long.
            ++i;
        }
    }
    return text;
}

}  // namespace test
