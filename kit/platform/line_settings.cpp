/*
 * Reads and sets the speed and character format of a line through termios. settings() turns the
 * flags into plain numbers; set_settings() goes the other way, starting from the tty's present
 * settings so that flags outside the format stay. When termios cannot be read, the first gives a
 * default LineSettings and the second changes nothing.
 */
#include <termios.h>

#include <array>
#include <utility>

#include "base/error.h"
#include "platform/line.h"

namespace gk::platform {
namespace {

// Must stay in ascending order of speed: speed_code() keeps the last entry that fits.
constexpr std::array<std::pair<speed_t, int>, 31> kSpeeds{{
    {B0, 0},             {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},
    {B150, 150},         {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},
    {B1800, 1800},       {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},
    {B38400, 38400},     {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},
    {B500000, 500000},   {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000},
    {B1500000, 1500000}, {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000},
    {B4000000, 4000000},
}};

int bits_per_second(speed_t code) {
    for (auto [c, speed] : kSpeeds)
        if (c == code) return speed;
    return 0;
}

// The fastest listed speed not above the one asked: 14400 gives B9600, and anything below 50 gives
// B0.
speed_t speed_code(int speed) {
    speed_t code = B0;
    for (auto [c, s] : kSpeeds)
        if (s <= speed) code = c;
    return code;
}

bool read_termios(int fd, termios& settings) { return fd >= 0 && ::tcgetattr(fd, &settings) == 0; }

}  // namespace

LineSettings Line::settings() const {
    termios t{};
    if (!read_termios(fd(), t)) return {};
    LineSettings s;
    s.speed = bits_per_second(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
        case CS5: s.data_bits = 5; break;
        case CS6: s.data_bits = 6; break;
        case CS7: s.data_bits = 7; break;
        default: s.data_bits = 8; break;
    }
    s.parity = t.c_cflag & PARENB;
    s.even_parity = s.parity && !(t.c_cflag & PARODD);
    s.two_stop_bits = t.c_cflag & CSTOPB;
    return s;
}

void Line::set_settings(const LineSettings& s) {
    termios t{};
    if (!read_termios(fd(), t)) return;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // The size is a field of several bits, so the old one is cleared first; a new size OR-ed onto
    // it could come out as another.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    // Sizes outside 5 to 8 are clamped, which keeps the index within 0 to 3.
    t.c_cflag |= kSizes[(s.data_bits < 5 ? 5 : s.data_bits > 8 ? 8 : s.data_bits) - 5];
    if (s.parity) t.c_cflag |= PARENB | (s.even_parity ? 0 : PARODD);
    if (s.two_stop_bits) t.c_cflag |= CSTOPB;
    ::cfsetispeed(&t, speed_code(s.speed));
    ::cfsetospeed(&t, speed_code(s.speed));
    if (::tcsetattr(fd(), TCSANOW, &t) != 0) raise_error(57);
}

}  // namespace gk::platform
