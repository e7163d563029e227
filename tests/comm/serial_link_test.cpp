// Watching the caller's line: carrier loss on every kind of line, a carrier
// the door handles itself, the bounded wait for clear-to-send, pauses scaled
// to the caller's speed, and local mode leaving the line alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/wait.h"
#include "support/door_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SerialLink : public test::DoorTest {};

enum class Peer { pty, socket };

struct LossCase {
    const char* name;
    Peer peer;
    int16_t carrier_handled;
};

class CarrierLoss : public SerialLink, public ::testing::WithParamInterface<LossCase> {
protected:
    void TearDown() override {
        SerialLink::TearDown();
        if (peer_ >= 0) ::close(peer_);
        ::unsetenv("GATKIT_COM1");
    }

    // The door's end of a real line, as the BBS would hand it over; the test
    // keeps the other end.
    void open_real_line(Peer kind) {
        std::string name;
        if (kind == Peer::pty) {
            int slave = -1;
            ASSERT_EQ(::openpty(&peer_, &slave, nullptr, nullptr, nullptr), 0);
            name = ::ttyname(slave);
            ::close(slave);
        } else {
            int pair[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
            peer_ = pair[1];
            name = "fd:" + std::to_string(pair[0]);
        }
        ::setenv("GATKIT_COM1", name.c_str(), 1);
        gk::platform::set_caller_line(gk::platform::open_line("COM1:"));
        gk::USR.LOCAL_MODE = 0;
        gk::USR.PORT_OPEN = -1;
    }

    int peer_ = -1;
};

TEST_P(CarrierLoss, SeenWhenTheOtherEndCloses) {
    const LossCase& c = GetParam();
    open_real_line(c.peer);
    gk::USR.CARRIER_HANDLED = c.carrier_handled;
    CHECK_CARRIER();
    EXPECT_EQ(gk::USR.CARRIER_LOST, 0);

    ::close(peer_);
    peer_ = -1;
    ::poll(nullptr, 0, 10);  // the line looks at the other end every few milliseconds
    if (c.carrier_handled == 0) {
        EXPECT_EQ(test::ended_status([] { CHECK_CARRIER(); }), 1);
        EXPECT_THAT(screen_text(), HasSubstr("Carrier Lost...... Returning to Test BBS"));
    } else {
        CHECK_CARRIER();
        EXPECT_EQ(gk::USR.CARRIER_LOST, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarrierLoss,
                         ::testing::Values(LossCase{"PtyEndsTheDoor", Peer::pty, 0},
                                           LossCase{"PtyHandledByTheDoor", Peer::pty, 1},
                                           LossCase{"SocketEndsTheDoor", Peer::socket, 0},
                                           LossCase{"SocketHandledByTheDoor", Peer::socket, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hang-up or terminate signal from the BBS is a lost carrier, also in a
// local door. Run in a child process, which really ends.
struct SignalCase {
    const char* name;
    int signal;
    int16_t local_mode;
    int status;  // a local door has no carrier to have lost: an ordinary end
};

class SignalledEnd : public SerialLink, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalledEnd, EndsTheDoorLikeALostCarrier) {
    const SignalCase& c = GetParam();
    connect();
    gk::USR.LOCAL_MODE = c.local_mode;
    EXPECT_EXIT(
        {
            gk::platform::set_end_program_hook({});
            gk::platform::wait_for_event(0);  // the signals are caught from the first wait on
            ::raise(c.signal);
            CHECK_CARRIER();
            std::exit(99);
        },
        ::testing::ExitedWithCode(c.status), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalledEnd,
                         ::testing::Values(SignalCase{"HangUp", SIGHUP, 0, 1}, SignalCase{"Terminate", SIGTERM, 0, 1},
                                           SignalCase{"TerminateLocal", SIGTERM, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The door handles the loss: the line is hung up once and never written again.
TEST_F(SerialLink, HandledLossHangsUpOnce) {
    test::RecordingLine& line = connect(false);
    line.drop_carrier();
    gk::USR.CARRIER_HANDLED = 1;
    CHECK_CARRIER();
    CHECK_CARRIER();
    EXPECT_EQ(gk::USR.CARRIER_LOST, 1);
    EXPECT_THAT(line.events(), ElementsAre("DTR off", "DTR on"));
}

TEST_F(SerialLink, ClearToSendWaitIsBounded) {
    test::RecordingLine& line = connect(true);
    line.drop_clear_to_send();
    CHECK_CTS();
    EXPECT_EQ(pauses, std::vector<double>(100, 0.1));

    pauses.clear();
    line.drop_carrier();
    CHECK_CTS();
    EXPECT_TRUE(pauses.empty()) << "waited for a caller who is gone";
}

struct BaudCase {
    const char* name;
    const char* caller_baud;
    const char* port_baud;
    int16_t local_mode;
    double seconds;  // after DELAY.TIME.BAUD of 0.5
};

class DelayTimeBaud : public SerialLink, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(DelayTimeBaud, ScaledToTheCallersSpeed) {
    const BaudCase& c = GetParam();
    // Ten seconds a reading: the pause is over at once.
    gk::platform::set_clock([this] {
        int seconds = 10 * clock_readings++;
        return gk::platform::LocalTime{2026, 12, 22, 14, seconds / 60 % 60, seconds % 60, 0};
    });
    connect();
    gk::USR.LOCAL_MODE = c.local_mode;
    gk::USR.CALLER_BAUD_S = c.caller_baud;
    gk::USR.PORT_BAUD_S = c.port_baud;
    double seconds = 0.5;
    DELAY_TIME_BAUD(seconds);
    EXPECT_DOUBLE_EQ(seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayTimeBaud,
                         ::testing::Values(BaudCase{"Caller2400", "2400", "19200", 0, 8},
                                           BaudCase{"PortSpeedWithoutCallerSpeed", "0", "19200", 0, 1},
                                           BaudCase{"LocalMode", "2400", "2400", 1, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLink, DelayTimeBaudWithoutAnySpeedIsReported) {
    connect();
    gk::USR.CALLER_BAUD_S = "0";
    gk::USR.PORT_BAUD_S = "";
    double seconds = 0.5;
    EXPECT_EQ(test::ended_status([&] { DELAY_TIME_BAUD(seconds); }), 1);
    EXPECT_THAT(screen_text(), HasSubstr("Division by zero\nPlease notify SysOp"));
}

TEST_F(SerialLink, FlushBufferThrowsAwayTheCallersKeys) {
    test::RecordingLine& line = connect();
    gk::VAR.START_SECS = gk::VAR.LAST_KEY_SECS = 14 * 3600 + 5 * 60;  // the caller is not idle
    gk::USR.SECS_LEFT = 3600;
    line.feed("abc\r");
    FLUSH_BUFFER();
    EXPECT_EQ(line.waiting(), 0);
    EXPECT_EQ(gk::USR.KEY_HIT_S, "");
}

TEST_F(SerialLink, LocalModeTouchesNoPort) {
    test::RecordingLine& line = connect(true);
    gk::USR.LOCAL_MODE = 1;
    line.drop_carrier();
    line.drop_clear_to_send();
    double seconds = 0.5;
    CHECK_CARRIER();
    CHECK_CTS();
    DISCONNECT();
    DELAY_TIME_BAUD(seconds);
    EXPECT_TRUE(line.events().empty());
    EXPECT_EQ(line.clear_to_send_reads(), 0);
    EXPECT_EQ(gk::USR.CARRIER_LOST, 0);
}

}  // namespace
