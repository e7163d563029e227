// The input path: every input mode with keys from the caller's line and the
// local type-ahead, echo and editing, the chat echo, and the routines built
// on IN.PUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/program_end.h"
#include "support/recording_line.h"

namespace {

using gk::USR;
using gk::VAR;

// Resets the attributes, then sets bright cyan. As the fixture uses it for the echo colour,
// finding it in the sent bytes is how the tests tell that a key was echoed.
const std::string kCyan = "\x1b[0;1;36m";

// Reads a row of the local screen, counted from 1, without its trailing blanks. On a blank row
// find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string screen_row(int row) {
    std::string text;
    for (int col = 1; col <= gk::platform::Screen::kCols; ++col)
        text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The bytes each key's echo puts on the line: the echo colour, then the key.
std::string echoed(const std::string& keys) {
    std::string bytes;
    for (char key : keys) bytes += kCyan + key;
    return bytes;
}

// Sets up a caller on a recording line with a cleared local screen, upper-cased input and a fixed
// time. A test supplies keys through the line or through VAR.TYPE_AHEAD_S, runs a routine, then
// looks at USR, the screen and the bytes sent.
class InputPath : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        gk::platform::local_screen().reset();
        test::set_output_state();
        // Erasing one character steps back, overwrites it with a blank and steps back again.
        USR.BS_S = "\b \b";
        USR.INPUT_CASE = 1;
        VAR.REMOTE_ECHO_CODES_S = kCyan;
        VAR.LOCAL_ECHO_CODES_S = kCyan;
        line = &test::use_recording_line();
        // A clock that stands still: the time check has nothing to do after
        // its first minute, and the caller has hours left.
        gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 10, 0, 0, 0}; });
        // GETTIME must run after the clock is set: it fills USR.NOW_SECS, which the next lines
        // copy, so that no time has passed since the start or since the last key.
        GETTIME();
        VAR.START_SECS = USR.NOW_SECS;
        VAR.LAST_KEY_SECS = USR.NOW_SECS;
        USR.SECS_LEFT = 7200;
    }

    // Runs an input with the caller's keys waiting; returns what the caller
    // received.
    std::string with_caller_keys(const std::string& keys, void (*input)()) {
        line->feed(keys);
        // Drops what was sent earlier, so the result holds the output of this input alone. The
        // keys must be enough to finish the routine, such as a closing CR for IN_PUT, since no
        // others will come.
        line->take_sent();
        input();
        return line->take_sent();
    }

    test::RecordingLine* line = nullptr;
};

TEST_F(InputPath, LineIsEchoedInCyanAndComesBackUpperCased) {
    USR.OUT_TEXT_S = "Name? ";
    std::string sent = with_caller_keys("abc\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "ABC");
    // The return is echoed in colour like any other key, and the line end follows as separate
    // bytes. The echo shows the letters as typed; the upper case appears in IN_TEXT_S.
    EXPECT_NE(sent.find("Name? " + echoed("abc\r")), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 2), "\r\n");
    EXPECT_EQ(VAR.INPUT_MODE, 0);
}

TEST_F(InputPath, LineWithoutLineEndStopsAfterTheEchoedReturn) {
    std::string sent = with_caller_keys("ok\r", IN_PUT_NCR);
    EXPECT_EQ(USR.IN_TEXT_S, "OK");
    // The sent bytes must end with the colour and the CR, which leaves no room for a line feed
    // after them.
    EXPECT_EQ(sent.substr(sent.size() - kCyan.size() - 1), kCyan + "\r");
}

TEST_F(InputPath, LetterCaseIsChosenForOneInputOnly) {
    USR.INPUT_CASE = 0;
    with_caller_keys("MiXed\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "MiXed");
    USR.INPUT_CASE = -1;
    with_caller_keys("MiXed\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "mixed");
    // INPUT_CASE is not set again here. The result is upper case because the input before it,
    // which asked for lower case with -1, put the setting back.
    with_caller_keys("MiXed\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "MIXED");
}

struct KeyCase {
    const char* name;
    void (*input)();
    const char* keys;
    const char* text;       // IN.TEXT$ afterwards
    bool echo;              // the accepted key was echoed
};

class KeyInput : public InputPath, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyInput, TakesOneKey) {
    const KeyCase& c = GetParam();
    std::string sent = with_caller_keys(c.keys, c.input);
    EXPECT_EQ(USR.IN_TEXT_S, c.text);
    // The colour codes alone decide whether there was an echo; the key itself could also occur in
    // other output.
    EXPECT_EQ(sent.find(kCyan) != std::string::npos, c.echo) << sent;
}

INSTANTIATE_TEST_SUITE_P(InputPath, KeyInput,
                         ::testing::Values(KeyCase{"GetKey", GET_KEY, "x", "X", false},
                                           KeyCase{"GetKeyReturn", GET_KEY, "\r", "\r", false},
                                           KeyCase{"GetKeySkipsControls", GET_KEY, "\x01q", "Q", false},
                                           KeyCase{"GetKeyEcho", GET_KEYECHO, "y", "Y", true},
                                           KeyCase{"GetKeyEchoReturn", GET_KEYECHO, "\r", "\r", true}),
                         [](const auto& info) { return info.param.name; });

// The cases run in order on one IN_TEXT_S, so each depends on the one before: "c" makes "AB" into
// "ABc", and the backspace takes it off again. The backspace is used up and reports no key, while
// CR and 0x01 are reported but leave the text alone.
TEST_F(InputPath, KeyLoopPollsOnce) {
    USR.IN_TEXT_S = "AB";
    struct {
        const char* key;
        const char* hit;
        const char* text;
        bool echo;
    } cases[] = {{"\r", "\r", "AB", false}, {"c", "c", "ABc", true}, {"\b", "", "AB", false},
                 {"\x01", "\x01", "AB", false}, {"", "", "AB", false}};
    for (const auto& c : cases) {
        std::string sent = with_caller_keys(c.key, GET_KEYLOOP);
        EXPECT_EQ(USR.KEY_HIT_S, c.hit) << int(c.key[0]);
        EXPECT_EQ(USR.IN_TEXT_S, c.text) << int(c.key[0]);
        // For the empty key this searches for the colour alone, so it also shows that a poll
        // without a key echoes nothing.
        EXPECT_EQ(sent.find(kCyan + c.key) != std::string::npos, c.echo) << int(c.key[0]);
    }
}

// An arrow key from the caller's terminal, then a letter, through each
// single-key mode: the sequence is one key press, its escape character.
struct SequenceCase {
    const char* name;
    void (*input)();
    bool key_hit;  // the result is KEY.HIT$, else IN.TEXT$
    const char* letter;
};

class SequenceKey : public InputPath, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceKey, IsOneKeyPress) {
    const SequenceCase& c = GetParam();
    line->feed("\x1b[Ax");
    std::vector<std::string> presses;
    // Polls that give no key are allowed, as a mode may need some to swallow the rest of the
    // sequence. The limit of six ends the loop if a mode never empties the line.
    for (int poll = 0; poll < 6 && line->waiting() > 0; ++poll) {
        c.input();
        std::string key = c.key_hit ? USR.KEY_HIT_S : USR.IN_TEXT_S;
        if (!key.empty()) presses.push_back(key);
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"\x1b", c.letter}));
    // The tail of the sequence must not be sent back to the caller as if it had been typed.
    EXPECT_EQ(line->sent().find("[A"), std::string::npos) << line->sent();
}

// The modes that answer in KEY_HIT_S leave the letter as typed, while those that answer in
// IN_TEXT_S apply the letter case, hence "x" and "X".
INSTANTIATE_TEST_SUITE_P(InputPath, SequenceKey,
                         ::testing::Values(SequenceCase{"GetKey", GET_KEY, false, "X"},
                                           SequenceCase{"GetKeyEcho", GET_KEYECHO, false, "X"},
                                           SequenceCase{"GetKeyLoop", GET_KEYLOOP, true, "x"},
                                           SequenceCase{"GetInkey", GET_INKEY, true, "x"}),
                         [](const auto& info) { return info.param.name; });

// A telnet client's Enter, CR NUL, as a host's pty or serial line passes it
// on: one key, the CR. A NUL anywhere else is a key of its own.
TEST_F(InputPath, NulAfterACarriageReturnIsNoKey) {
    for (void (*input)() : {GET_INKEY, GET_KEYLOOP}) {
        // The length is given because the literal holds NULs and would otherwise be cut at the
        // first. The NUL after the CR must vanish, while the one after "a" must be returned as a
        // key.
        line->feed(std::string("\r\0a\0x\r", 6));
        std::vector<std::string> presses;
        for (int poll = 0; poll < 8 && line->waiting() > 0; ++poll) {
            input();
            if (!USR.KEY_HIT_S.empty()) presses.push_back(USR.KEY_HIT_S);
        }
        EXPECT_EQ(presses, (std::vector<std::string>{"\r", "a", std::string(1, '\0'), "x", "\r"}));
    }
}

TEST_F(InputPath, InkeyReturnsTheRawKeyOrNothing) {
    // With no key waiting the routine returns at once, with KEY_HIT_S empty and nothing sent.
    EXPECT_EQ(with_caller_keys("", GET_INKEY), "");
    EXPECT_EQ(USR.KEY_HIT_S, "");
    with_caller_keys("\x1b", GET_INKEY);
    EXPECT_EQ(USR.KEY_HIT_S, "\x1b");
    with_caller_keys("\xe9", GET_INKEY);
    EXPECT_EQ(USR.KEY_HIT_S, "\xe9");
}

TEST_F(InputPath, ControlsSequencesAndHighBytesNeverReachTheLine) {
    // Between the letters come a control byte, an arrow key, a high byte, a position report, a
    // function key, a bell and a lone escape. The escape swallows no letter, so "e" survives. The
    // literal is split before "e" because \x1be would be read as one hex escape.
    std::string sent = with_caller_keys("a\x01\x1b[Ab\xe9\x1b[12;40Rc\x1bOPd\x07\x1b" "e\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "ABCDE");
    EXPECT_NE(sent.find(echoed("abcde\r")), std::string::npos) << sent;
}

TEST_F(InputPath, BackspaceAndDeleteEraseOnBothScreens) {
    // The first backspace finds an empty line and does nothing. After "abx" the backspace removes
    // x and the DEL removes b, so "c" makes "ac". The split literal keeps "c" out of the hex
    // escape.
    std::string sent = with_caller_keys("\babx\b\x7f" "c\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "AC");
    EXPECT_NE(sent.find(echoed("abx") + "\b \b\b \b" + echoed("c")), std::string::npos) << sent;
    EXPECT_EQ(screen_row(1), "ac");
}

TEST_F(InputPath, BackspaceOnAnEmptyLineLeavesThePromptAlone) {
    USR.OUT_TEXT_S = "Name? ";
    std::string sent = with_caller_keys("\bz\r", IN_PUT);
    // The echo of "z" directly follows the prompt, so the backspace sent nothing that could have
    // eaten into it.
    EXPECT_NE(sent.find("Name? " + echoed("z\r")), std::string::npos) << sent;
    EXPECT_EQ(screen_row(1), "Name? z");
}

TEST_F(InputPath, LineStaysWithinTheTextLimit) {
    USR.LOCAL_SCREEN = 0;
    // Of the 40000 letters the first 32767 are kept and the rest dropped, and the CR after them
    // still ends the input.
    with_caller_keys(std::string(40000, 'a') + "\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S.size(), 32767u);
}

TEST_F(InputPath, LongLineContinuesOnTheNextScreenLine) {
    USR.LOCAL_MODE = 1;
    VAR.TYPE_AHEAD_S = std::string(100, 'a') + "\r";
    IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, std::string(100, 'A'));
    // The echo moves on after 78 characters, so 100 letters split into 78 and 22, while IN_TEXT_S
    // keeps them as one line.
    EXPECT_EQ(screen_row(1), std::string(78, 'a'));
    EXPECT_EQ(screen_row(2), std::string(22, 'a'));
}

TEST_F(InputPath, LocalKeysAreEchoedInBrightCyan) {
    USR.LOCAL_MODE = 1;
    VAR.TYPE_AHEAD_S = "q\r";
    IN_PUT();
    EXPECT_EQ(gk::platform::local_screen().cell(1, 1).ch, 'q');
    // 0x0B is cyan, 3, with the intensity bit, 8, on a black background.
    EXPECT_EQ(gk::platform::local_screen().cell(1, 1).attr, 0x0B);
}

TEST_F(InputPath, ExtendedKeyLeftInTheTypeAheadIsNotText) {
    USR.LOCAL_MODE = 1;
    // An extended key is a NUL followed by a second byte. Both must be dropped together, or the K
    // would end up in the text.
    VAR.TYPE_AHEAD_S = std::string("\0K", 2) + "z\r";
    IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "Z");
}

TEST_F(InputPath, LocalKeyComesBeforeTheCallers) {
    // The local line is complete with its own CR, so the input ends there and the caller's "c"
    // does not get into the text.
    VAR.TYPE_AHEAD_S = "l\r";
    with_caller_keys("c\r", IN_PUT);
    EXPECT_EQ(USR.IN_TEXT_S, "L");
}

TEST_F(InputPath, WarningIsShownAtOnceWhenNothingIsTyped) {
    VAR.MSG_PENDING = 1;
    VAR.PENDING_MSG_S = "CAUTION: Auto-Disconnect in (5) minutes!";
    std::string sent = with_caller_keys("a\r", IN_PUT);
    std::size_t warning = sent.find("CAUTION");
    ASSERT_NE(warning, std::string::npos) << sent;
    // The notice must come before the echo of the first key, although that key was already waiting
    // when the input began.
    EXPECT_LT(warning, sent.find(echoed("a")));
    EXPECT_EQ(VAR.MSG_PENDING, 0);
    EXPECT_EQ(VAR.PENDING_MSG_S, "");
}

// The notice's own output polls the SysOp's keyboard; the key being handled
// in that pass must come through all the same.
TEST_F(InputPath, KeyOfThePassThatShowsANoticeIsKept) {
    VAR.MSG_PENDING = 1;
    VAR.PENDING_MSG_S = "CAUTION";
    USR.LOCAL_MODE = 1;
    VAR.TYPE_AHEAD_S = "a\r";
    IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "A");
    EXPECT_EQ(VAR.MSG_PENDING, 0);

    USR.LOCAL_MODE = 0;
    USR.IN_TEXT_S = "3";  // a line typed before: the notice waits for the end of the poll
    VAR.MSG_PENDING = 1;
    VAR.PENDING_MSG_S = "CAUTION";
    with_caller_keys("y", GET_INKEY);
    EXPECT_EQ(USR.KEY_HIT_S, "y");
    EXPECT_EQ(VAR.MSG_PENDING, 0);
}

TEST_F(InputPath, NoticeIsRedWithABell) {
    VAR.MSG_PENDING = 1;
    VAR.PENDING_MSG_S = "Time Limit Exceeded.";
    line->take_sent();
    PRINT_MSG();
    std::string sent = line->take_sent();
    EXPECT_NE(sent.find("Time Limit Exceeded."), std::string::npos);
    EXPECT_NE(sent.find('\a'), std::string::npos);
    // The text comes straight after the codes for red on black, and the bell after the text but
    // before the line end.
    EXPECT_NE(sent.find(";31;40mTime Limit Exceeded.\a\r\n"), std::string::npos) << ::testing::PrintToString(sent);
    EXPECT_EQ(VAR.MSG_PENDING, 0);
    line->take_sent();
    // The first call cleared MSG_PENDING, so a second one sends nothing and the notice is not
    // repeated.
    PRINT_MSG();
    EXPECT_EQ(line->take_sent(), "");
}

TEST_F(InputPath, StackedCommandsAreHandedOutOneByOne) {
    // Both the semicolon and the blank separate commands. The first call reads the whole line,
    // hands out "A" and keeps the rest, already upper-cased, in STACKED_TEXT_S for the calls that
    // follow.
    line->feed("a;b c\r");
    STACKED_IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "A");
    EXPECT_EQ(VAR.STACKED_TEXT_S, "B C");
    line->take_sent();
    STACKED_IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "B");
    // A command taken from the stack is shown to the caller with a line end, as though it had been
    // typed. The last one, "C", is handed out below with nothing sent.
    EXPECT_NE(line->take_sent().find("B\r\n"), std::string::npos);
    STACKED_IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "C");
    EXPECT_EQ(line->take_sent(), "");
    line->feed("whole\r");
    STACKED_IN_PUT();
    EXPECT_EQ(USR.IN_TEXT_S, "WHOLE");
    EXPECT_EQ(VAR.STACKED_TEXT_S, "");
}

TEST_F(InputPath, EnterAndMoreWaitForAKeyAndEraseThePrompt) {
    std::string sent = with_caller_keys("x", ENTER);
    EXPECT_EQ(USR.IN_TEXT_S, "X");
    EXPECT_NE(sent.find("any key"), std::string::npos);
    std::string erase;
    // The prompt is wiped by 55 erase steps in a row.
    for (int i = 0; i < 55; ++i) erase += "\b \b";
    EXPECT_NE(sent.find(erase), std::string::npos);
    // ENTER does not echo the key it waited for, whereas MORE below does.
    EXPECT_EQ(sent.find(kCyan + "x"), std::string::npos);

    sent = with_caller_keys("e", MORE);
    EXPECT_EQ(USR.IN_TEXT_S, "E");
    EXPECT_NE(sent.find("ENTER"), std::string::npos);
    EXPECT_NE(sent.find(kCyan + "e"), std::string::npos);
    with_caller_keys("\r", MORE);
    EXPECT_EQ(USR.IN_TEXT_S, "\r");
}

TEST_F(InputPath, TuneGoesToTheCallerAsAnsiMusic) {
    USR.MUSIC_S = "t120cde";
    line->take_sent();
    MUSICG();
    std::string sent = line->take_sent();
    // The tune is upper-cased and wrapped between the music introducer and the 0x0E that ends it.
    // It must be the very first thing sent, and the output closes with an attribute reset.
    EXPECT_EQ(sent.find("\x1b[MBT120CDE\x0e"), 0u) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent.substr(sent.size() - 3), "\x1b[m");
    EXPECT_EQ(USR.MUSIC_S, "");
}

// The SysOp chat: CHECK.KEY with CHAT.ACTIVE -1 and no input mode.
class Chat : public InputPath {
protected:
    void SetUp() override {
        InputPath::SetUp();
        VAR.CHAT_ACTIVE = -1;
        VAR.INPUT_MODE = 0;
    }
    // Runs one pass of the chat for each byte, since a pass takes one key from the line.
    void caller_types(const std::string& keys) {
        line->feed(keys);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            VAR.KEY_S.clear();  // no local key in this pass of the chat loop
            CHECK_KEY();
        }
    }
};

TEST_F(Chat, KeysAreColouredBySideAndReturnStartsAMarkedLine) {
    // A key in KEY_S counts as the SysOp's and one from the line as the caller's. They show as
    // 0x0A, bright green, and 0x0F, bright white, and the marker of the new line is 0x0E, yellow.
    VAR.KEY_S = "s";
    CHECK_KEY();
    caller_types("c\r");
    auto& screen = gk::platform::local_screen();
    EXPECT_EQ(screen.cell(1, 1).ch, 's');
    EXPECT_EQ(screen.cell(1, 1).attr, 0x0A);
    EXPECT_EQ(screen.cell(1, 2).ch, 'c');
    EXPECT_EQ(screen.cell(1, 2).attr, 0x0F);
    EXPECT_EQ(screen.cell(2, 1).ch, '>');
    EXPECT_EQ(screen.cell(2, 1).attr, 0x0E);
    EXPECT_EQ(USR.IN_TEXT_S, "");
    EXPECT_NE(line->sent().find("\r\n"), std::string::npos);
}

TEST_F(Chat, WordPastColumn77MovesToANewLine) {
    // The marker and these 76 characters fill columns 1 to 77, so the "w" would land in column 78.
    // The whole word then moves down with it, and IN_TEXT_S restarts with that word. Screen and
    // IN_TEXT_S are both filled by hand and must agree.
    std::string typed = std::string(70, 'x') + " hello";
    gk::platform::local_screen().write(">" + typed);
    USR.IN_TEXT_S = typed;
    caller_types("w");
    EXPECT_EQ(screen_row(1), ">" + std::string(70, 'x'));
    EXPECT_EQ(screen_row(2), ">hellow");
    EXPECT_EQ(USR.IN_TEXT_S, "hellow");
}

// A word longer than a line is broken where the line is full: each line
// holds a piece, and no line is left empty between them.
TEST_F(Chat, WordLongerThanALineIsBrokenWithoutEmptyLines) {
    gk::platform::local_screen().write(">");
    // 162 letters without a blank give no place to break. After the marker a line has room for 76
    // up to column 77, so they split into 76, 76 and 10.
    caller_types(std::string(76 * 2 + 10, 'w'));
    EXPECT_EQ(screen_row(1), ">" + std::string(76, 'w'));
    EXPECT_EQ(screen_row(2), ">" + std::string(76, 'w'));
    EXPECT_EQ(screen_row(3), ">" + std::string(10, 'w'));
    EXPECT_EQ(USR.IN_TEXT_S, std::string(10, 'w'));
}

TEST_F(Chat, BlankPastColumn77OnlyStartsTheNewLine) {
    // The 77 characters reach column 77 without a marker. The blank that would follow is not
    // carried over, so the new line holds its marker alone.
    std::string typed = std::string(77, 'x');
    gk::platform::local_screen().write(typed);
    USR.IN_TEXT_S = typed;
    caller_types(" ");
    EXPECT_EQ(screen_row(1), typed);
    EXPECT_EQ(screen_row(2), ">");
    EXPECT_EQ(USR.IN_TEXT_S, "");
}

// Start-up's terminal questions use the input path.
class TerminalQuestions : public InputPath {
protected:
    void SetUp() override {
        // The base set-up comes first because it installs the standing clock, which the one below
        // then replaces.
        InputPath::SetUp();
        USR.PROG_NAME_S = "Door";
        USR.BBS_SOFTWARE_S = "PCBoard";
        USR.ANSI = 0;
        // Pauses of the closing screen pass at once on a clock that runs fast.
        gk::platform::set_clock([] {
            // Being static, the time keeps running from one test of this fixture to the next in
            // the same process. Each reading adds ten seconds: the first is 36010, which the
            // divisions below turn into 10:00:10.
            static double seconds = 36000;
            seconds += 10;
            int whole = static_cast<int>(seconds);
            return gk::platform::LocalTime{2026, 12, 22, whole / 3600, whole / 60 % 60, whole % 60, 0};
        });
    }
};

TEST_F(TerminalQuestions, TerminalThatAnswersThePositionRequestIsNotAsked) {
    USR.NEED_POSITIONING = 1;
    // The reply to the position request ESC[6n is queued before the request goes out. Finding it
    // is enough to set ANSI_CODES and skip the question.
    std::string sent = with_caller_keys("\x1b[24;1R", gk::startup::ask_terminal);
    EXPECT_EQ(USR.ANSI_CODES, 1);
    EXPECT_NE(sent.find("\x1b[6n"), std::string::npos);
    EXPECT_EQ(sent.find("requires you"), std::string::npos);
}

TEST_F(TerminalQuestions, LocalCallerIsAskedAndMayGoOn) {
    USR.LOCAL_MODE = 1;
    USR.ANSI = 0;
    USR.NEED_COLOR = 1;
    VAR.TYPE_AHEAD_S = "y";
    gk::startup::ask_terminal();
    EXPECT_EQ(USR.ANSI, 1);
    std::string question;
    // The rows are joined with line ends, so a phrase searched for below must stand whole within
    // one row.
    for (int row = 1; row <= 23; ++row) question += screen_row(row) + "\n";
    EXPECT_NE(question.find("Door requires you to be able to use"), std::string::npos) << question;
    EXPECT_NE(question.find("ANSI color codes and according to PCBoard"), std::string::npos);
    EXPECT_NE(question.find("Do you want to continue (y/N)"), std::string::npos);
}

TEST_F(TerminalQuestions, AnyOtherAnswerSendsTheCallerBack) {
    USR.LOCAL_MODE = 1;
    USR.ANSI = 0;
    USR.NEED_POSITIONING = 1;
    VAR.TYPE_AHEAD_S = "n";
    // Declining must end the program. ended_status catches that, so the test can go on to check
    // that ANSI_CODES stayed 0 and that the question was on the screen.
    EXPECT_NE(test::ended_status([] { gk::startup::ask_terminal(); }), test::kDidNotEnd);
    EXPECT_EQ(USR.ANSI_CODES, 0);
    std::string question;
    for (int row = 1; row <= 23; ++row) question += screen_row(row) + "\n";
    EXPECT_NE(question.find("ANSI cursor positioning codes"), std::string::npos) << question;
}

}  // namespace
