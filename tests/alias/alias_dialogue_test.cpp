// The alias dialogue, answered by a caller on the line of port 1: what is
// asked and refused, the alias that results and what the register holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "base/state.h"
#include "platform/clock.h"
#include "support/count_of.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"
#include "support/temp_dir.h"

namespace {

using gk::USR;
using gk::VAR;

const std::string kNotAllowed = "That alias is not allowed.  Please choose another.";
const std::string kInUse = "I'm sorry JOHN, but that alias is already in use.";
const std::string kQuestion = "do you wish to use an alias";
const std::string kFirstPrompt = "Enter the FIRST name of your alias? ";
const std::string kLastPrompt = "Enter the LAST name of your alias? ";
const std::string kRecorded = "Your alias has been recorded.  Have fun!";
const std::string kEmptyLine = "\x1b[0;1;33;40m\r\n";

using test::count_of;

// A dialogue that waits for an answer the case does not give would wait for
// ever: it fails the test program instead.
void answer_missing(int) {
    const char message[] = "the dialogue waited for an answer the case does not give\n";
    // Only calls allowed inside a signal handler are used here; minus 1 leaves out the closing
    // null.
    ssize_t ignored = ::write(2, message, sizeof message - 1);
    (void)ignored;
    ::_exit(1);
}

// SetUp builds the caller's state and a still clock, run() plays the answers and hands back the
// text sent, and TearDown resets the state the tests share.
class AliasDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_kit_state();
        test::set_output_state();
        USR.BS_S = "\b";
        USR.INPUT_CASE = 1;
        USR.FIRST_NAME_S = "JOHN";
        USR.LAST_NAME_S = "DOE";
        VAR.ALIAS_FILE_S = "ZILCHO.ALS";
        line = &test::use_recording_line();
        // The clock stands still, so time spent in a test never brings a new minute, with its
        // warnings and inactivity bells, into the text received.
        gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 10, 0, 0, 0}; });
        GETTIME();
        VAR.START_SECS = USR.NOW_SECS;
        VAR.LAST_KEY_SECS = USR.NOW_SECS;
        // With elapsed and idle time at 0, 7200 seconds stay well above the 361 below which
        // CHK.TIME queues a warning.
        USR.SECS_LEFT = 7200;
        // The handler goes in before the alarm is set: by default SIGALRM would end the program
        // without the message.
        std::signal(SIGALRM, answer_missing);
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        test::reset_kit_state();
    }

    // Runs the dialogue with the caller's answers (each ended by a carriage
    // return) and returns what the caller received.
    std::string run(const std::string& answers) {
        // All answers wait on the line before the dialogue starts, so it runs through in one call;
        // with one answer too few it waits until the alarm ends the program.
        line->feed(answers);
        ALIAS();
        EXPECT_EQ(line->waiting(), 0) << "answers left over: the dialogue asked less than the case gives";
        // Taking the text also empties the record: a second run() in one test sees only its own.
        return line->take_sent();
    }

    test::TempDir dir;
    test::RecordingLine* line = nullptr;
};

struct DialogueCase {
    const char* name;
    std::string register_before;
    std::string answers;
    // An alias typed on one line stays in capitals here, while the register gets it as Big,Joe;
    // one typed at two prompts is Joe Smith in both.
    std::string alias;           // ALIAS$ afterwards
    std::string appended;        // the register's new line, without its line end
    // How often each text must be sent: a prompt repeated after a refusal counts again, which
    // shows where the dialogue went back to.
    int questions, first_prompts, last_prompts, refusals, in_use;
};

class Dialogue : public AliasDialogue, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(Dialogue, AsksRefusesAndRecords) {
    const DialogueCase& c = GetParam();
    dir.write("ZILCHO.ALS", c.register_before);
    // A recorded alias ends with the any-key prompt: a blank answers it.
    std::string sent = run(c.answers + (c.appended.empty() ? "" : " "));
    EXPECT_EQ(USR.ALIAS_S, c.alias);
    std::string after = dir.read("ZILCHO.ALS");
    EXPECT_EQ(after, c.register_before + (c.appended.empty() ? "" : c.appended + "\r\n"));
    EXPECT_EQ(count_of(sent, kQuestion), c.questions) << sent;
    EXPECT_EQ(count_of(sent, kFirstPrompt), c.first_prompts) << sent;
    EXPECT_EQ(count_of(sent, kLastPrompt), c.last_prompts) << sent;
    EXPECT_EQ(count_of(sent, kNotAllowed), c.refusals) << sent;
    EXPECT_EQ(count_of(sent, kInUse), c.in_use) << sent;
    EXPECT_EQ(count_of(sent, kRecorded), c.appended.empty() ? 0 : 1) << sent;
}

// The fields are the caller's first and last name, then the alias's. It stands before the table
// because both are built at start-up in the order written, and the table copies it.
const std::string kJane = "JANE,ROE,Joe,Smith\r\n";

// A word of 16 letters is refused. The whole alias counts its blank, so 15 + 1 + 10 = 26 is over
// the limit of 25; that goes back to the first name (2 first and 2 last prompts), while SYSOP as
// last name repeats only the last prompt (1 and 2). An empty answer means yes to the opening
// question but no to the confirmation. An alias in use is turned down before the confirmation, so
// no Y follows it.
const DialogueCase kDialogueCases[] = {
    {"TwoWordsRecorded", "", "Y\rjoe\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1, 1, 0, 0},
    {"EmptyFirstQuestionAnswerGoesOn", "", "\rjoe\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1, 1, 0, 0},
    {"NoAtTheQuestionLeavesWithoutAlias", "", "N\r", "", "", 1, 0, 0, 0, 0},
    {"SysopRefusedAsFirstInAnyCase", "", "Y\rsYsOp\rjoe\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 2, 1, 1, 0},
    {"SysopRefusedAsLast", "", "Y\rjoe\rSYSOP\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1, 2, 1, 0},
    {"SixteenLettersRefused", "", "Y\rabcdefghijklmnop\rjoe\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 2,
     1, 1, 0},
    {"FifteenAndTenAreTwentySixAndBackToTheFirstName", "", "Y\rabcdefghijklmno\rabcdefghij\rjoe\rsmith\rY\r",
     "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 2, 2, 1, 0},
    {"TwoWordsAtTheFirstPromptAreTheAlias", "", "Y\rbig joe\rY\r", "BIG JOE", "JOHN,DOE,Big,Joe", 1, 1, 0, 0, 0},
    {"OneLineAliasOverTwentyFiveRefused", "", "Y\rabcdefghijklm nopqrstuvwxyz\rbig joe\rY\r", "BIG JOE",
     "JOHN,DOE,Big,Joe", 1, 2, 0, 1, 0},
    {"AliasInUse", kJane, "Y\rjoe\rsmith\ral\rbo\rY\r", "Al Bo", "JOHN,DOE,Al,Bo", 1, 2, 2, 0, 1},
    {"AliasInUseTypedOnOneLineInCapitals", kJane, "Y\rjoe smith\ral bo\rY\r", "AL BO", "JOHN,DOE,Al,Bo", 1, 2, 0, 0,
     1},
    {"EmptyFirstNameReturnsToTheQuestion", "", "Y\r\rY\rjoe\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 2, 2, 1,
     0, 0},
    {"EmptyOrTwoWordLastNameAsksAgain", "", "Y\rjoe\r\rsmith jr\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1,
     3, 0, 0},
    {"NotConfirmedReturnsToTheQuestion", "", "Y\rjoe\rsmith\rN\rY\ral\rbo\rY\r", "Al Bo", "JOHN,DOE,Al,Bo", 2, 2, 2, 0,
     0},
    {"NotConfirmedThenNoLeavesWithoutAlias", "", "Y\rjoe\rsmith\r\rN\r", "", "", 2, 1, 1, 0, 0},
    {"CommaRefusedInAWord", "", "Y\rjo,e\rjoe\rsmi,th\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 2, 2, 2, 0},
    {"CommaRefusedInAOneLineAlias", "", "Y\rjoe smith,x\rjoe smith\rY\r", "JOE SMITH", "JOHN,DOE,Joe,Smith", 1, 2, 0,
     1, 0},
    {"AtRefused", "", "Y\r@X1F\rjoe\r@user@\rsmith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 2, 2, 2, 0},
    {"AtRefusedInAOneLineAlias", "", "Y\rjoe @x1f\rjoe smith\rY\r", "JOE SMITH", "JOHN,DOE,Joe,Smith", 1, 2, 0, 1, 0},
    // Blanks: a run counts as one, and none at the ends.
    {"TwoBlanksAreOneAgainstTheRegister", kJane, "Y\rjoe  smith\ral bo\rY\r", "AL BO", "JOHN,DOE,Al,Bo", 1, 2, 0, 0,
     1},
    {"ARunOfBlanksInAOneLineAliasIsOne", "", "Y\r big   joe \rY\r", "BIG JOE", "JOHN,DOE,Big,Joe", 1, 1, 0, 0, 0},
    {"ATrailingBlankLeavesOneWord", "", "Y\rjoe \rsmith \rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1, 1, 0, 0},
    {"ALeadingBlankLeavesOneWord", "", "Y\r joe\r smith\rY\r", "Joe Smith", "JOHN,DOE,Joe,Smith", 1, 1, 1, 0, 0},
    {"SysopTypedOnOneLineRefused", "", "Y\rsysop smith\rjoe SYSOP\rjoe smith\rY\r", "JOE SMITH",
     "JOHN,DOE,Joe,Smith", 1, 3, 0, 2, 0},
};

// The case's name ends the test's name, so names must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Dialogue, ::testing::ValuesIn(kDialogueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AliasDialogue, ACallerAlreadyRegisteredIsNeverAsked) {
    // John is on the second line, so the search has to pass another caller's line first.
    dir.write("ZILCHO.ALS", kJane + "JOHN,DOE,Old,Timer\r\n");
    std::string sent = run("");
    EXPECT_EQ(USR.ALIAS_S, "Old Timer");
    EXPECT_EQ(USR.ALIAS_FIRST_S, "Old");
    EXPECT_EQ(USR.ALIAS_LAST_S, "Timer");
    EXPECT_EQ(sent, "");
}

TEST_F(AliasDialogue, AnAliasFromTheDropFileIsKept) {
    USR.ALIAS_S = "JJ";
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(USR.ALIAS_S, "JJ");
}

TEST_F(AliasDialogue, AMissingRegisterIsCreated) {
    run("N\r");
    EXPECT_EQ(dir.read("ZILCHO.ALS"), "");
}

TEST_F(AliasDialogue, TheDialoguesTexts) {
    // The blank at the end answers the any-key prompt, which run() does not add by itself.
    std::string sent = run("Y\rjoe\rsmith\rY\r ");
    EXPECT_NE(sent.find("\x1b[0;1;36;40mJOHN DOE  a.k.a  Joe Smith\r\n" + kEmptyLine), std::string::npos) << sent;
    EXPECT_NE(sent.find("\x1b[0;1;36;40m" + kRecorded + "\r\n" + kEmptyLine), std::string::npos) << sent;
    EXPECT_NE(sent.find("\x1b[0;1;32;40m" + kFirstPrompt), std::string::npos) << sent;
    // This text and the next are looked for without colour codes, so they may be sent in any
    // colour.
    EXPECT_NE(sent.find("JOHN, do you wish to use an alias "), std::string::npos) << sent;
    EXPECT_NE(sent.find("Is this correct "), std::string::npos) << sent;
}

// The name the drop file gave is the register's first two fields, whatever
// it holds: a comma in it neither adds a field nor loses the caller.
TEST_F(AliasDialogue, ACommaInTheCallersNameStaysInItsField) {
    USR.FIRST_NAME_S = "JOHN,JR";
    run("Y\rjoe\rsmith\rY\r ");
    EXPECT_EQ(dir.read("ZILCHO.ALS"), "JOHN JR,DOE,Joe,Smith\r\n");
    // With ALIAS$ still filled the dialogue would keep it and ask nothing; emptied, it has to find
    // the caller in the register, under the name with the comma.
    USR.ALIAS_S.clear();
    EXPECT_EQ(run(""), "") << "the caller was asked again";
    EXPECT_EQ(USR.ALIAS_S, "Joe Smith");
}

// Another node records the same alias while this caller is asked to confirm
// it: the alias is checked again before it is recorded.
TEST_F(AliasDialogue, AnAliasRecordedMeanwhileByAnotherNodeIsInUse) {
    USR.MULTI_NODE = 1;
    // Joe Smith is still free when first looked up; Jane's line appears only as the confirmation
    // goes out. The same write at Al Bo's confirmation changes nothing, since John's line is not
    // yet added. The event is handed back as it came.
    line->note_events([&](const std::string& event) {
        if (event.find("Is this correct") != std::string::npos) dir.write("ZILCHO.ALS", kJane);
        return event;
    });
    // The first Y meets the alias now in use, so the dialogue goes back to the first name and
    // takes al and bo.
    std::string sent = run("Y\rjoe\rsmith\rY\ral\rbo\rY\r ");
    EXPECT_EQ(count_of(sent, kInUse), 1) << sent;
    EXPECT_EQ(USR.ALIAS_S, "Al Bo");
    EXPECT_EQ(dir.read("ZILCHO.ALS"), kJane + "JOHN,DOE,Al,Bo\r\n");
}

}  // namespace
