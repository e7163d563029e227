// ZILCHO's screens on the caller's terminal: the colour title and the plain
// one (no escape codes at all for a caller without ANSI), the menu and its
// answers, the instructions with their frame, ending at the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "zilcho_caller.h"

namespace {

namespace fs = std::filesystem;

// Every test calls start() itself instead of having the fixture do it, because one starts the door
// with "NG" and another must write ZILCHO.CFG first.
class Screens : public test::Zilcho {
protected:
    // Counts in all the bytes received so far, not on the screen, so a menu drawn again over an
    // identical one still raises the count. Matches don't overlap, as the search goes on behind
    // each one. The text must not be empty: the position would never advance and the loop would
    // not end.
    int count_of(const std::string& text) const {
        int count = 0;
        const std::string& bytes = caller->bytes();
        for (std::size_t at = 0; (at = bytes.find(text, at)) != std::string::npos; at += text.size()) ++count;
        return count;
    }
};

TEST_F(Screens, ColourTitleIsDrawnInItsColours) {
    start();
    expect_at(22, 21, "Press <ENTER> to continue <E> to end...");
    const test::TerminalScreen& s = screen();
    EXPECT_EQ(s.text_at(1, 1, 3), "╔══");
    EXPECT_EQ(s.fore(1, 1), 4) << "frames are blue";
    EXPECT_EQ(s.text_at(20, 79, 1), "╝");
    // size() counts bytes, and each frame character takes three in UTF-8, so a full row of 79
    // columns is 237 bytes.
    EXPECT_EQ(s.row(1).size(), std::string("╔").size() * 79) << "79 columns";
    // Block letters: red, their top row white highlights on red.
    int letters = s.find_col(8, "█████████");
    // Stops the test here when the letters are missing, since the checks below use the column
    // found.
    ASSERT_GT(letters, 0) << s.dump();
    EXPECT_EQ(s.fore(8, letters), 1);
    EXPECT_EQ(s.text_at(4, letters, 1), "▀");
    EXPECT_EQ(s.fore(4, letters), 7);
    EXPECT_EQ(s.back(4, letters), 1);
    // The version in its own frame, the slogan in yellow with ZILCHO red and " !!!" white.
    int version = s.find_col(11, "Version 2.0");
    ASSERT_GT(version, 0) << s.dump();
    // The frame's side and one blank stand before the text, which puts the corner two columns to
    // its left.
    EXPECT_EQ(s.text_at(10, version - 2, 1), "╔");
    int slogan = s.find_col(15, "Can you Guess the 3-Digit Number");
    ASSERT_GT(slogan, 0) << s.dump();
    EXPECT_EQ(s.fore(15, slogan), 3);
    int word = s.find_col(16, "ZILCHO !!!");
    ASSERT_GT(word, 0) << s.dump();
    // Two columns back steps over the blank before ZILCHO to the words in front of it; seven
    // columns on passes "ZILCHO " and lands on the first exclamation mark.
    EXPECT_EQ(s.fore(16, word - 2), 3);
    EXPECT_EQ(s.fore(16, word), 1);
    EXPECT_EQ(s.fore(16, word + 7), 7);
}

TEST_F(Screens, CallerWithoutAnsiGetsThePlainTitleAndNoEscapeCodesAtAll) {
    start("NG");
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
        return caller->bytes().find("Press <ENTER> to continue <E> to end...") != std::string::npos;
    })) << caller->bytes();
    // The picture as whole lines of 79 CP437 characters.
    const std::string& bytes = caller->bytes();
    // These are the raw CP437 bytes as sent, where \xBA is the double vertical bar, and not the
    // UTF-8 that the screen's text is compared with.
    const std::string version = "\xBA Version 2.0 \xBA";
    std::size_t at = bytes.find(version);
    ASSERT_NE(at, std::string::npos) << bytes;
    // From the version the search goes back to the line end before it and forward to the one
    // after. CP437 has one byte per character, so the distance between them is the width in
    // columns.
    std::size_t line_start = bytes.rfind("\r\n", at) + 2;
    EXPECT_EQ(bytes.find("\r\n", at) - line_start, 79u);
    EXPECT_EQ(bytes.substr(line_start, 1), "\xBA");

    caller->type("\r");
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
        return caller->bytes().find("Press <any key> to continue...") != std::string::npos;
    }));
    caller->type(" ");
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
        return caller->bytes().find("What is your choice ? ") != std::string::npos;
    }));
    caller->type("3\r");
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
        return caller->bytes().find("GUESS # 1: ") != std::string::npos;
    }));
    // Two digits are too few for a guess, which brings the error message into the bytes checked
    // below.
    caller->type("12\r");
    ASSERT_TRUE(caller->wait_until([&](const test::TerminalScreen&) {
        return caller->bytes().find("Try guessing a 3-Digit number.") != std::string::npos;
    }));
    caller->settle();
    // Searches everything since the start, so the title, the menu, the board and the refused guess
    // must all be free of escape codes.
    EXPECT_EQ(caller->bytes().find('\x1b'), std::string::npos) << caller->bytes();
}

TEST_F(Screens, MenuHasItsLogoFrameAndColouredChoices) {
    start();
    to_menu();
    const test::TerminalScreen& s = screen();
    const int logo_colours[] = {4, 5, 6};
    for (int row = 2; row <= 4; ++row) {
        int col = 1;
        while (col <= 80 && s.text_at(row, col, 1) == " ") ++col;
        // On a blank row the loop above ends with col at 81; stopping here keeps the colour check
        // off a column that doesn't exist.
        ASSERT_LE(col, 80) << "no logo on row " << row << "\n" << s.dump();
        EXPECT_EQ(s.fore(row, col), logo_colours[row - 2]) << "row " << row;
    }
    EXPECT_EQ(s.text_at(5, 40, 4), "v2.0");
    EXPECT_EQ(s.fore(5, 40), 7);
    EXPECT_EQ(s.text_at(7, 12, 1), "╔");
    EXPECT_EQ(s.text_at(7, 68, 1), "╗");
    EXPECT_EQ(s.fore(7, 12), 4);
    EXPECT_EQ(s.text_at(8, 30, 18), "M A I N    M E N U");
    EXPECT_EQ(s.fore(8, 30), 3);
    const char* choices[] = {"[1]  Top Scores", "[2]  Instructions", "[3]  Play the Game",
                             "[4]  EXIT back to The Test Board"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.text_at(11 + i, 16, static_cast<int>(std::string(choices[i]).size())), choices[i]);
        EXPECT_EQ(s.fore(11 + i, 16), 7) << "bracket white";
        EXPECT_EQ(s.fore(11 + i, 17), 1) << "digit red";
        // "[1]  " fills columns 16 to 20, so the words begin at 21.
        EXPECT_EQ(s.fore(11 + i, 21), 6) << "words cyan";
    }
    EXPECT_EQ(s.fore(16, 21), 1) << "the prompt is red";
    EXPECT_EQ(s.cursor_row(), 16);
    // The prompt "What is your choice ? " has 22 characters with its last blank: from column 21 it
    // leaves the cursor at 43.
    EXPECT_EQ(s.cursor_col(), 43);
}

TEST_F(Screens, AnEmptyAnswerIsReadAgainAndAnUnknownOneRedrawsTheMenu) {
    start();
    to_menu();
    const std::string title = "M A I N    M E N U";
    ASSERT_EQ(count_of(title), 1);
    caller->type("\r");
    caller->settle();
    EXPECT_EQ(count_of(title), 1) << "an empty answer redrew the menu";
    EXPECT_EQ(screen().cursor_row(), 16);
    EXPECT_EQ(screen().cursor_col(), 43);
    for (const char* answer : {"5", "x"}) {
        // Taken before the answer is typed. The old menu is still on the screen, so only a higher
        // count proves that a new one was drawn: 1 to 2 for "5", then 2 to 3 for "x".
        int before = count_of(title);
        caller->type(std::string(answer) + "\r");
        EXPECT_TRUE(caller->wait_until([&](const test::TerminalScreen&) { return count_of(title) == before + 1; }))
            << answer;
        at_menu();
    }
}

TEST_F(Screens, InstructionsAreCentredInTheirColoursInsideTheAnimatedFrame) {
    start();
    to_menu();
    choose("2");
    expect_at(22, 26, "Press <any key> to continue...");
    const test::TerminalScreen& s = screen();
    struct Line {
        int row;
        const char* text;
        int colour;
    };
    const Line lines[] = {{6, "I am thinking of a THREE-Digit Number.  Try to Guess", 6},
                          {7, "my number and I will give you Clues as follows:", 3},
                          {9, "PICO   - ONE Digit CORRECT but in the WRONG Position", 2},
                          {10, "FERMI  - ONE Digit CORRECT and in the RIGHT Position", 5},
                          {11, "ZILCHO - NO Digits CORRECT", 7},
                          {13, "I almost forgot, no 2 digits are the same.......", 6},
                          {14, "You will also get 3 numbers to quess per day....", 6},
                          {16, "HELPFUL HINT: - Zero will never be the first number.", 1},
                          {17, "- And the PICO and FERMI are NOT in the", 1},
                          {18, "  order of the numbers.", 1}};
    for (const Line& line : lines) {
        int col = s.find_col(line.row, line.text);
        EXPECT_GT(col, 0) << line.text << "\n" << s.dump();
        // A missing line is reported above and the loop goes on to the others; its colour is
        // skipped, as there is no column to look at.
        if (col > 0) {
            // Two columns in is a visible character on every line, even on row 18, whose text
            // starts with two blanks.
            EXPECT_EQ(s.fore(line.row, col + 2), line.colour) << line.text;
        }
    }
    EXPECT_EQ(s.text_at(5, 7, 2), "╔═");
    EXPECT_EQ(s.text_at(5, 73, 2), "═╗");
    EXPECT_EQ(s.text_at(19, 7, 2), "╚═");
    EXPECT_EQ(s.text_at(19, 73, 2), "═╝");
    for (int row = 6; row <= 18; ++row) {
        EXPECT_EQ(s.text_at(row, 7, 1), "║") << row;
        EXPECT_EQ(s.text_at(row, 74, 1), "║") << row;
    }
    EXPECT_EQ(s.fore(12, 7), 4);
    caller->type(" ");
    at_menu();
}

TEST_F(Screens, BoardHasItsTitleBarAndTwoColumnFrame) {
    start();
    to_board();
    const test::TerminalScreen& s = screen();
    EXPECT_EQ(s.text_at(2, 30, 11), "Z I L C H O");
    EXPECT_EQ(s.fore(2, 30), 7);
    EXPECT_EQ(s.back(2, 30), 4);
    struct Shade {
        int col;
        const char* text;
        int fore;
        int back;
    };
    // The pieces come in pairs mirrored around column 38, where the frame below has its divider:
    // columns 2 to 5 answer to 71 to 74, with the shades reversed.
    const Shade shades[] = {{2, "░▒▓█", 3, 1}, {71, "█▓▒░", 3, 1}, {6, "▓▒░", 3, 2}, {68, "░▒▓", 3, 2},
                            {10, "░▒▓█", 6, 2}, {63, "█▓▒░", 6, 2}, {14, "▓▒░", 6, 4}, {60, "░▒▓", 6, 4},
                            {17, "▓▒░", 4, 5},  {57, "░▒▓", 4, 5}};
    for (const Shade& shade : shades) {
        // Three columns are compared, and a shade character has three bytes in UTF-8, hence 9. Of
        // a four-character piece the last one is not checked.
        EXPECT_EQ(s.text_at(2, shade.col, 3), std::string(shade.text).substr(0, 9)) << shade.col;
        EXPECT_EQ(s.fore(2, shade.col), shade.fore) << shade.col;
        EXPECT_EQ(s.back(2, shade.col), shade.back) << shade.col;
    }
    EXPECT_EQ(s.text_at(3, 2, 2), "╔═");
    EXPECT_EQ(s.text_at(3, 38, 1), "╤");
    EXPECT_EQ(s.text_at(3, 74, 1), "╗");
    for (int row = 4; row <= 13; ++row) EXPECT_EQ(s.text_at(row, 38, 1), "│") << row;
    EXPECT_EQ(s.text_at(14, 38, 1), "╧");
    EXPECT_EQ(s.fore(14, 38), 4);
    EXPECT_EQ(s.fore(15, 5), 6) << "the round line is cyan";
}

// A BBS name of 67 characters is cut where the welcome's line ends inside
// its frame and where the menu's line ends, so that neither wraps.
TEST_F(Screens, ALongBoardNameIsCutToTheLine) {
    const std::string name = "The Extraordinarily Long Named Bulletin Board System Of Springfield";
    ASSERT_EQ(name.size(), 67u);
    // Must be in place before start(), so that the door runs with this name.
    dir.write("ZILCHO.CFG", "door.sys\r\n" + name + "\r\nSam\r\nSysop\r\n");
    start();
    past_title();
    const std::string welcome = "         John, welcome to ZILCHO on ";
    // Inside the frame, whose right side stands at column 74.
    const std::string shown_name = name.substr(0, 73 - welcome.size() - 1) + ".";
    expect_at(7, static_cast<int>(welcome.size()) + 1, shown_name);
    expect_at(7, 74, "║");
    EXPECT_EQ(screen().text_at(8, 8, 66), std::string(66, ' ')) << "the welcome wrapped\n" << shown();
    past_welcome();
    at_menu();
    const std::string exit = "[4]  EXIT back to ";
    // After 15 blanks and the 18 characters of the choice, 79 - 15 - 18 = 46 characters of the
    // name fit, so the line ends at column 79.
    EXPECT_EQ(screen().row(14), std::string(15, ' ') + exit + name.substr(0, 79 - 15 - exit.size()));
    EXPECT_EQ(screen().row(15), "") << "the menu wrapped\n" << shown();
}

TEST_F(Screens, EAtTheTitleEndsTheDoorBeforeTheMenu) {
    start();
    // Read before the key is typed, so that the strict comparison at the end holds only if
    // DOOR.SYS is written after this point.
    auto written = fs::last_write_time(dir.path() / "DOOR.SYS");
    expect_at(22, 21, "Press <ENTER> to continue <E> to end...");
    caller->type("e");
    EXPECT_EQ(door->wait(15), 0) << shown();
    caller->settle();
    // An absence proves something only once the door has ended; searched earlier, a menu still on
    // its way would be missed.
    EXPECT_EQ(caller->bytes().find("M A I N"), std::string::npos);
    EXPECT_NE(caller->bytes().find("Returning to "), std::string::npos);
    EXPECT_GT(fs::last_write_time(dir.path() / "DOOR.SYS"), written);
}

}  // namespace
