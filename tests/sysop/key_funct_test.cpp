// The SysOp's key table: what each key changes, what it shows, and which
// keys are refused when.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_socket.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/wait.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/pty.h"
#include "support/recording_line.h"
#include "support/temp_dir.h"

namespace {

using gk::USR;
using gk::VAR;

// An extended key is a null followed by its scan code. The braces build it character by character,
// as a string made from a literal would stop at the null.
std::string key(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
constexpr int kAltH = 35, kAltX = 45, kAltN = 49, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68, kUp = 72, kDown = 80, kLeft = 75;

// Each row gives 80 characters and a line end, the stride of 81 that row_text() counts on.
std::string screen_text() {
    std::string text;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
        text += '\n';
    }
    return text;
}

std::string row_text(int row) {
    // Row 25 starts at 24 * 81 = 1944. For a blank row find_last_not_of() returns npos, and npos +
    // 1 wraps to 0, which leaves an empty string.
    std::string text = screen_text().substr(static_cast<std::size_t>(row - 1) * 81, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Gives each test a reset kit, a recording line, a clock at 14:05 and an hour left. The effect of
// a key is then read from three places: the shared USR and VAR fields, the local screen, and what
// the line recorded for the caller.
class KeyFunct : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        // Ownership has moved to the platform, so this pointer only borrows the line.
        line = &test::use_recording_line();
        USR.PORT_OPEN = -1;
        USR.ANSI = 0;
        USR.SYSOP_FIRST_S = "Sam";
        USR.PROG_NAME_S = "Test Door";
        USR.BBS_NAME_S = "Test BBS";
        VAR.STATUS_CODES_S = "\x1b[0;30;47m";
        VAR.STATUS_ALERT_CODES_S = "\x1b[0;1;33;41m";
        VAR.STATUS_BLINK_CODES_S = "\x1b[0;5;30;47m";
        VAR.SYSOP_NEXT_S = " ";
        VAR.STATUS_MODE = 2;
        VAR.GRAPHICS_LETTER_S = "N";
        // The field is read at each call, so a test changes the answer by assigning free_memory.
        gk::platform::set_free_memory_report([this] { return free_memory; });
        // Replaces the real shell. Copying the transcript at this moment lets a test tell what the
        // caller was sent before the shell from what came after it.
        gk::platform::set_shell_hook([this] {
            ++shells;
            sent_before_shell = line->sent();
        });
        // The clock stands still unless a test lets it run a second with every
        // reading (so that the door's pauses pass at once).
        gk::platform::set_clock([this] {
            // Seconds since midnight: 14:05 is 14 * 3600 + 5 * 60 = 50700, and readings of 60 make
            // it 14:06. The hour wraps at 24 but the date stays the same.
            const int at = hour * 3600 + minute * 60 + (running ? readings++ : readings);
            return gk::platform::LocalTime{2026, 12, 22, at / 3600 % 24, at / 60 % 60, at % 60, 0};
        });
        GETTIME();
        // Both times are taken from the reading just made, so no time has passed yet since the
        // start or the last key.
        VAR.START_SECS = USR.NOW_SECS;
        VAR.LAST_KEY_SECS = USR.NOW_SECS;
        VAR.LAST_MINUTE_S.clear();
        USR.SECS_LEFT = 3600;
        TIME_R();
    }
    void TearDown() override { test::reset_kit_state(); }

    // Passes one extended key through KEY_FUNCT() and returns what it left in VAR.KEY_S: empty
    // when the key was acted on, the key itself when it was refused.
    std::string press(int scan) {
        VAR.KEY_S = key(scan);
        KEY_FUNCT();
        return VAR.KEY_S;
    }

    test::RecordingLine* line = nullptr;
    double free_memory = 655360;
    int shells = 0;
    std::string sent_before_shell;
    int hour = 14, minute = 5, readings = 0;
    bool running = false;
};

TEST_F(KeyFunct, KeysOutsideTheTableComeBackUnchanged) {
    // The last case begins with the two characters of Alt-H but has a third, so a match on the
    // beginning alone would wrongly accept it. The lone null is an extended key without its scan
    // code.
    for (const std::string& typed : {std::string("a"), std::string("\r"), key(kLeft), std::string(1, '\0'),
                                     std::string{'\0', 35, 'x'}}) {
        VAR.KEY_S = typed;
        KEY_FUNCT();
        EXPECT_EQ(VAR.KEY_S, typed);
    }
    EXPECT_EQ(line->sent(), "");
}

TEST_F(KeyFunct, SysOpNextLetterIsSetReplacedAndWithdrawn) {
    struct Case { std::vector<int> keys; const char* next; };
    // The same letter twice goes back to a blank, and another letter takes its place. The last
    // case shows that N can still be set after X was withdrawn.
    for (const Case& c : {Case{{kAltN}, "N"}, Case{{kAltN, kAltN}, " "}, Case{{kAltN, kAltX}, "X"},
                          Case{{kAltX, kAltX, kAltN}, "N"}}) {
        VAR.SYSOP_NEXT_S = " ";
        for (int scan : c.keys) EXPECT_EQ(press(scan), "");
        EXPECT_EQ(VAR.SYSOP_NEXT_S, c.next);
        // Checks the status line as well as the field, since the field could be right while the
        // screen still shows the old letter.
        EXPECT_EQ(static_cast<char>(gk::platform::local_screen().cell(24, 73).ch), c.next[0]);
    }
}

TEST_F(KeyFunct, FlagKeysToggleAndShowTheirLetters) {
    press(kF3);
    press(kF4);
    press(kF7);
    EXPECT_EQ(USR.MUSIC_ON, 1);
    EXPECT_EQ(USR.PAGE_BELL, 1);
    EXPECT_EQ(USR.CALLER_ALARM, 1);
    // The brackets are part of the search, so no further letter can stand between them. Switching
    // F4 off below takes away just the B, which ties that letter to PAGE_BELL.
    EXPECT_NE(row_text(25).find(" (ABM)"), std::string::npos) << row_text(25);
    press(kF4);
    EXPECT_EQ(USR.PAGE_BELL, 0);
    EXPECT_NE(row_text(25).find(" (AM)"), std::string::npos) << row_text(25);
}

TEST_F(KeyFunct, GraphicsKeyChangesTheEchoAndTheLetter) {
    press(kF6);
    EXPECT_EQ(USR.ANSI, 1);
    EXPECT_EQ(VAR.GRAPHICS_LETTER_S, "G");
    EXPECT_EQ(VAR.REMOTE_ECHO_CODES_S, "\x1b[0;1;36m");
    EXPECT_EQ(row_text(25).substr(0, 2), "G ");
    // With ANSI_CODES set, the next F6 goes from G to A, and the echo colour that G had brought is
    // emptied.
    USR.ANSI_CODES = 1;
    press(kF6);
    EXPECT_EQ(VAR.GRAPHICS_LETTER_S, "A");
    EXPECT_EQ(VAR.REMOTE_ECHO_CODES_S, "");
    // Only the letter after both presses is checked, not the one between them.
    USR.ANSI_CODES = 0;
    press(kF6);
    press(kF6);
    EXPECT_EQ(VAR.GRAPHICS_LETTER_S, "N");
}

// The SysOp's Up and Down: five minutes, one when fewer than ten are left,
// never below one minute nor above a day.
TEST_F(KeyFunct, TimeUpAndDownKeepTheirLimits) {
    struct Case { double secs_left; int scan; int16_t minutes_after; int16_t credit; };
    // Exactly ten minutes still loses five, while eight loses one. The credit records the whole
    // step even where a limit cuts it: Down at one minute leaves 1 but credits -1, and Up at 23:58
    // stops at 1440 but credits 5.
    for (const Case& c : {Case{8 * 60, kDown, 7, -1}, Case{12 * 60, kDown, 7, -5}, Case{60, kDown, 1, -1},
                          Case{10 * 60, kDown, 5, -5}, Case{30 * 60, kUp, 35, 5},
                          Case{23 * 3600 + 58 * 60, kUp, 1440, 5}}) {
        USR.SECS_LEFT = c.secs_left;
        USR.TIME_CREDITS = 0;
        UPDATE_TIME();
        EXPECT_EQ(press(c.scan), "");
        EXPECT_EQ(USR.REMAINING_MINS, c.minutes_after) << c.secs_left;
        EXPECT_EQ(USR.TIME_CREDITS, c.credit) << c.secs_left;
        // The minutes stand right-aligned in columns 69 to 72, so 7 is expected as three blanks
        // and a 7.
        EXPECT_EQ(row_text(25).substr(68, 4), std::string(4 - std::to_string(c.minutes_after).size(), ' ') +
                                                  std::to_string(c.minutes_after));
    }
    // Still the value from the last case: 86280 + 300 = 86580 is cut to 86400. The minutes alone
    // would not show a few seconds too many.
    EXPECT_EQ(USR.SECS_LEFT, 86400) << "exactly a day";
}

TEST_F(KeyFunct, UpCountsFinishedChatsAgainstTheDay) {
    VAR.CHAT_TOTAL_SECS = 600;
    // This is 85740, one minute short of the day once the 600 seconds of chat are counted. Up can
    // therefore add only 60 of its 300 seconds.
    USR.SECS_LEFT = 86400 - 600 - 60;
    press(kUp);
    EXPECT_EQ(USR.SECS_LEFT, 86400 - 600);
}

// A chat that is running gives its time back too: both limits count it.
// With 10 minutes left and 9 minutes of chat, Down takes five and then one.
TEST_F(KeyFunct, TimeKeysCountTheRunningChat) {
    struct Case { double secs_left; std::vector<int> keys; std::vector<int16_t> minutes_after; };
    for (const Case& c : {Case{600, {kDown, kDown}, {5, 4}}, Case{90, {kDown}, {1}},
                          Case{86400 - 120, {kUp}, {1440}}}) {
        // Set back for each case, so that the chat starts at 14:05, the door's start, and is 540
        // seconds old when the clock is moved to 14:14.
        minute = 5;
        UPDATE_TIME();
        VAR.CHAT_ACTIVE = -1;
        VAR.CHAT_START_SECS = VAR.START_SECS;
        minute = 14;
        // Nine minutes have gone since the start, but the chat gives the same nine back. 600 thus
        // still means ten minutes left, and the two Down keys lead to 5 and then 4.
        USR.SECS_LEFT = c.secs_left;
        UPDATE_TIME();
        ASSERT_EQ(VAR.CHAT_SECS, 9 * 60);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            press(c.keys[i]);
            EXPECT_EQ(USR.REMAINING_MINS, c.minutes_after[i]) << c.secs_left << " key " << i;
        }
        EXPECT_LE(VAR.REMAINING_SECS, 86400) << c.secs_left;
        EXPECT_GE(VAR.REMAINING_SECS, 60) << c.secs_left;
        // Cleared by hand, so that the next case does not begin with a chat already running.
        VAR.CHAT_ACTIVE = 0;
        VAR.CHAT_SECS = 0;
    }
}

// On a clock that moves a second with every reading, a time left at the edge
// of a minute: the minutes shown after the key are those the key left, not
// one less.
TEST_F(KeyFunct, TimeKeysAtTheEdgeOfAMinuteShowWhatTheyLeft) {
    struct Case { double left_at_key; int scan; int16_t minutes_after; };
    running = true;
    // Each time left is a whole number of minutes. Eight minutes less one is 420 seconds; a single
    // second lost to a later reading would make it 419, which is only 6 whole minutes.
    for (const Case& c : {Case{8 * 60, kDown, 7}, Case{12 * 60, kDown, 7}, Case{60, kDown, 1},
                          Case{23 * 3600 + 58 * 60, kUp, 1440}}) {
        // The next reading is `readings` seconds after the door's start.
        USR.SECS_LEFT = c.left_at_key + readings;
        press(c.scan);
        EXPECT_EQ(USR.REMAINING_MINS, c.minutes_after) << c.left_at_key;
        EXPECT_EQ(row_text(25).substr(68, 4), std::string(4 - std::to_string(c.minutes_after).size(), ' ') +
                                                  std::to_string(c.minutes_after))
            << c.left_at_key;
    }
}

TEST_F(KeyFunct, ShellWithTooLittleMemoryOnlyTellsTheSysOp) {
    free_memory = 29999;
    line->take_sent();
    EXPECT_EQ(press(kF5), "");
    EXPECT_EQ(shells, 0);
    // sent() returns the whole transcript whatever take_sent() has taken, so this covers the setup
    // as well.
    EXPECT_EQ(line->sent(), "");
    // The figure in the message is the one from the fixture's memory report.
    EXPECT_EQ(row_text(25).substr(9), "Insufficient memory (29999 bytes) available for exit to DOS!");
}

// Every descriptor up to a low limit taken, so that opening one more fails
// as on a system out of them.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        rlimit low = old_;
        // The limit is one above the highest number allowed: with 20 in use it becomes 28, and
        // descriptors can run up to 27. Staying close to those in use keeps the loop below short.
        low.rlim_cur = static_cast<rlim_t>(highest + 8);
        ::setrlimit(RLIMIT_NOFILE, &low);
        // open() gives the lowest free number, so the loop also fills gaps among the descriptors
        // in use before it fails at the limit.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(fd);
    }
    ~NoDescriptorsLeft() {
        for (int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &old_);
    }
    // A copy would close the same descriptors a second time.
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit old_{};
    std::vector<int> taken_;
};

// F5 where no shell can be had: the SysOp is told on status line 25, the
// caller is told nothing, and no shell runs. Without a terminal of the
// door's own the key cannot have come from one; from a console attached on
// the socket, the shell needs a pseudo-terminal.
TEST_F(KeyFunct, ShellThatCannotBeHadOnlyTellsTheSysOp) {
    // Removes the fixture's counting hook, so that F5 meets the platform's own way to a shell.
    gk::platform::set_shell_hook({});
    line->take_sent();
    EXPECT_EQ(press(kF5), "");
    EXPECT_EQ(line->sent(), "");
    EXPECT_EQ(row_text(25).find("No shell: "), row_text(25).find_first_not_of(' ')) << row_text(25);

    test::TempDir dir;
    ::setenv("GATKIT_CONSOLE_DIR", dir.path().c_str(), 1);
    // The directory variable has to be set before this call, because the test connects to a socket
    // below its own directory. An empty result means the offer succeeded.
    ASSERT_EQ(gk::platform::offer_console_socket("1", "TEST", [] { return std::string("1\tTEST"); }), "");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies one byte less than the field holds into a zeroed address, so the path stays
    // terminated.
    std::strncpy(address.sun_path, (dir.path() / "node1-TEST.sock").c_str(), sizeof address.sun_path - 1);
    const int console = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(console, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // One write carries both the letter that attaches the console and the two bytes of F5.
    const std::string attach_and_f5 = "A" + key(kF5);
    ASSERT_EQ(::write(console, attach_and_f5.data(), attach_and_f5.size()), ssize_t(attach_and_f5.size()));
    std::string typed;
    // The connection and its bytes may need more than one poll before a key comes out, so the loop
    // tries up to 50 times.
    for (int tries = 0; tries < 50 && typed.empty(); ++tries) {
        gk::platform::wait_for_local_key(0.1);
        typed = gk::platform::poll_local_key();
    }
    ASSERT_EQ(typed, key(kF5));
    // Makes sure that the refusal below concerns an attached console, not the case without a
    // terminal tried above.
    ASSERT_TRUE(gk::platform::last_key_from_attached_console());
    {
        // Taken only now, when the console is connected, and given back at the end of this block,
        // so that the checks and the cleanup have descriptors again.
        NoDescriptorsLeft none;
        VAR.KEY_S = typed;
        KEY_FUNCT();
    }
    EXPECT_EQ(VAR.KEY_S, "");
    EXPECT_EQ(line->sent(), "");
    // The words in brackets are the system's text for EMFILE, the error for reaching the
    // descriptor limit.
    EXPECT_NE(row_text(25).find("No shell: no pseudo-terminal (Too many open files)"), std::string::npos)
        << row_text(25);
    ::close(console);
    // Done while the directory still exists; dir is removed only when the test returns.
    gk::platform::withdraw_console_socket();
    ::unsetenv("GATKIT_CONSOLE_DIR");
}

TEST_F(KeyFunct, ShellTellsTheCallerBeforeAndAfter) {
    line->take_sent();
    EXPECT_EQ(press(kF5), "");
    ASSERT_EQ(shells, 1);
    EXPECT_NE(sent_before_shell.find("Sam"), std::string::npos);
    EXPECT_NE(sent_before_shell.find(" has exited to DOS . . "), std::string::npos);
    EXPECT_NE(sent_before_shell.find("Please wait . .\r\n"), std::string::npos);
    EXPECT_EQ(sent_before_shell.find("GateKit Shell"), std::string::npos) << "the SysOp's alone";
    // The hook's copy is the beginning of the same transcript, so skipping its length leaves what
    // was sent after the shell.
    const std::string after = line->sent().substr(sent_before_shell.size());
    EXPECT_NE(after.find(" has returned from DOS\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find(" door program has been resumed . . .\r\n"), std::string::npos) << after;
    EXPECT_NE(row_text(3).find("door program has been resumed"), std::string::npos) << screen_text();
    EXPECT_EQ(row_text(25).substr(0, 2), "N ") << "status lines back";
    // Rows 24 and 25 belong to the status lines, so the window for the door's text must end at 23
    // again.
    EXPECT_EQ(VAR.WINDOW_BOTTOM, 23);
}

TEST_F(KeyFunct, ShellAndReturnAreRefusedWhileTheConsoleIsBusy) {
    VAR.CONSOLE_BUSY = 1;
    EXPECT_EQ(press(kF5), key(kF5));
    EXPECT_EQ(press(kF8), key(kF8));
    EXPECT_EQ(shells, 0);
    VAR.CONSOLE_BUSY = 0;
}

TEST_F(KeyFunct, ReturnToTheBbsTellsTheCallerAndEndsTheDoor) {
    running = true;
    line->take_sent();
    int status = -1;
    // The end of the door arrives as an exception, which lets the test go on and look at the
    // status. If none comes, status stays at -1 and the check fails.
    try {
        press(kF8);
    } catch (const test::DoorEnded& ended) {
        status = ended.status;
    }
    const std::string sent = test::without_sequences(line->sent());
    EXPECT_NE(sent.find("Sam has requested that you return to Test BBS . . ."), std::string::npos) << sent;
    EXPECT_EQ(status, 0) << "a normal end for the BBS";
    EXPECT_EQ(VAR.ABNORMAL_END, 0);
}

TEST_F(KeyFunct, LocalDisplayGoesOffAndComesBack) {
    // Puts text on the screen first, so that the blank rows after F9 show it was cleared.
    USR.OUT_TEXT_S = "before";
    OUT_PUT();
    EXPECT_EQ(press(kF9), "");
    EXPECT_EQ(USR.LOCAL_SCREEN, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), "") << row;
    USR.OUT_TEXT_S = "while off";
    OUT_PUT();
    // Moves the held clock on to 14:06, so that TIME_R() meets a new minute while the display is
    // off and must still draw nothing.
    readings += 60;
    TIME_R();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), "") << row;
    VAR.INPUT_MODE = 1;
    EXPECT_EQ(press(kF9), "");
    EXPECT_EQ(USR.LOCAL_SCREEN, 1);
    EXPECT_EQ(row_text(1), "(Screen Display On)");
    EXPECT_EQ(row_text(25).substr(0, 2), "N ");
    EXPECT_EQ(VAR.CURSOR_ON, 1);
}

TEST_F(KeyFunct, LocalDisplayStaysWhenForcedOrChatting) {
    USR.FORCE_LOCAL_SCREEN = 1;
    EXPECT_EQ(press(kF9), key(kF9));
    USR.FORCE_LOCAL_SCREEN = 0;
    VAR.CHAT_ACTIVE = -1;
    EXPECT_EQ(press(kF9), key(kF9));
    EXPECT_EQ(USR.LOCAL_SCREEN, 1);
}

TEST_F(KeyFunct, ChatIsRefusedUnlessACallerWaitsForInput) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case { const char* when; void (*set)(); };
    for (const Case& c : {Case{"the door is writing", [] { VAR.INPUT_MODE = 0; }},
                          Case{"local mode", [] { USR.LOCAL_MODE = 1; }},
                          Case{"display off", [] { USR.LOCAL_SCREEN = 0; }},
                          Case{"chatting", [] { VAR.CHAT_ACTIVE = -1; }}}) {
        // Each case starts with all four conditions met and then breaks one, so a refusal can be
        // put down to that one.
        VAR.INPUT_MODE = 1;
        USR.LOCAL_MODE = 0;
        USR.LOCAL_SCREEN = 1;
        VAR.CHAT_ACTIVE = 0;
        c.set();
        line->take_sent();
        EXPECT_EQ(press(kF10), key(kF10)) << c.when;
        EXPECT_EQ(line->sent(), "") << c.when;
    }
}

// The chat runs on keys from the type-ahead until Esc; the clock jumps past
// midnight once the SysOp's last key is taken.
TEST_F(KeyFunct, ChatGivesItsLengthBackAsTime) {
    // Moves the start to 23:55 and repeats the fixture's clock steps, so that the chat can cross
    // midnight.
    hour = 23;
    minute = 55;
    readings = 0;
    GETTIME();
    VAR.START_SECS = USR.NOW_SECS;
    VAR.LAST_KEY_SECS = USR.NOW_SECS;
    VAR.LAST_MINUTE_S.clear();
    TIME_R();
    VAR.INPUT_MODE = 1;
    USR.IN_TEXT_S = "typed before";
    // The SysOp's side of the chat: h, i, and the Esc that ends it.
    VAR.TYPE_AHEAD_S = "hi" + USR.ESC_S;
    int after_esc = 0;
    // The time depends on the type-ahead: 23:55 while a key is left in it, 00:10 on the next day
    // once Esc is taken. From then on each reading adds a second, so pauses can run out.
    gk::platform::set_clock([&] {
        if (!VAR.TYPE_AHEAD_S.empty()) return gk::platform::LocalTime{2026, 12, 22, 23, 55, 0, 0};
        return gk::platform::LocalTime{2026, 12, 23, 0, 10, after_esc++, 0};
    });
    line->take_sent();
    EXPECT_EQ(press(kF10), "");
    const std::string sent = line->sent();
    EXPECT_NE(sent.find("\aSysOp CHAT active at 23:55.") , std::string::npos) << sent;
    EXPECT_NE(sent.find("> Hello, this is Sam.  "), std::string::npos) << sent;
    EXPECT_NE(sent.find("SysOp CHAT ended at 00:10."), std::string::npos) << sent;
    EXPECT_NE(sent.find(" door program has been resumed . . ."), std::string::npos) << sent;
    EXPECT_NE(screen_text().find("> Hello, this is Sam.  hi"), std::string::npos) << screen_text();
    // From 23:55 to 00:10 is 900 seconds. Subtracting the times of day without regard to midnight
    // would give a negative length.
    EXPECT_EQ(VAR.CHAT_TOTAL_SECS, 15 * 60);
    EXPECT_EQ(VAR.CHAT_SECS, 0);
    EXPECT_EQ(VAR.CHAT_ACTIVE, 0);
    EXPECT_EQ(VAR.INPUT_MODE, 1);
    EXPECT_EQ(USR.IN_TEXT_S, "");
}

}  // namespace
