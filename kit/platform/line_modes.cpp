/*
 * Notes a descriptor's status flags and tty settings, changes both for the run and puts them back.
 * The constructor just reads; take() builds the raw settings from the noted ones, and put_back()
 * undoes one take(). Where a reading failed, the matching change and its undoing are both skipped.
 */
#include "platform/line_modes.h"

#include <fcntl.h>
#include <unistd.h>

namespace gk::platform {

LineModes::LineModes(int fd) : fd_(fd) {
    if (fd_ < 0) return;
    flags_ = ::fcntl(fd_, F_GETFL);
    tty_ = ::tcgetattr(fd_, &host_) == 0;
}

termios raw_mode(termios t, bool keep_software_flow) {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IMAXBEL);
    if (!keep_software_flow) t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // A blocking read returns once one byte is there, with no timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void LineModes::take(bool non_blocking, bool modem_lines) {
    taken_ = true;
    if (non_blocking && flags_ >= 0) ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    if (tty_) {
        termios raw = raw_mode(host_, modem_lines);
        ::tcsetattr(fd_, TCSANOW, &raw);
    }
}

void LineModes::put_back() {
    if (!taken_) return;
    taken_ = false;
    if (tty_) ::tcsetattr(fd_, TCSANOW, &host_);  // never waits on a stalled peer
    if (flags_ >= 0) ::fcntl(fd_, F_SETFL, flags_);
}

}  // namespace gk::platform
