// A UTF-8 caller's line: code page 437 out as UTF-8, UTF-8 in as code page
// 437, over pipes standing for the caller's terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "base/cp437.h"
#include "platform/line.h"
#include "platform/line_filters.h"

namespace {

class Utf8Line : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(to_door), 0);
        ::setenv("GATKIT_COM1", ("fd:" + std::to_string(to_door[0])).c_str(), 1);
    }
    void TearDown() override {
        for (int fd : to_door) ::close(fd);
        ::unsetenv("GATKIT_COM1");
    }

    // What the caller's terminal sends, as the door reads it.
    std::string read_as_door(const std::string& sent) {
        auto line = gk::platform::utf8_line(gk::platform::open_line("COM1:"));
        std::string got;
        for (char byte : sent) {  // one byte at a time: sequences split anywhere
            EXPECT_EQ(::write(to_door[1], &byte, 1), 1);
            ::poll(nullptr, 0, 1);
            for (int b; (b = line->read_byte()) >= 0;) got += static_cast<char>(b);
        }
        return got;
    }

    int to_door[2] = {-1, -1};
};

TEST_F(Utf8Line, CallersUtf8BecomesCodePage437) {
    struct Case { const char* what; std::string sent; std::string read; };
    for (const Case& c : {Case{"plain and escape sequences", "ab\x1b[A\r", "ab\x1b[A\r"},
                          Case{"letters and boxes", "é░╔═╗ÿ", gk::cp437("é░╔═╗ÿ")},
                          Case{"no form in code page 437", "a€b😀c", "a?b?c"},
                          Case{"glyphs of control bytes are not controls", "☺⌂", "??"},
                          Case{"a stray continuation byte", "a\x80" "b", "a?b"},
                          Case{"a sequence cut short", "a\xc3" "b\xe2\x82" "c", "a?b?c"},
                          Case{"not UTF-8 at all", "\xff\xfe", "??"}}) {
        EXPECT_EQ(read_as_door(c.sent), c.read) << c.what;
    }
}

TEST(Utf8Output, CodePage437GoesOutAsUtf8AndEscapesUnchanged) {
    int pair[2];
    ASSERT_EQ(::pipe(pair), 0);
    ::setenv("GATKIT_COM1", "stdio", 1);
    // The door's own output as the line's output: fd 1 for this test only.
    int saved_out = ::dup(1);
    ::dup2(pair[1], 1);
    {
        auto line = gk::platform::utf8_line(gk::platform::open_line("COM1:"));
        line->write("\x1b[0;1;33;40m" + gk::cp437("╔══╗ Café ▓") + "\r\n");
        line->flush();
    }
    ::dup2(saved_out, 1);
    ::close(saved_out);
    ::close(pair[1]);
    char got[256];
    ssize_t n = ::read(pair[0], got, sizeof got);
    ::close(pair[0]);
    ::unsetenv("GATKIT_COM1");
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "\x1b[0;1;33;40m╔══╗ Café ▓\r\n");
}

}  // namespace
