/*
 * Calls the kit's small machine services for letter case, screen attributes, file existence, the
 * clock and conference flags. They answer by changing the caller's own variables, so the
 * attribute, existence and timer results start at values that no case expects. The clock is
 * replaced for the timer test, and the existence test works on files made in a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include "base/state.h"
#include "platform/clock.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"
#include "base/cp437.h"

namespace {

class MachineServices : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }
};

TEST_F(MachineServices, CaseChangeOfAToZOnly) {
    // The signs @ [ ` { are the direct neighbours of the two letter ranges, so a bound that is off
    // by one would change them.
    std::string upper = gk::cp437("az AZ 09 !@[`{~ äéÇ£");
    std::string lower = upper;
    QUPPER(upper);
    QLOWER(lower);
    EXPECT_EQ(upper, gk::cp437("AZ AZ 09 !@[`{~ äéÇ£"));
    EXPECT_EQ(lower, gk::cp437("az az 09 !@[`{~ äéÇ£"));
    std::string empty;
    QUPPER(empty);
    EXPECT_EQ(empty, "");
}

TEST_F(MachineServices, AttributeOfForegroundAndBackground) {
    struct Case { int16_t fore, back, attr; };
    // The attribute is background * 16 + foreground: 15 on 4 is 79. Background 17 counts as 1, so
    // 7 on 17 gives 23.
    for (const Case& c : {Case{7, 0, 7}, Case{14, 1, 30}, Case{15, 4, 79}, Case{7, 17, 23}, Case{0, 7, 112}}) {
        int16_t fore = c.fore, back = c.back, attr = -1;
        QATTR(fore, back, attr);
        EXPECT_EQ(attr, c.attr) << c.fore << " on " << c.back;
    }
}

TEST_F(MachineServices, ExistenceOfFilesByDosNameAndWildcard) {
    test::TempDir dir;
    dir.write("bbs/zilcho.scr", "");
    dir.write("bbs/sub.dir/x", "");
    struct Case { std::string name; int16_t found; };
    // A zero byte ends the name, so the junk after it is ignored. Case and backslashes follow DOS,
    // and a directory such as SUB.DIR does not count as a file.
    for (const Case& c : {Case{"", 0}, Case{std::string(1, '\0'), 0}, Case{"BBS\\ZILCHO.SCR", -1},
                          Case{std::string("BBS\\ZILCHO.SCR") + '\0', -1}, Case{std::string("BBS\\ZILCHO.SCR") + '\0' + "junk", -1},
                          Case{"BBS\\ZILCHO.SCRX", 0}, Case{std::string("BBS\\ZIL*.*") + '\0', -1}, Case{"BBS\\*.SCR", -1},
                          Case{"BBS\\??????.SCR", -1}, Case{"BBS\\*.ALS", 0}, Case{"BBS\\SUB.DIR", 0},
                          Case{"NODIR\\ZILCHO.SCR", 0}}) {
        std::string name = c.name;
        int16_t found = 5;
        QEXIST(name, found);
        EXPECT_EQ(found, c.found) << '"' << c.name << '"';
    }
}

TEST_F(MachineServices, TimerGivesTheClockInWholeSeconds) {
    struct Case { int hour, minute, second, hundredth; int32_t seconds; };
    // 13:05:09 is 46800 + 300 + 9 = 47109. Hundredths are dropped, not rounded, and 86399 needs
    // the 32-bit result.
    for (const Case& c : {Case{13, 5, 9, 57, 47109}, Case{0, 0, 0, 99, 0}, Case{23, 59, 59, 99, 86399}}) {
        // The case is captured by copy, because the clock function stays set after the loop
        // variable is gone.
        gk::platform::set_clock([c] { return gk::platform::LocalTime{1991, 8, 31, c.hour, c.minute, c.second, c.hundredth}; });
        int16_t hours = -1, minutes = -1, seconds = -1;
        int32_t long_seconds = -1;
        QTIMER(hours, minutes, seconds, long_seconds);
        EXPECT_EQ(hours, c.hour);
        EXPECT_EQ(minutes, c.minute);
        EXPECT_EQ(seconds, c.second);
        EXPECT_EQ(long_seconds, c.seconds);
    }
}

TEST_F(MachineServices, ConferenceBitsToFlagsAndBack) {
    std::string bits{'\x05', '\x00', '\x00', '\x01', '\x80'};
    std::string flags(40, '?');
    GETCONF(flags, bits);
    std::string expected(40, ' ');
    // The lowest bit comes first: 0x05 sets flags 0 and 2, and 0x80 in byte 4 sets flag 4 * 8 + 7
    // = 39.
    expected[0] = expected[2] = expected[24] = expected[39] = 'X';
    EXPECT_EQ(flags, expected);

    // Starting with set bits shows that blanks clear them.
    std::string back{'\xff', '\x00', '\xff', '\x00', '\x00', '\xaa'};  // a sixth byte that is not conferences
    PUTCONF(flags, back);
    EXPECT_EQ(back, (std::string{'\x05', '\x00', '\x00', '\x01', '\x80', '\xaa'}));
}

TEST_F(MachineServices, ConferenceTextsShorterThanNeededAreNotOverrun) {
    std::string bits{'\xff', '\xff'};
    std::string flags(20, '?');
    GETCONF(flags, bits);
    // Two bytes give 16 flags; the four places beyond become blanks.
    EXPECT_EQ(flags, std::string(16, 'X') + std::string(4, ' '));

    std::string few = "X X";
    std::string field{'\xf0', '\xff'};
    PUTCONF(few, field);
    // Three flags give 0x05, and the bits without a flag are cleared.
    EXPECT_EQ(field, (std::string{'\x05', '\x00'}));
}

}  // namespace
