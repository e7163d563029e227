// ZILCHO's day: three rounds a day per caller, the welcome that says how
// many are left, the limit screen, the best set score kept in ZILCHO.LDR,
// the top-scores list, the table's fresh start in a new month, and a table
// that is missing or broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>

#include "zilcho_caller.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::number_text;

// A date some days from today, MM-DD-YYYY.
std::string date_from_today(int days) {
    std::time_t then = std::time(nullptr) + days * 86400;
    std::tm parts{};
    ::localtime_r(&then, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    return text;
}

// The 15th of last month.
std::string date_last_month() {
    std::string today = date_from_today(0);
    int month = std::stoi(today.substr(0, 2)), year = std::stoi(today.substr(6));
    if (--month == 0) {
        month = 12;
        --year;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d-15-%04d", month, year);
    return text;
}

// A day of a month, MM-DD-YYYY, counted as mktime() counts: day 0 is the
// last of the month before, month 13 the January after.
std::string date_of(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    std::mktime(&parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    return text;
}

// Today as libfaketime takes an absolute date, YYYY-MM-DD.
std::string date_of_today_for_faketime() {
    const std::string today = date_from_today(0);
    return today.substr(6) + "-" + today.substr(0, 2) + "-" + today.substr(3, 2);
}

class Day : public test::Zilcho {
protected:
    // The caller's entry: score, round to play next and date.
    std::string callers_entry() const {
        for (const std::string& line : ladder())
            if (line.find(",John Doe,") != std::string::npos) return line;
        return "";
    }

    // A table as the setup tool leaves it, with the caller's entry in it.
    void table_with_entry(const std::string& entry, const std::string& leader_date) {
        std::vector<std::string> lines = ladder();
        lines[0] = " 10, 10, 1, 0, 1, 0, 0, 0, 0," + leader_date + "," + leader_date + "," + leader_date;
        lines[3] = "0,No Name,,,," + leader_date;
        lines.insert(lines.begin() + 7, entry);
        std::string all;
        for (const std::string& line : lines) all += line + "\r\n";
        dir.write("ZILCHO.LDR", all);
    }

    void expect_welcome(long long high_score, int rounds_left) {
        expect_at(7, 10, "John, welcome to ZILCHO on The Test Board.");
        EXPECT_EQ(screen().fore(7, 10), 7);
        EXPECT_EQ(screen().fore(7, 37), 2) << "the BBS name is green";
        expect_at(9, 10, "Your High Score so far is" + number_text(high_score) + ". ");
        EXPECT_EQ(screen().fore(9, 36), 1) << "the score is red";
        expect_at(10, 10, "You still have " + number_text(rounds_left) + " round(s) to play today.");
        EXPECT_EQ(screen().fore(10, 26), 3) << "the rounds are yellow";
        expect_at(19, 74, "╝");
    }

    void restart(const std::map<std::string, std::string>& environment = {}) {
        door.reset();
        caller = std::make_unique<test::CallerTerminal>();
        start("GR", environment);
    }

    // Takes the table's lock as another node's score routine does; the
    // descriptor, closed to let it go.
    int hold_table_lock() {
        const int held = ::open((dir.path() / "ZILCHO.LDR.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE(held, 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(held, F_OFD_SETLK, &whole), 0);
        return held;
    }

    void expect_told_busy() {
        const std::string busy = "The score table is busy on another node.  One moment, please...";
        EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen& s) { return s.find(busy).first > 0; }))
            << shown();
    }

    void restart_with_drop(const std::map<int, std::string>& drop_lines) {
        door.reset();
        caller = std::make_unique<test::CallerTerminal>();
        start("GR", {}, drop_lines);
    }

    // The door's clock some days ahead (libfaketime), running from there.
    static std::map<std::string, std::string> days_ahead(int days) {
        return {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"},
                {"FAKETIME", "+" + std::to_string(days) + "d"}};
    }

    // The table a new month starts with: the leader of the month just ended
    // (dated today, the table's month) and the month's first and last day
    // kept for lists and bulletins, one empty entry dated today.
    std::vector<std::string> fresh_table(const std::vector<std::string>& before, const std::string& today,
                                         const std::string& leader) const {
        const int month = std::stoi(today.substr(0, 2)), year = std::stoi(today.substr(6));
        return {" 40, 10, 1, 0, 1, 1, 1, 1, 0," + date_of(year, month + 1, 0) + "," + date_of(year, month, 0) + "," +
                    date_of(year, month - 1, 1),
                before[1],
                "",
                leader,
                before[4],
                "                  No. Names                             Scores",
                "                  --------------------------------------------",
                "0,No Name,,,,," + today,
                ""};
    }

    // Three rounds from the menu; returns the set's total.
    int play_set() {
        choose("3");
        int total = 0;
        for (int round = 1; round <= 3; ++round) {
            expect_at(15, 5, "OK.  I have a number in mind for round" + number_text(round) + " of 3.");
            int guesses = solve_round();
            if (guesses == 0) return 0;
            total += 1000 / guesses;
            expect_centred(19, "Your score for this game is" + number_text(1000 / guesses));
            if (round < 3) {
                expect_centred(20, "Do You want to play again (y/n) ? ");
                caller->type("y");
            }
        }
        expect_centred(20, "I hope you had fun.  See You tomorrow.");
        expect_centred(21, " Your total score for this set is" + number_text(total), 0);
        EXPECT_EQ(screen().find_col(20, "Do You want"), 0) << "asked to play a fourth round\n" << shown();
        any_key();
        return total;
    }

    void leave() {
        choose("4");
        EXPECT_EQ(door->wait(15), 0) << shown();
    }
};

TEST_F(Day, ThreeRoundsFromTheCluesThenTheLimitUntilTomorrowAndAFreshTableNextMonth) {
    start();
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    past_title();
    expect_welcome(0, 3);
    past_welcome();
    int total = play_set();
    ASSERT_GT(total, 0);

    choose("1");
    EXPECT_TRUE(caller->wait_until([](const test::TerminalScreen& s) {
        return s.dump().find("Do you want to see the high score list (Y/n) ") != std::string::npos;
    })) << shown();
    caller->type("y");
    EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen& s) {
        return s.dump().find("John Doe") != std::string::npos && s.dump().find(number_text(total)) != std::string::npos;
    })) << shown();
    any_key();
    leave();
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    std::string drop = dir.read("DOOR.SYS");
    EXPECT_EQ(drop.find('\r'), std::string::npos) << "line ends changed";
    EXPECT_EQ(std::count(drop.begin(), drop.end(), '\n'), 52);
    EXPECT_EQ(callers_entry(), std::to_string(total) + ",John Doe,4,,," + date_from_today(0));

    // Again today: no rounds left.
    restart();
    past_title();
    expect_welcome(total, 0);
    past_welcome();
    choose("3");
    expect_at(6, 5, "    Sorry but you can only play 3 Rounds a day.  Try again tomorrow.      ");
    EXPECT_EQ(screen().back(5, 5), 1);
    EXPECT_EQ(screen().back(6, 40), 1);
    EXPECT_EQ(screen().fore(6, 40), 3) << "\"3 Rounds \" is yellow";
    EXPECT_EQ(screen().fore(6, 9), 7);
    expect_at(10, 21, "Press <ENTER> to continue <E> to end...");
    caller->type("\r");
    leave();

    // The next day: three rounds again, the best score still there.
    restart(days_ahead(1));
    past_title();
    expect_welcome(total, 3);
    past_welcome();
    leave();
    EXPECT_EQ(callers_entry(), std::to_string(total) + ",John Doe,1,,," + date_from_today(1));

    // A day of another month (32 days on is always one): the table starts afresh.
    std::vector<std::string> before = ladder();
    restart(days_ahead(32));
    past_title();
    expect_welcome(0, 3);
    EXPECT_EQ(ladder(), fresh_table(before, date_from_today(32), before[7].substr(0, before[7].size() - 10) + date_from_today(32)));
}

// A caller without ANSI gets lines of text that scroll; the scripted caller
// reads them as such a caller does, by their words, the newest at the bottom.
class PlainDay : public Day {
protected:
    // The lowest row below `floor` whose text (leading blanks left out)
    // starts with `start`; 0 when there is none.
    int lowest_row(const std::string& start, int floor = 0) const {
        for (int row = 25; row > floor; --row) {
            std::string text = screen().row(row);
            text.erase(0, text.find_first_not_of(' '));
            if (text.rfind(start, 0) == 0) return row;
        }
        return 0;
    }

    void wait_for_line(const std::string& start, int floor = 0) {
        EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) { return lowest_row(start, floor) > 0; }))
            << start << "\n" << shown();
    }

    std::string text_of(int row) const {
        std::string text = screen().row(row);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // Plays round `round` from the clues on its lines; the number of guesses.
    // The lines scroll, so each look finds the round's first line again and
    // reads only what stands below it.
    int solve_plain_round(int round) {
        const std::string round_line = "OK.  I have a number in mind for round" + number_text(round) + " of 3.";
        wait_for_line(round_line);
        auto below_start = [&](const std::string& start) { return lowest_row(start, lowest_row(round_line)); };
        std::vector<std::string> candidates = test::possible_numbers();
        for (int g = 1; g <= 20 && !candidates.empty(); ++g) {
            const std::string prompt = test::prompt_text(g);
            EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
                int row = below_start(prompt);
                return row > 0 && text_of(row) + " " == prompt;
            })) << prompt << "\n" << shown();
            const std::string guess = candidates.front();
            caller->type(guess + "\r");
            const std::string said = prompt + guess + " ";
            // The verdict is whole once the game has gone on under it.
            int row = 0;
            EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
                row = below_start(said);
                return row > 0 && (lowest_row("GUESS #" + number_text(g + 1) + ":", row) > 0 ||
                                   lowest_row("Your score for this game is", row) > 0);
            })) << said << "\n" << shown();
            if (row == 0) return 0;
            std::string verdict = text_of(row).substr(said.size());
            if (verdict == "You GOT IT !!!!") return g;
            test::Clue clue;
            for (std::size_t at = 0; (at = verdict.find("PICO", at)) != std::string::npos; at += 4) ++clue.pico;
            for (std::size_t at = 0; (at = verdict.find("FERMI", at)) != std::string::npos; at += 5) ++clue.fermi;
            EXPECT_TRUE(clue.pico + clue.fermi > 0 || verdict == "ZILCHO") << verdict << "\n" << shown();
            std::vector<std::string> left;
            for (const std::string& number : candidates)
                if (test::clue_for(number, guess) == clue) left.push_back(number);
            candidates = left;
        }
        ADD_FAILURE() << "round" << round << " not solved\n" << shown();
        return 0;
    }
};

TEST_F(PlainDay, ACallerWithoutAnsiPlaysTheDayFromLinesOfText) {
    start("NG");
    wait_for_line("Press <ENTER> to continue <E> to end...");
    caller->type("\r");
    wait_for_line("John, welcome to ZILCHO on The Test Board.");
    wait_for_line("Press <any key> to continue...");
    for (int row = lowest_row("John, welcome to ZILCHO"); row <= 25; ++row)
        EXPECT_EQ(screen().row(row).find("║"), std::string::npos) << "a frame that needs positions\n" << shown();
    EXPECT_GT(lowest_row("You still have  3 round(s) to play today."), lowest_row("John, welcome to ZILCHO"));
    caller->type(" ");
    wait_for_line("What is your choice ?");
    caller->type("3\r");
    wait_for_line("OK.  I have a number in mind for round 1 of 3.");
    // A complaint is a line of its own, and the guess is asked for again under it.
    wait_for_line("GUESS # 1:");
    caller->type("12\r");
    wait_for_line("Try guessing a 3-Digit number.");
    const int complaint = lowest_row("Try guessing a 3-Digit number.");
    EXPECT_EQ(text_of(complaint), "Try guessing a 3-Digit number.");
    EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) { return lowest_row("GUESS # 1:") > complaint; }))
        << shown();
    int total = 0;
    for (int round = 1; round <= 3; ++round) {
        const int guesses = solve_plain_round(round);
        ASSERT_GT(guesses, 0);
        total += 1000 / guesses;
        wait_for_line("Your score for this game is" + number_text(1000 / guesses));
        if (round < 3) {
            wait_for_line("Do You want to play again (y/n) ?");
            caller->type("y");
        }
    }
    wait_for_line("I hope you had fun.  See You tomorrow.");
    wait_for_line("Your total score for this set is" + number_text(total));
    any_key();
    wait_for_line("What is your choice ?");
    caller->type("4\r");
    EXPECT_EQ(door->wait(15), 0) << shown();
    EXPECT_EQ(caller->bytes().find('\x1b'), std::string::npos) << "an escape code reached a caller without ANSI";
    EXPECT_EQ(callers_entry(), std::to_string(total) + ",John Doe,4,,," + date_from_today(0));
}

struct WelcomeCase {
    const char* name;
    const char* stored_round;
    int days_ago;
    int rounds_left;
};

class Welcome : public Day, public ::testing::WithParamInterface<WelcomeCase> {};

// The welcome tells the rounds left, and play goes on from the round the
// entry says, or shows the limit screen once all three are played.
TEST_P(Welcome, TellsTheRoundsLeftTodayAndPlayGoesOnFromThere) {
    const WelcomeCase& c = GetParam();
    table_with_entry("833,John Doe," + std::string(c.stored_round) + ",,," + date_from_today(-c.days_ago),
                     date_from_today(0));
    start();
    past_title();
    expect_welcome(833, c.rounds_left);
    past_welcome();
    choose("3");
    if (c.rounds_left == 0) {
        expect_at(6, 5, "    Sorry but you can only play 3 Rounds a day.  Try again tomorrow.      ");
    } else {
        expect_at(15, 5, "OK.  I have a number in mind for round" + number_text(4 - c.rounds_left) + " of 3.");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Welcome,
                         ::testing::Values(WelcomeCase{"AllPlayedToday", "4", 0, 0},
                                           WelcomeCase{"OnePlayedToday", "2", 0, 2},
                                           WelcomeCase{"TwoPlayedToday", "3", 0, 1},
                                           WelcomeCase{"AllPlayedYesterday", "4", 1, 3},
                                           WelcomeCase{"NoRoundStored", "", 0, 3},
                                           WelcomeCase{"HandEditedFarTooMany", "99", 0, 0},
                                           WelcomeCase{"HandEditedBelowOne", "-5", 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Day, LeavingKeepsTheBestSetScoreAndNotesTheRoundAndDay) {
    table_with_entry("833,John Doe,2,,," + date_from_today(-3), date_from_today(0));
    start();
    past_title();
    expect_welcome(833, 3);
    past_welcome();
    leave();
    EXPECT_EQ(callers_entry(), "833,John Doe,1,,," + date_from_today(0));
}

TEST_F(Day, ACallerWhoHangsUpMidRoundLeavesTheEntryAsItWas) {
    table_with_entry("833,John Doe,2,,," + date_from_today(0), date_from_today(0));
    start();
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    to_board();
    answer(1, "1", "");  // half an answer, then the line drops
    const std::string table = dir.read("ZILCHO.LDR");
    caller->hang_up();
    EXPECT_NE(door->wait(5), -1) << "the door did not end";
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
    EXPECT_EQ(dir.read("ZILCHO.LDR"), table);
    EXPECT_EQ(callers_entry(), "833,John Doe,2,,," + date_from_today(0));
}

TEST_F(Day, ARoundIsStoredWhenItEndsSoThatHangingUpAfterItDodgesNothing) {
    start();
    to_board();
    int guesses = solve_round();
    ASSERT_GT(guesses, 0);
    expect_centred(20, "Do You want to play again (y/n) ? ");
    caller->hang_up();
    EXPECT_NE(door->wait(5), -1) << "the door did not end";
    EXPECT_EQ(callers_entry(), std::to_string(1000 / guesses) + ",John Doe,2,,," + date_from_today(0));
    restart();
    past_title();
    expect_welcome(1000 / guesses, 2);
}

TEST_F(Day, TheListLeavesOutTheRoundStoredWithTheEntry) {
    table_with_entry("833,John Doe,2,,," + date_from_today(0), date_from_today(0));
    start();
    to_menu();
    choose("1");
    EXPECT_TRUE(caller->wait_until([](const test::TerminalScreen& s) {
        return s.dump().find("Do you want to see the high score list (Y/n) ") != std::string::npos;
    })) << shown();
    caller->type("y");
    // The entry's row, not the leader's ("John Doe with 833 points.").
    std::string listed;
    EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen& s) {
        for (int row = 1; row <= 24; ++row)
            if (s.row(row).find("John Doe") != std::string::npos && s.row(row).find(" with ") == std::string::npos)
                listed = s.row(row);
        return !listed.empty();
    })) << shown();
    listed.erase(listed.find_last_not_of(' ') + 1);
    EXPECT_EQ(listed.substr(listed.size() - 3), "833") << "something follows the score: " << listed;
}

TEST_F(Day, TheLimitCountsForTheNameTheTableKnowsTheCallerBy) {
    // With an alias in the drop file the entry is the alias's; another
    // alias is another entry, with its own three rounds.
    table_with_entry("500,Johnny,4,,," + date_from_today(0), date_from_today(0));
    start("GR", {}, {{36, "JOHNNY"}});
    past_title();
    expect_welcome(500, 0);
    past_welcome();
    leave();
    EXPECT_EQ(callers_entry(), "");
    restart_with_drop({{36, "ZED"}});
    past_title();
    expect_welcome(0, 3);
}

TEST_F(Day, AResetWaitsForTheTablesLockAndTellsTheCaller) {
    table_with_entry("833,John Doe,4,,," + date_last_month(), date_last_month());
    const std::string before = dir.read("ZILCHO.LDR");
    const int held = hold_table_lock();
    start();
    past_title();
    expect_told_busy();
    EXPECT_EQ(dir.read("ZILCHO.LDR"), before) << "the table was rewritten while another node held it";
    ::close(held);
    expect_welcome(0, 3);
    EXPECT_EQ(ladder()[7], "0,No Name,,,,," + date_from_today(0));
}

// The month is looked at again under the lock: a node that found last
// month's table and had to wait leaves alone the table another node has
// meanwhile started afresh and posted to.
TEST_F(Day, AResetDecidedBeforeAnotherNodesFreshStartLeavesThatTableAlone) {
    table_with_entry("833,John Doe,4,,," + date_last_month(), date_last_month());
    const std::vector<std::string> before = ladder();
    const int held = hold_table_lock();
    start();
    past_title();
    expect_told_busy();
    const std::string today = date_from_today(0);
    std::vector<std::string> fresh = fresh_table(before, today, "0,No Name,,,,," + today);
    fresh[0].replace(0, 10, " 40, 10, 2");
    fresh.insert(fresh.begin() + 8, "1000,Other Caller,2,,," + today);
    std::string all;
    for (const std::string& line : fresh) all += line + "\r\n";
    dir.write("ZILCHO.LDR", all);
    ::close(held);
    expect_welcome(0, 3);
    past_welcome();
    leave();
    const std::vector<std::string> after = ladder();
    EXPECT_NE(std::find(after.begin(), after.end(), "1000,Other Caller,2,,," + today), after.end())
        << "the other node's post was lost\n" << dir.read("ZILCHO.LDR");
}

TEST_F(Day, AfterTheResetTheBulletinNamesTheMonthJustEndedAndItsLeader) {
    table_with_entry("833,John Doe,4,,," + date_last_month(), date_last_month());
    std::vector<std::string> lines = ladder();
    lines[1] = "ZILCHO.BLT";
    std::string all;
    for (const std::string& line : lines) all += line + "\r\n";
    dir.write("ZILCHO.LDR", all);
    start();
    to_menu();
    leave();
    const std::string bulletin = dir.read("ZILCHO.BLT");
    const std::string last_month = date_last_month();
    const int month = std::stoi(last_month.substr(0, 2)), year = std::stoi(last_month.substr(6));
    EXPECT_THAT(bulletin, HasSubstr("The high score leader for " + date_of(year, month, 1) + " to " +
                                    date_of(year, month + 1, 0) + " was"));
    EXPECT_THAT(bulletin, HasSubstr("John Doe with 833 points."));
}

// The door's clock runs ten times as fast (libfaketime) for a caller with
// three minutes left: the time runs out while the caller waits at "play
// again", and the round just won is stored all the same.
TEST_F(Day, TimeRunningOutAfterAWonRoundLeavesTheRoundStored) {
    start("GR",
          {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"},
           {"FAKETIME", "@" + date_of_today_for_faketime() + " 10:00:00 x10"}},
          {{18, "180"}, {19, "3"}});
    to_board();
    const int guesses = solve_round();
    ASSERT_GT(guesses, 0);
    expect_centred(20, "Do You want to play again (y/n) ? ");
    EXPECT_NE(door->wait(40), -1) << "the caller's time did not run out\n" << shown();
    EXPECT_EQ(callers_entry(), std::to_string(1000 / guesses) + ",John Doe,2,,," + date_from_today(0));
}

TEST_F(Day, FirstRunInANewMonthStartsTheTableAfresh) {
    table_with_entry("833,John Doe,4,,," + date_last_month(), date_last_month());
    std::vector<std::string> before = ladder();
    start();
    past_title();
    expect_welcome(0, 3);
    EXPECT_EQ(ladder(), fresh_table(before, date_from_today(0), "833,John Doe,4,,," + date_from_today(0)));
}

struct MonthCase {
    const char* name;
    const char* now;        // the door's clock (libfaketime)
    const char* last_month; // a day of the month before, MM-DD-YYYY
    const char* dates;      // header fields 10 to 12 of the fresh table
};

class NewMonth : public Day, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(NewMonth, TheFreshTableDatesTheMonthJustEndedAndThisOne) {
    const MonthCase& c = GetParam();
    table_with_entry("833,John Doe,4,,," + std::string(c.last_month), c.last_month);
    start("GR", {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"},
                 {"FAKETIME", std::string("@") + c.now}});
    past_title();
    expect_welcome(0, 3);
    EXPECT_EQ(ladder()[0], std::string(" 40, 10, 1, 0, 1, 1, 1, 1, 0,") + c.dates);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewMonth,
                         ::testing::Values(MonthCase{"January", "2027-01-10 12:00:00", "12-15-2026",
                                                     "01-31-2027,12-31-2026,12-01-2026"},
                                           MonthCase{"MarchOfALeapYear", "2028-03-01 12:00:00", "02-15-2028",
                                                     "03-31-2028,02-29-2028,02-01-2028"},
                                           MonthCase{"MarchOfAnotherYear", "2027-03-31 12:00:00", "02-15-2027",
                                                     "03-31-2027,02-28-2027,02-01-2027"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    const char* table;  // nullptr: no table at all
    int16_t number;
    const char* message;
};

class BrokenTable : public Day, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTable, EndsTheDoorWithTheGamesReportAndALogLine) {
    const BrokenCase& c = GetParam();
    if (c.table) dir.write("ZILCHO.LDR", c.table);
    else fs::remove(dir.path() / "ZILCHO.LDR");
    start();
    past_title();
    EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen& s) {
        return s.dump().find("Error #" + number_text(c.number) + " in line 300.") != std::string::npos;
    })) << shown();
    EXPECT_THAT(screen().dump(), HasSubstr(c.message));
    EXPECT_THAT(screen().dump(), HasSubstr("\nPlease notify SysOp: Program failure in Main Module of « Z I L C H O »."));
    EXPECT_EQ(door->wait(15), 1) << "a door ended by a failure says so\n" << shown();
    std::string log;
    for (const auto& entry : fs::directory_iterator(dir.path() / "LIB"))
        if (entry.path().extension() == ".LOG") log = dir.read("LIB/" + entry.path().filename().string());
    EXPECT_TRUE(std::regex_search(log, std::regex("ZILCHO Error " + std::to_string(c.number) + " at Line 300 on Node #1")))
        << log;
    if (c.table) {
        EXPECT_EQ(dir.read("ZILCHO.LDR"), c.table) << "the table was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenTable,
                         ::testing::Values(BrokenCase{"Missing", nullptr, 53, "File not found."},
                                           BrokenCase{"ThreeLines", " 10, 10, 0\r\n\r\n\r\n", 62,
                                                      "Input past end of file."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
