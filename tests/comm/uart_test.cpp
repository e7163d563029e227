// The UART model: the device text, line control and divisor that UART.READER
// finds in the line's settings, and the divisor written back after opening.
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "comm/uart.h"
#include "core/startup.h"
#include "support/door_test.h"

namespace {

using gk::platform::LineSettings;

struct ReaderCase {
    const char* name;
    int16_t port;
    LineSettings settings;
    const char* device;
    int16_t line_control;
    int16_t divisor_low;
    int16_t high_speed;
};

class UartReader : public test::DoorTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(UartReader, DeviceTextFromTheLineSettings) {
    const ReaderCase& c = GetParam();
    test::use_port(c.port);
    test::RecordingLine& line = connect();
    line.set_settings(c.settings);
    std::string device;
    int16_t line_control = -1, divisor_low = -1;
    UART_READER(device, line_control, divisor_low);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(line_control, c.line_control);
    EXPECT_EQ(divisor_low, c.divisor_low);
    EXPECT_EQ(gk::VAR.HIGH_SPEED, c.high_speed);
    EXPECT_EQ(line.settings(), c.settings) << "reading changed the line";
    EXPECT_EQ(gk::uart_in(gk::VAR.UART_LCR), c.line_control) << "divisor latch left selected";
}

constexpr LineSettings kPlain{9600, 8, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, UartReader,
    ::testing::Values(
        ReaderCase{"Divisor12", 1, kPlain, "COM1:9600,N,8,1,CS,DS,CD", 0x03, 12, 0},
        ReaderCase{"Divisor3", 1, {38400, 8, false, false, false}, "COM1:9600,N,8,1,CS,DS,CD", 0x03, 3, -1},
        ReaderCase{"EvenParity", 1, {2400, 8, true, true, false}, "COM1:2400,E,8,1,CS,DS,CD", 0x1B, 48, 0},
        ReaderCase{"OddParitySevenBits", 1, {2400, 7, true, false, false}, "COM1:2400,O,7,1,CS,DS,CD", 0x0A, 48, 0},
        ReaderCase{"TwoStopBitsOnPort2", 2, {1200, 8, false, false, true}, "COM2:1200,N,8,2,CS,DS,CD", 0x07, 96, 0},
        ReaderCase{"LineWithoutSettings", 1, LineSettings{}, "COM1:9600,N,8,1,CS,DS,CD", 0x03, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// On a real tty the speed is its termios speed; after the port is opened at
// the device text's 9600 bps, the divisor read before is written back.
class UartOnPty : public test::DoorTest, public ::testing::WithParamInterface<std::pair<speed_t, int16_t>> {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override {
        DoorTest::TearDown();
        ::close(master_);
        ::close(slave_);
        ::unsetenv("GATKIT_COM1");
    }

    // The door opens the pty as its caller's line, the way start-up does.
    void open_pty_line() {
        ::setenv("GATKIT_COM1", ::ttyname(slave_), 1);
        gk::platform::set_caller_line(gk::platform::open_line("COM1:"));
        gk::USR.LOCAL_MODE = 0;
    }
    void set_speed(speed_t speed) const {
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    speed_t speed() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return ::cfgetospeed(&t);
    }
    int master_ = -1, slave_ = -1;
};

TEST_P(UartOnPty, SpeedKeptAfterOpening) {
    auto [bbs_speed, divisor] = GetParam();
    set_speed(bbs_speed);
    open_pty_line();
    std::string device;
    int16_t line_control = 0, divisor_low = 0;
    UART_READER(device, line_control, divisor_low);
    EXPECT_EQ(device, "COM1:9600,N,8,1,CS,DS,CD");
    EXPECT_EQ(divisor_low, divisor);

    set_speed(B9600);  // what opening with the device text programs
    gk::restore_port_speed(line_control, divisor_low);
    EXPECT_EQ(speed(), bbs_speed);
    UART_READER(device, line_control, divisor_low);
    EXPECT_EQ(divisor_low, divisor);
}

INSTANTIATE_TEST_SUITE_P(Speeds, UartOnPty,
                         ::testing::Values(std::pair<speed_t, int16_t>{B9600, 12},
                                           std::pair<speed_t, int16_t>{B38400, 3},
                                           std::pair<speed_t, int16_t>{B115200, 1}));

// Faster than the divisor can say: start-up opens the line, reads it and
// writes the divisor back, and the line keeps the speed the host set.
class FastLine : public UartOnPty {};

TEST_P(FastLine, KeepsItsSpeedThroughStartUp) {
    auto [bbs_speed, divisor] = GetParam();
    set_speed(bbs_speed);
    ::setenv("GATKIT_COM1", ::ttyname(slave_), 1);
    gk::VAR.COM_NAME_S = "COM1";  // as several hosts write DOOR.SYS line 1, without the colon
    gk::USR.CALLER_BAUD_S = "115200";
    gk::startup::choose_port();
    gk::startup::open_serial_port();
    EXPECT_EQ(speed(), bbs_speed);
    EXPECT_EQ(gk::VAR.HIGH_SPEED, -1);
    std::string device;
    int16_t line_control = 0, divisor_low = 0;
    UART_READER(device, line_control, divisor_low);
    EXPECT_EQ(device, "COM1:9600,N,8,1,CS,DS,CD");
    EXPECT_EQ(divisor_low, divisor);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastLine,
                         ::testing::Values(std::pair<speed_t, int16_t>{B115200, 1},
                                           std::pair<speed_t, int16_t>{B230400, 1},
                                           std::pair<speed_t, int16_t>{B460800, 1},
                                           std::pair<speed_t, int16_t>{B921600, 1},
                                           std::pair<speed_t, int16_t>{B4000000, 1}));

}  // namespace
