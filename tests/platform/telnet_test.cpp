// Telnet on a socket line: the caller's keys out of what a client sends, 255
// doubled on the way out, and the window size a client reports.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/line.h"
#include "platform/telnet.h"

namespace {

using gk::platform::TelnetInput;
using namespace std::string_literals;

// Decodes everything in one call with a new decoder, as the reference for the split runs.
std::string keys_of(std::string_view sent) {
    TelnetInput input;
    std::string keys;
    input.decode(sent, keys);
    return keys;
}

struct DecodeCase {
    const char* what;
    std::string sent;
    std::string keys;
};

// Byte 255 starts a command: 251 to 254 take one option byte, and 250 opens a subnegotiation that
// 255 240 closes. Strings holding a NUL need the s suffix, or they would end there. CR NUL and CR
// LF both come out as a bare CR, so "\r\r\n" gives two. In the last case the decoder gives up on
// an endless subnegotiation, so that later keys get through.
const DecodeCase kDecodeCases[] = {
    {"plain keys", "abc", "abc"},
    {"negotiation", "\xff\xfb\x01\xff\xfd\x03q\xff\xfc\x18\xff\xfe\x22", "q"},
    {"doubled 255", "a\xff\xffz", "a\xffz"},
    {"other commands", "\xff\xf1x\xff\xf9y", "xy"},
    {"terminal type subnegotiation", "\xff\xfa\x18\x00xterm\xff\xf0k"s, "k"},
    {"255 inside a subnegotiation", "\xff\xfa\x18\xff\xff\xff\xf0k", "k"},
    {"CR NUL", "a\r\0b"s, "a\rb"},
    {"CR LF", "a\r\nb", "a\rb"},
    {"CR alone", "a\rb", "a\rb"},
    {"LF alone", "a\nb", "a\nb"},
    {"CR CR LF", "\r\r\n", "\r\r"},
    {"NUL without CR", "a\0b"s, "a\0b"s},
    {"subnegotiation cut by a command", "\xff\xfa\x18xy\xff\xfb\x01z", "z"},
    {"subnegotiation that never ends", "\xff\xfa\x18" + std::string(1024, 'x') + "keys", "keys"},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, KeepsOnlyTheCallersKeysWhereverTheBytesAreSplit) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(keys_of(c.sent), c.keys);
    // Cuts run from 1 to size - 1, so both pieces hold something. The decoder must remember a
    // half-read command, or a CR whose partner is still to come.
    for (std::size_t cut = 1; cut < c.sent.size(); ++cut) {
        TelnetInput input;
        // Shared by both calls: decode appends to it.
        std::string keys;
        input.decode(std::string_view(c.sent).substr(0, cut), keys);
        input.decode(std::string_view(c.sent).substr(cut), keys);
        EXPECT_EQ(keys, c.keys) << "split after " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Telnet, Decode, ::testing::ValuesIn(kDecodeCases), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores. Two descriptions that differ only
    // in punctuation would collide.
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(Telnet, WindowSizeIsKept) {
    TelnetInput input;
    std::string keys;
    // Zero stands for no size reported yet.
    EXPECT_EQ(input.columns(), 0);
    // Width and height come as two bytes each, high byte first: 0x00 0x50 is 80 and 0x00 0x18 is
    // 24.
    input.decode("\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s, keys);
    EXPECT_EQ(input.columns(), 80);
    EXPECT_EQ(input.rows(), 24);
    input.decode("\xff\xfa\x1f\x01\x2c\x00\xff\xff\xff\xf0"s, keys);  // 300 by 255: a 255 doubled inside
    EXPECT_EQ(input.columns(), 300);
    EXPECT_EQ(input.rows(), 255);
    EXPECT_EQ(keys, "");
}

TEST(Telnet, OutputDoubles255) {
    // The literals are split after \xff because b is a hex digit and would join the escape.
    EXPECT_EQ(gk::platform::telnet_output("a\xff" "b\xff\xff"), "a\xff\xff" "b\xff\xff\xff\xff");
    EXPECT_EQ(gk::platform::telnet_output("\x1b[0m\r\n"), "\x1b[0m\r\n");
}

// The same over an inherited socket, as the line a host hands over.
TEST(Telnet, SocketLineSpeaksIt) {
    // The test plays the client on pair[0]; the line gets pair[1] by number through the
    // environment.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::setenv("GATKIT_COM1", ("fd:" + std::to_string(pair[1])).c_str(), 1);
    {
        auto line = gk::platform::open_line("COM1:");
        line->write("\xdb\xff\xdb");
        line->flush();
        // Larger than the four bytes expected, so surplus output would show in the count.
        char got[8];
        ASSERT_EQ(::read(pair[0], got, sizeof got), 4);
        EXPECT_EQ(std::string(got, 4), "\xdb\xff\xff\xdb");

        // Option 1 is requested, then a window of 0x84 by 0x2B, 132 by 43, is reported before the
        // keys.
        const std::string sent = "\xff\xfd\x01\xff\xfa\x1f\x00\x84\x00\x2b\xff\xf0y\r\n"s;
        ASSERT_EQ(::write(pair[0], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        ::poll(nullptr, 0, 20);
        // Counts decoded keys, not raw bytes: y and CR, with the LF after CR dropped.
        EXPECT_EQ(line->waiting(), 2);
        EXPECT_EQ(line->read_byte(), 'y');
        EXPECT_EQ(line->read_byte(), '\r');
        EXPECT_EQ(line->read_byte(), -1);
        EXPECT_EQ(line->window_size(), (gk::platform::WindowSize{132, 43}));
    }
    ::unsetenv("GATKIT_COM1");
    ::close(pair[0]);
}

}  // namespace
