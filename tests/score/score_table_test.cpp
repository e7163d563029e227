// The score routines on real score files: looking a player up and entering a
// new one, posting, periods, the second player, money scores, and files that
// cannot be read.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "score/score_fixture.h"

namespace {

using gk::USR;
using gk::VAR;
using test::score_file;

// Monthly ladder of one entry a player, ten shown, period ending this month.
std::string monthly(int stored) {
    // Field 3 is the stored count, and field 9, the period length, is 0 for a calendar month. With
    // a one-digit count the nine number fields take 29 characters, so tests can cut the three
    // dates off with substr(29); a count of 10 or more would shift that.
    return " 10, 10, " + std::to_string(stored) + ", 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994";
}

class ScoreRoutines : public test::ScoreTable {};

// Nobody named Jane Doe is stored, so the lookup itself writes the table: the entry goes in at
// slot 3 with score 0 and today's date, and the header's count goes from 2 to 3.
TEST_F(ScoreRoutines, FirstGetScoreOnALadderGivesTheNewPlayerThePlaceAfterTheLast) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,06-02-1994"}));
    USR.SCORE = 0;
    GET_SCORE();
    EXPECT_EQ(USR.SCORE, 0);
    EXPECT_EQ(USR.PLAYER_SLOT, 3);
    EXPECT_NE(line->sent().find("A new name for the challenge ladder list!"), std::string::npos) << line->sent();
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,06-02-1994",
                                                          "0,Jane Doe,,,,06-15-1994"}));
    EXPECT_EQ(ladder_lines()[0].substr(0, 10), " 10, 10, 3");
}

TEST_F(ScoreRoutines, GetScoreOfAKnownPlayerReturnsTheEntryAndWritesNothing) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Ann Lee,a,b,c,06-01-1994", "25,Jane Doe,x,y,z,06-02-1994"}));
    // The inode is compared because equal bytes alone would not show a rewrite: a write puts a new
    // file in the table's place.
    struct stat before {};
    ::stat("ZILCHO.LDR", &before);
    GET_SCORE();
    EXPECT_EQ(USR.SCORE, 25);
    EXPECT_EQ(USR.PLAYER_SLOT, 2);
    // The three fields are joined into one string, so a single check proves both their values and
    // their order.
    EXPECT_EQ(USR.SCORE_FIELD1_S + USR.SCORE_FIELD2_S + USR.SCORE_FIELD3_S, "xyz");
    EXPECT_EQ(USR.ENTRY_DATE_S, "06-02-1994");
    struct stat after {};
    ::stat("ZILCHO.LDR", &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was rewritten";
    EXPECT_EQ(line->sent(), "");
}

TEST_F(ScoreRoutines, ANewPlayerAfterAKnownOneGetsTodaysDate) {
    dir.write("ZILCHO.LDR", score_file(monthly(1), {"25,Jane Doe,x,y,z,06-02-1994"}));
    GET_SCORE();
    ASSERT_EQ(USR.ENTRY_DATE_S, "06-02-1994");
    // The first lookup left x, y and z in the shared USR fields, so they are cleared for the next
    // player. ENTRY_DATE_S is left at 06-02-1994, so the last check passes only if the second
    // lookup sets the date itself.
    USR.ALIAS_S = "Max Fox";
    USR.SCORE_FIELD1_S = USR.SCORE_FIELD2_S = USR.SCORE_FIELD3_S = "";
    GET_SCORE();
    EXPECT_EQ(USR.PLAYER_SLOT, 2);
    EXPECT_EQ(USR.ENTRY_DATE_S, "06-15-1994");
}

// The closing line is the file's last, whatever the lines between it and the
// stored entries; a new player's write keeps it.
struct ClosingCase {
    const char* what;
    std::string file;
    // Entry lines past the header's count are not entries. With a count of 1 and two lines, Bob
    // Ray is dropped, Ann Lee stays and the new player takes slot 2.
    std::vector<std::string> entries;  // after the new player's write
};

class ClosingLine : public test::ScoreTable, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingLine, SurvivesTheNextWrite) {
    dir.write("ZILCHO.LDR", GetParam().file);
    GET_SCORE();
    // Reading back the last line shows that the closing text was taken neither from the line after
    // the counted entries (Bob Ray in the first case) nor from the empty lines at the end.
    EXPECT_EQ(ladder_lines().back(), "Play again tomorrow") << GetParam().what;
    EXPECT_EQ(ladder_entries(), GetParam().entries) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClosingLine,
    ::testing::Values(
        ClosingCase{"a stored count below the entry lines",
                    score_file(monthly(1), {"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,06-01-1994"}),
                    {"30,Ann Lee,,,,06-01-1994", "0,Jane Doe,,,,06-15-1994"}},
        ClosingCase{"empty lines after the closing line",
                    score_file(monthly(1), {"30,Ann Lee,,,,06-01-1994"}) + "\r\n\r\n",
                    {"30,Ann Lee,,,,06-01-1994", "0,Jane Doe,,,,06-15-1994"}}));

// An editor's UTF-8 mark in front of the header is no part of its first field.
TEST_F(ScoreRoutines, AByteOrderMarkKeepsTheQualifyingSize) {
    dir.write("ZILCHO.LDR", "\xEF\xBB\xBF" + score_file(monthly(1), {"30,Ann Lee,,,,06-01-1994"}));
    GET_SCORE();
    // The new player raises the count from 1 to 2 and the write turns field 6 from 0 to 1. The
    // first 10 must come through unchanged, which it would not if the mark were read as part of
    // the number.
    EXPECT_EQ(ladder_lines()[0], " 10, 10, 2, 0, 1, 1, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994");
}

TEST_F(ScoreRoutines, PutScoreStoresSortsAndFindsThePlayerAgain) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Ann Lee,,,,06-01-1994", "0,Jane Doe,,,,06-02-1994"}));
    GET_SCORE();
    ASSERT_EQ(USR.PLAYER_SLOT, 2);
    USR.SCORE = 45;
    // The blanks around the text are trimmed on the way to the file, while the one inside stays:
    // the entry holds "3 games".
    USR.SCORE_FIELD1_S = "  3 games ";
    PUT_SCORE();
    // 45 beats Ann Lee's 30, so the sort lifts the entry from slot 2 to slot 1. PLAYER_SLOT has to
    // follow it, or a later write by slot would land on Ann Lee.
    EXPECT_EQ(USR.PLAYER_SLOT, 1);
    EXPECT_EQ(USR.SCORE, 45);
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"45,Jane Doe,3 games,,,06-15-1994", "30,Ann Lee,,,,06-01-1994"}));
    // Both request flags must be back at 0 after the call, since a flag left set would steer the
    // next HIGH_SCORE call.
    EXPECT_EQ(VAR.PUT_SCORE_REQ, 0);
    EXPECT_EQ(VAR.GET_SCORE_REQ, 0);
}

// Another node entered a player and sorted the table after this one's
// GET.SCORE: the slot given then now holds someone else.
TEST_F(ScoreRoutines, PutScoreAfterAnotherNodeMovedTheEntriesKeepsBoth) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Ann Lee,,,,06-01-1994", "0,Jane Doe,,,,06-02-1994"}));
    GET_SCORE();
    ASSERT_EQ(USR.PLAYER_SLOT, 2);
    // Overwriting the file stands for the other node's post. This node still holds slot 2, which
    // is now Max Fox; writing there would lose his 10 and leave Jane Doe in the table twice, so
    // the entry has to be found by name at slot 3.
    dir.write("ZILCHO.LDR", score_file(monthly(3), {"30,Ann Lee,,,,06-01-1994", "10,Max Fox,,,,06-15-1994",
                                                    "0,Jane Doe,,,,06-02-1994"}));
    USR.SCORE = 5;
    PUT_SCORE();
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"30,Ann Lee,,,,06-01-1994", "10,Max Fox,,,,06-15-1994",
                                                          "5,Jane Doe,,,,06-15-1994"}));
    EXPECT_EQ(USR.PLAYER_SLOT, 3);
}

TEST_F(ScoreRoutines, PutScoreWithoutASlotDoesNothing) {
    const std::string file = score_file(monthly(1), {"30,Ann Lee,,,,06-01-1994"});
    dir.write("ZILCHO.LDR", file);
    USR.SCORE_TYPE = 1;
    dir.write("ZILCHO.SCR", file);
    USR.PLAYER_SLOT = 0;
    USR.SCORE = 99;
    // The request is made by setting the flag and calling HIGH_SCORE directly. Slot 0 means that
    // the player has no entry, so there is nowhere to store the 99 and the file must stay the same
    // byte for byte.
    VAR.PUT_SCORE_REQ = -1;
    HIGH_SCORE();
    EXPECT_EQ(dir.read("ZILCHO.SCR"), file);
}

// A two-player table is kept like a high-score table of one player an entry;
// a new name gets its entry when it posts a score, not when it is looked up.
TEST_F(ScoreRoutines, OnATwoPlayerTableGetScoreGivesNoNewEntry) {
    USR.SCORE_TYPE = 2;
    const std::string file = score_file(monthly(1), {"30,Ann Lee,,,,06-01-1994"});
    dir.write("ZILCHO.SCR", file);
    // Starting from 7 makes the check below mean something: a name that is not found must set the
    // slot to 0, not leave an old one standing.
    USR.PLAYER_SLOT = 7;
    GET_SCORE();
    EXPECT_EQ(USR.PLAYER_SLOT, 0);
    EXPECT_EQ(dir.read("ZILCHO.SCR"), file);
    USR.FULL_NAME_S = "Ann Lee";
    // With the alias empty the lookup goes by the full name, which finds Ann Lee at slot 1.
    USR.ALIAS_S.clear();
    GET_SCORE();
    EXPECT_EQ(USR.PLAYER_SLOT, 1);
    EXPECT_EQ(USR.SCORE, 30);
}

// Score type 0 stands for a door that keeps no table. All three routines must return without
// touching the score or sending anything to the caller.
TEST_F(ScoreRoutines, WithoutATableNoFileIsRead) {
    USR.SCORE_TYPE = 0;
    USR.SCORE = 7;
    GET_SCORE();
    PUT_SCORE();
    SHOW_SCORE();
    EXPECT_EQ(USR.SCORE, 7);
    EXPECT_EQ(line->sent(), "");
}

// Posting by HIGH.SCORE itself, answering "n" to the list.

class Posting : public test::ScoreTable {
protected:
    void post(double score) {
        // The answer is queued before the call because HIGH_SCORE asks about the list while it
        // runs. No request flag is set here, so the call takes the posting path, not that of
        // GET_SCORE or PUT_SCORE.
        line->feed("n");
        USR.SCORE = score;
        HIGH_SCORE();
    }
};

// A full table shows fewer places than it stores, so no empty place follows it.
TEST_F(Posting, AFullTableRefusesAnEqualScoreButIsStillWritten) {
    USR.SCORE_TYPE = 1;
    dir.write("ZILCHO.SCR", score_file(" 3, 2, 3, 1, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                       {"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,06-01-1994", "10,Cy Dee,,,,06-01-1994"}));
    post(10);
    std::vector<std::string> lines = gk::platform::read_lines("ZILCHO.SCR");
    // Field 6 going from 0 to 1 is the visible trace of the write, as the entries themselves do
    // not change.
    EXPECT_EQ(lines[0], " 3, 2, 3, 1, 1, 1, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994") << "not written";
    // Seven lines stand before the entries and the closing line after them, so three entries make
    // 11 lines; a fourth entry would make 12.
    EXPECT_EQ(lines.size(), 11u);
    EXPECT_EQ(line->sent().find("A new name"), std::string::npos);
    EXPECT_NE(line->sent().find("Your score for this game is "), std::string::npos);
}

// One point less than in the test before, 9 against a lowest entry of 10, and the write is skipped
// altogether: field 6 stays 0.
TEST_F(Posting, AScoreBelowWhatQualifiesIsNotWritten) {
    USR.SCORE_TYPE = 1;
    const std::string file = score_file(" 3, 2, 3, 1, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                        {"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,06-01-1994", "10,Cy Dee,,,,06-01-1994"});
    dir.write("ZILCHO.SCR", file);
    post(9);
    EXPECT_EQ(dir.read("ZILCHO.SCR"), file);
}

TEST_F(Posting, ALowerScoreOfAKnownPlayerOnlyRefreshesTheDate) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Jane Doe,x,,,06-01-1994", "20,Bob Ray,,,,06-01-1994"}));
    post(12);
    // 12 does not beat the stored 30, so score and first field stay as they were and only the date
    // moves to today.
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"30,Jane Doe,x,,,06-15-1994", "20,Bob Ray,,,,06-01-1994"}));
    EXPECT_EQ(line->sent().find("A new high score"), std::string::npos);
}

TEST_F(Posting, AHigherScoreOfAKnownPlayerReplacesTheEntry) {
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Bob Ray,,,,06-01-1994", "20,Jane Doe,,,,06-01-1994"}));
    post(40);
    // Field 5 of the header is 1, one entry a player, so the 40 takes the place of the 20 and the
    // count stays at 2. The sort then puts it above Bob Ray.
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"40,Jane Doe,,,,06-15-1994", "30,Bob Ray,,,,06-01-1994"}));
    EXPECT_NE(line->sent().find("A new high score for you!"), std::string::npos);
}

TEST_F(Posting, WithoutUniqueNamesTheSamePlayerHoldsSeveralEntries) {
    // Field 5 is 0 here, so each post adds an entry even under a name already stored. The 20 goes
    // in although the same player already has 30, and the sort gives 50, 30, 20.
    dir.write("ZILCHO.LDR", score_file(" 10, 10, 1, 0, 0, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                       {"30,Jane Doe,,,,06-01-1994"}));
    post(20);
    post(50);
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"50,Jane Doe,,,,06-15-1994", "30,Jane Doe,,,,06-01-1994",
                                                          "20,Jane Doe,,,,06-15-1994"}));
}

// A hand-edited "$$" is one money mark: the score behind it still counts.
TEST_F(Posting, MoneyScoresHaveTwoDecimalsAndADollarInTheFile) {
    USR.SCORE_MONEY = 1;
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"$3.00,Bob Ray,,,,06-01-1994", "$$5.00,Ann Lee,,,,06-02-1994"}));
    post(12.5);
    // The order is by value, not by text: compared as strings, "$12.50" would come last, behind
    // "$5.00" and "$3.00". The doubled mark is written back as a single one.
    EXPECT_EQ(ladder_entries(), (std::vector<std::string>{"$12.50,Jane Doe,,,,06-15-1994", "$5.00,Ann Lee,,,,06-02-1994",
                                                          "$3.00,Bob Ray,,,,06-01-1994"}));
    EXPECT_NE(line->sent().find("12.50"), std::string::npos);
}

// Periods: what the first read in a new month or after a period's end writes.

struct MonthCase {
    int year, month;
    // In this order: the end of the current month, the end of the month before and the start of
    // the month before. March 1996 gives 03-31, 02-29 and 02-01, and January 1995 goes back to
    // December 1994.
    const char* dates;  // header fields 10 to 12
};

class MonthChange : public test::ScoreTable, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthChange, RecordsTheLastMonthAndItsLeaderAndKeepsTheEntries) {
    const MonthCase& c = GetParam();
    on_day(c.year, c.month, 10);
    // Neither entry dates from the month under test, and that is what marks the change. In the
    // June 1994 case the header already names 06-30-1994, yet the leader is still recorded.
    dir.write("ZILCHO.LDR", score_file(monthly(2), {"30,Ann Lee,,,,05-20-1994", "20,Bob Ray,,,,04-02-1994"}));
    USR.SCORE = 0;
    GET_SCORE();  // a new player: the table is written
    std::vector<std::string> lines = ladder_lines();
    EXPECT_EQ(lines[0].substr(29), c.dates);
    EXPECT_EQ(lines[3], "30,Ann Lee,,,,05-20-1994");
    EXPECT_EQ(lines.size(), 11u) << "an entry was removed";
    EXPECT_EQ(lines[7], "30,Ann Lee,,,,05-20-1994");
}

INSTANTIATE_TEST_SUITE_P(Months, MonthChange,
                         ::testing::Values(MonthCase{1994, 6, "06-30-1994,05-31-1994,05-01-1994"},
                                           MonthCase{1996, 3, "03-31-1996,02-29-1996,02-01-1996"},
                                           MonthCase{1995, 3, "03-31-1995,02-28-1995,02-01-1995"},
                                           MonthCase{1995, 1, "01-31-1995,12-31-1994,12-01-1994"}));

TEST_F(ScoreRoutines, AnEntryOfThisMonthMeansNoMonthChange) {
    // The header still names May although today is in June. Ann Lee's entry of 06-01-1994 shows
    // that June has already begun for this table, so neither the dates nor the old leader may be
    // replaced a second time.
    const std::string header = " 10, 10, 2, 0, 1, 0, 0, 0, 0,05-31-1994,04-30-1994,04-01-1994";
    dir.write("ZILCHO.LDR", score_file(header, {"30,Ann Lee,,,,06-01-1994", "20,Bob Ray,,,,05-02-1994"}));
    GET_SCORE();
    EXPECT_EQ(ladder_lines()[0].substr(29), header.substr(29));
    EXPECT_EQ(ladder_lines()[3], "0,Old Leader,,,,05-31-1994");
}

TEST_F(ScoreRoutines, AFixedPeriodEndsWithItsEntriesReset) {
    std::vector<std::string> twelve;
    // The scores run from 120 for P12 down to 10 for P1, so P12 is the one to be kept as leader
    // when the entries are cleared.
    for (int n = 12; n >= 1; --n) twelve.push_back(std::to_string(n * 10) + ",P" + std::to_string(n) + ",,,,06-01-1994");
    dir.write("ZILCHO.LDR", score_file(" 20, 12, 12, 0, 1, 0, 0, 0, 7,06-14-1994,06-07-1994,05-31-1994", twelve));
    USR.SCORE = 0;
    GET_SCORE();
    std::vector<std::string> lines = ladder_lines();
    // The new dates count from today, 06-15, by the period length of 7: it ends on 06-22, the last
    // one is closed on 06-15 and began on 06-08. The places shown go from 12 back to 10, and the
    // count restarts at 1 with the new player.
    EXPECT_EQ(lines[0], " 20, 10, 1, 0, 1, 1, 0, 0, 7,06-22-1994,06-15-1994,06-08-1994");
    EXPECT_EQ(lines[3], "120,P12,,,,06-01-1994");
    EXPECT_EQ(ladder_entries(), std::vector<std::string>{"0,Jane Doe,,,,06-15-1994"});
    EXPECT_EQ(USR.PLAYER_SLOT, 1);
}

// The period ends on the day header field 10 names (today is 06-15-1994).
struct PeriodEndCase {
    const char* period_end;
    bool ended;
};

class FixedPeriod : public test::ScoreTable, public ::testing::WithParamInterface<PeriodEndCase> {};

// The last day itself already counts as ended. Ends of 06-14 and 06-15 both lead to 06-22, because
// the next period is measured from today and not from the old end; with 06-16 the entry and the
// dates stay.
TEST_P(FixedPeriod, EndsOnItsLastDay) {
    const std::string dates = GetParam().period_end + std::string(",06-09-1994,06-02-1994");
    dir.write("ZILCHO.LDR", score_file(" 20, 10, 1, 0, 1, 0, 0, 0, 7," + dates, {"30,Ann Lee,,,,06-10-1994"}));
    GET_SCORE();
    if (GetParam().ended) {
        EXPECT_EQ(ladder_entries(), std::vector<std::string>{"0,Jane Doe,,,,06-15-1994"}) << GetParam().period_end;
        EXPECT_EQ(ladder_lines()[0].substr(29), "06-22-1994,06-15-1994,06-08-1994");
    } else {
        EXPECT_EQ(ladder_entries().front(), "30,Ann Lee,,,,06-10-1994") << GetParam().period_end;
        EXPECT_EQ(ladder_lines()[0].substr(29), dates);
    }
}

INSTANTIATE_TEST_SUITE_P(Days, FixedPeriod,
                         ::testing::Values(PeriodEndCase{"06-14-1994", true}, PeriodEndCase{"06-15-1994", true},
                                           PeriodEndCase{"06-16-1994", false}));

// The second player.

class SecondPlayer : public test::ScoreTable {
protected:
    void SetUp() override {
        test::ScoreTable::SetUp();
        std::vector<std::string> five;
        // All five scores are equal and the caller, Jane Doe, is last, so any change of order in
        // these tests comes from the slots used.
        for (const char* name : {"Al", "Bo", "Cy", "Di", "Jane Doe"}) five.push_back("1," + std::string(name) + ",f,g,h,06-01-1994");
        dir.write("ZILCHO.LDR", score_file(monthly(5), five));
    }
};

TEST_F(SecondPlayer, GetPlayer2ReadsTheEntryWithoutWriting) {
    // Slots count from 1, so slot 3 is the third entry, at index 2 in the list of entries.
    USR.PLAYER2_SLOT = 3;
    GET_PLAYER2();
    EXPECT_EQ(USR.PLAYER2_NAME_S, "Cy");
    EXPECT_EQ(USR.PLAYER2_SCORE, 1);
    EXPECT_EQ(USR.PLAYER2_FIELD1_S + USR.PLAYER2_FIELD2_S + USR.PLAYER2_FIELD3_S, "fgh");
    EXPECT_EQ(USR.PLAYER2_DATE_S, "06-01-1994");
}

TEST_F(SecondPlayer, SwapPlayersFiveAndThree) {
    GET_SCORE();
    ASSERT_EQ(USR.PLAYER_SLOT, 5);
    USR.PLAYER2_SLOT = 3;
    GET_PLAYER2();
    USR.SCORE = 9;
    USR.PLAYER2_SCORE = 2;
    // Both entries are written with the values now in USR, each at the other's slot, and the two
    // slot numbers are exchanged as well, so that later calls still point at the same players.
    SWAP_PLAYERS();
    EXPECT_EQ(USR.PLAYER_SLOT, 3);
    EXPECT_EQ(USR.PLAYER2_SLOT, 5);
    std::vector<std::string> entries = ladder_entries();
    EXPECT_EQ(entries[2], "9,Jane Doe,f,g,h,06-15-1994");
    EXPECT_EQ(entries[4], "2,Cy,f,g,h,06-15-1994");
    // The entry between the two keeps its old date. The table is not sorted either: the 9 stays
    // third, below two entries of 1.
    EXPECT_EQ(entries[3], "1,Di,f,g,h,06-01-1994");
}

TEST_F(SecondPlayer, PutPlayer2WritesTheEntryUnsorted) {
    USR.PLAYER2_SLOT = 2;
    GET_PLAYER2();
    USR.PLAYER2_SCORE = 50;
    USR.PLAYER2_FIELD1_S = " won ";
    PUT_PLAYER2();
    // Unlike PUT_SCORE, this write leaves the order alone: 50 stays in slot 2 beneath Al's 1, so a
    // door can arrange its ladder itself.
    EXPECT_EQ(ladder_entries()[1], "50,Bo,won,g,h,06-15-1994");
    EXPECT_EQ(ladder_entries()[0], "1,Al,f,g,h,06-01-1994");
}

// Start-up's empty table, read back by a door of each kind.

struct KindCase {
    int16_t type;
    const char* file;
    // The label begins with a blank because it is joined straight onto "A new name for the".
    const char* label;
};

class EmptyTable : public test::ScoreTable, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EmptyTable, MadeAtStartUpReadsAsAnEmptyTable) {
    const KindCase& c = GetParam();
    USR.SCORE_TYPE = c.type;
    USR.PROG_NAME_S = "Zilcho";
    gk::startup::initial_state();
    use_moving_clock();
    // With no score file there, start-up makes an empty one and then ends the door, so reaching
    // the line after the call is a failure.
    try {
        gk::startup::check_score_file();
        ADD_FAILURE() << "the door went on";
    } catch (const test::DoorEnded&) {
    }
    // Sets the date the new entry is checked against below, in place of the moving clock that
    // start-up's ending needed.
    on_day(1994, 6, 15);
    ASSERT_TRUE(gk::platform::file_matches(c.file));
    // Drops what start-up sent, so that the count of "No Name" covers the list alone.
    line->take_sent();
    line->feed("\r\r");
    SHOW_SCORE();
    std::string shown = line->take_sent();
    std::size_t empty_places = 0;
    for (std::size_t at = shown.find("No Name"); at != std::string::npos; at = shown.find("No Name", at + 1)) ++empty_places;
    EXPECT_EQ(empty_places, 11u) << "ten places and the current leader";
    USR.SCORE = 0;
    GET_SCORE();
    EXPECT_EQ(USR.PLAYER_SLOT, 1);
    EXPECT_NE(line->sent().find(std::string("A new name for the") + c.label + " list!"), std::string::npos);
    std::vector<std::string> lines = gk::platform::read_lines(c.file);
    // Seven lines, the one new entry and the closing line. The empty places on the screen are not
    // stored in the file.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "0,Jane Doe,,,,06-15-1994");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EmptyTable,
                         ::testing::Values(KindCase{1, "ZILCHO.SCR", " high score"},
                                           KindCase{3, "ZILCHO.LDR", " challenge ladder"}));

// Files that cannot be read end the door through the error trap with the
// score routines' cause; the file stays as it was.

struct BrokenCase {
    const char* what;
    std::string file;
};

class BrokenFile : public test::ScoreTable, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, EndsTheDoorWithTheHighScoreCauseAndKeepsTheFile) {
    const BrokenCase& c = GetParam();
    dir.write("ZILCHO.LDR", c.file);
    use_moving_clock();
    // The closing screen pauses before the door ends; an empty hook lets these pauses pass at
    // once.
    gk::platform::set_pause_hook([](double) {});
    try {
        GET_SCORE();
        ADD_FAILURE() << c.what << ": the door went on";
    } catch (const test::DoorEnded& end) {
        // The error number is the same for each kind of damage, and the site within 61000 to 61500
        // places the failure in the score routines, which is the cause the caller is told.
        EXPECT_EQ(end.failure.number, 62) << c.what;
        EXPECT_GE(end.failure.site, 61000);
        EXPECT_LE(end.failure.site, 61500);
    }
    EXPECT_NE(line->sent().find("GK12: Error in HIGH SCORE subroutine."), std::string::npos) << c.what;
    EXPECT_EQ(dir.read("ZILCHO.LDR"), c.file) << c.what;
}

// Several cases would slip through a reader that stops at the first odd character: "0x" would
// count as 0 and "7 7" as 7. The entry of five fields lacks one of the six, so its date stands
// where a text field belongs.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFile,
    ::testing::Values(BrokenCase{"empty", ""}, BrokenCase{"header only", monthly(0) + "\r\n"},
                      BrokenCase{"fewer entries than the header says",
                                 score_file(monthly(3), {"30,Ann Lee,,,,06-01-1994"})},
                      BrokenCase{"short header", score_file(" 10, 10, 0, 0, 1", {})},
                      BrokenCase{"negative count", score_file(" 10, 10,-2, 0, 1, 0, 0, 0, 0,a,b,c", {})},
                      BrokenCase{"count too large", score_file(" 10, 10, 99999, 0, 1, 0, 0, 0, 0,a,b,c", {})},
                      BrokenCase{"entry without its fields", score_file(monthly(1), {"30,Ann Lee"})},
                      BrokenCase{"entry of five fields", score_file(monthly(1), {"30,Ann Lee,,,06-01-1994"})},
                      BrokenCase{"qualifying size that is no number",
                                 score_file(" ten, 10, 0, 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994", {})},
                      BrokenCase{"stored count with letters after it",
                                 score_file(" 10, 10, 0x, 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994", {})},
                      BrokenCase{"empty sort field",
                                 score_file(" 10, 10, 0, 0, 1,, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994", {})},
                      BrokenCase{"period length of two numbers",
                                 score_file(" 10, 10, 0, 0, 1, 0, 0, 0, 7 7,06-30-1994,05-31-1994,05-01-1994", {})},
                      BrokenCase{"period end that is no date",
                                 score_file(" 10, 10, 0, 0, 1, 0, 0, 0, 7,soon,b,c", {})}));

}  // namespace

namespace {

// A disk that fills during the write: files may not grow past a few hundred
// bytes (the write fails as on a full disk, error 61).
class FullDisk : public test::ScoreTable {
protected:
    void SetUp() override {
        test::ScoreTable::SetUp();
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going past the size limit raises SIGXFSZ, which by default kills the process. Ignored,
        // it lets the write fail with an error that the door can report.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit and the signal handler belong to the whole process, so they are put back here,
    // even after a failed check; otherwise later tests could not write their files.
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    void fill_disk_at(rlim_t bytes) {
        rlimit limit = saved_;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not undo a lowered hard limit.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST_F(FullDisk, AWriteThatFailsLeavesTheOldTableWhole) {
    std::vector<std::string> entries;
    for (int n = 40; n >= 1; --n) entries.push_back(std::to_string(n) + ",Player " + std::to_string(n) + ",,,,06-01-1994");
    entries.push_back("0,Jane Doe,,,,06-01-1994");
    const std::string file = score_file(" 100, 10, 41, 0, 1, 1, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994", entries);
    dir.write("ZILCHO.LDR", file);
    use_moving_clock();
    gk::platform::set_pause_hook([](double) {});
    // The slot is set by hand in place of a GET_SCORE: Jane Doe is entry 41, behind the forty
    // players, which matches the header's count.
    USR.PLAYER_SLOT = 41;
    USR.SCORE = 99;
    // The limit comes after the table has been written in full. At half its size the new copy
    // breaks off midway, which is the moment when a write straight into the table would destroy
    // it.
    fill_disk_at(file.size() / 2);
    try {
        PUT_SCORE();
        ADD_FAILURE() << "the door went on";
    } catch (const test::DoorEnded& end) {
        EXPECT_EQ(end.failure.number, 61);
    }
    EXPECT_EQ(dir.read("ZILCHO.LDR"), file);
    // The new table is built in a copy with ".ZILCHO" in its name. After the failure that copy
    // must be gone too, or it would stay in the door's directory.
    for (const auto& left : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(left.path().filename().string().find(".ZILCHO"), std::string::npos) << "a half-written copy is left";
}

}  // namespace

namespace {

// Another node holds the table's lock.
class LockedTable : public test::ScoreTable {
protected:
    void SetUp() override {
        test::ScoreTable::SetUp();
        dir.write("ZILCHO.LDR", file);
        use_moving_clock();
        USR.MULTI_NODE = 1;
        USR.PLAYER_SLOT = 1;
        USR.SCORE = 99;
        // The lock is taken last, after the table is in place, and is held from here until a test
        // resets it or the fixture is destroyed.
        other_node.emplace("ZILCHO.LDR");
    }
    const std::string file = score_file(monthly(1), {"0,Jane Doe,,,,06-01-1994"});
    // Optional, so that a test can let the lock go in the middle of a call.
    std::optional<gk::platform::FileLock> other_node;
};

TEST_F(LockedTable, IsWaitedForUntilTheOtherNodeLetsGo) {
    int pauses = 0;
    gk::platform::set_pause_hook([&](double) {
        // The hook runs at each pause between tries. The lock is let go during the third, so the
        // next try gets it and no fourth pause follows.
        if (++pauses == 3) other_node.reset();
    });
    PUT_SCORE();
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(ladder_entries(), std::vector<std::string>{"99,Jane Doe,,,,06-15-1994"});
}

TEST_F(LockedTable, HeldTooLongEndsTheDoorWithALockErrorAndChangesNothing) {
    int pauses = 0;
    gk::platform::set_pause_hook([&](double) { ++pauses; });
    try {
        PUT_SCORE();
        ADD_FAILURE() << "the door went on";
    } catch (const test::DoorEnded& end) {
        EXPECT_EQ(end.failure.number, 70);
    }
    // The hook stays in place for the whole call and counts each pause up to the end of the door,
    // so a change in the number of pauses changes this figure.
    EXPECT_EQ(pauses, 74);
    EXPECT_NE(line->sent().find("Permission denied- File lock error"), std::string::npos);
    // The lock was never obtained, so the 99 must not have reached the file.
    EXPECT_EQ(dir.read("ZILCHO.LDR"), file);
}

}  // namespace
