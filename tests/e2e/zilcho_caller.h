// ZILCHO started as a BBS starts it: a pty as the caller's line, a DOOR.SYS with LF line ends, the door's and the kit's
// configuration files and the kit in a temporary directory. The scripted
// caller reads the screen and answers like a player, and can solve a round
// from the clues alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/example_door.h"
#include "support/caller_terminal.h"
#include "support/child_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace test {

struct Clue {
    int pico = 0;
    int fermi = 0;
    bool operator==(const Clue&) const = default;
};

// The clue a guess gets against a number, counted the way a player counts.
inline Clue clue_for(const std::string& number, const std::string& guess) {
    Clue clue;
    for (std::size_t i = 0; i < 3; ++i) {
        if (guess[i] == number[i]) ++clue.fermi;
        else if (number.find(guess[i]) != std::string::npos) ++clue.pico;
    }
    return clue;
}

// Every number the game may think of: three different digits, no leading 0.
inline std::vector<std::string> possible_numbers() {
    std::vector<std::string> all;
    for (int n = 100; n <= 999; ++n) {
        std::string s = std::to_string(n);
        if (s[0] != s[1] && s[1] != s[2] && s[0] != s[2]) all.push_back(s);
    }
    return all;
}

inline std::string number_text(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// Where the prompt of guess g stands on the board.
struct Spot {
    int row;
    int col;
};

inline Spot prompt_spot(int g) {
    if (g <= 9) return {g + 3, 5};
    if (g == 10) return {13, 4};
    return {g - 7, 40};
}

inline std::string prompt_text(int g) { return "GUESS #" + number_text(g) + ": "; }

// The column where the answer's clues begin (one after the blank written
// after the answer).
inline int clue_col(int g) { return prompt_spot(g).col + static_cast<int>(number_text(g).size()) + 14; }

class Zilcho : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("ZILCHO.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        std::filesystem::create_symlink(std::filesystem::path(KIT_DIRECTORY) / "libgatkit37.so",
                                        dir.path() / "LIB" / "libgatkit37.so");
        // The empty table a SysOp makes with the setup tool.
        ProgramResult made = run_program(SCORE_TOOL, {"create", (dir.path() / "ZILCHO.LDR").string()}, {});
        ASSERT_EQ(made.exit_status, 0) << made.err;
    }

    // Starts the door for a caller with ANSI ("GR") or without ("NG"); `drop`
    // changes lines of the DOOR.SYS by number.
    void start(const std::string& graphics = "GR", const std::map<std::string, std::string>& more = {},
               std::map<int, std::string> drop_lines = {}) {
        drop_lines[20] = graphics;
        std::string drop = door_sys(drop_lines);
        for (std::size_t at; (at = drop.find("\r\n")) != std::string::npos;) drop.replace(at, 2, "\n");
        dir.write("DOOR.SYS", drop);
        std::map<std::string, std::string> environment = {{"LIB", (dir.path() / "LIB").string()},
                                                           {"NODE", "1"},
                                                           {"PATH", "/usr/bin:/bin"},
                                                           {"GATKIT_COM1", caller->line_path()},
                                                           {"GATKIT_CONSOLE", "none"}};
        for (const auto& [name, value] : more) environment[name] = value;
        door = std::make_unique<ChildProcess>(program, std::vector<std::string>{"ZILCHO.CFG"}, environment,
                                              dir.path());
    }

    const TerminalScreen& screen() const { return caller->screen(); }

    std::string shown() const {
        std::string tail = caller->bytes().substr(caller->bytes().size() > 400 ? caller->bytes().size() - 400 : 0);
        std::string escaped;
        for (char c : tail) escaped += c == '\x1b' ? std::string("<ESC>") : std::string(1, c);
        return screen().dump() + "\n" + door->output() + "\nlast bytes from the door: " + escaped;
    }

    // Waits for text at a place; a failure shows the screen.
    void expect_at(int row, int col, const std::string& text, double seconds = 5) {
        EXPECT_TRUE(caller->wait_for_text(row, col, text, seconds)) << "row " << row << " col " << col << ": " << text
                                                                   << "\n" << shown();
    }

    // Column where the kit's centring puts a text written at column 1, or
    // (from_col 0) one written where the last line ended.
    static int centred_col(const std::string& text, int from_col = 1) {
        return (80 - static_cast<int>(text.size()) - from_col + 1) / 2 + std::max(from_col, 1);
    }

    void expect_centred(int row, const std::string& text, int from_col = 1) {
        expect_at(row, centred_col(text, from_col), text);
    }

    // Waits for the any-key prompt and answers it.
    void any_key() {
        EXPECT_TRUE(caller->wait_until([](const TerminalScreen& s) { return s.dump().find("Press <any key>") != std::string::npos; }))
            << shown();
        caller->type(" ");
    }

    bool showing_anywhere(const std::string& text) const { return screen().dump().find(text) != std::string::npos; }

    void past_title() {
        expect_at(22, 21, "Press <ENTER> to continue <E> to end...");
        caller->type("\r");
    }

    void past_welcome() {
        expect_at(22, 26, "Press <any key> to continue...");
        caller->type(" ");
    }

    void to_menu() {
        past_title();
        past_welcome();
        at_menu();
    }

    void at_menu() { expect_at(16, 21, "What is your choice ? "); }

    void choose(const std::string& choice) {
        at_menu();
        caller->type(choice + "\r");
    }

    // Title, welcome, menu, play: the board of the first round is up.
    void to_board() {
        to_menu();
        choose("3");
        expect_at(prompt_spot(1).row, prompt_spot(1).col, prompt_text(1));
    }

    // Waits for the prompt of guess g and answers it (`end` ends the line).
    void answer(int g, const std::string& text, const std::string& end = "\r") {
        Spot spot = prompt_spot(g);
        expect_at(spot.row, spot.col, prompt_text(g));
        EXPECT_TRUE(caller->wait_until([&](const TerminalScreen& s) {
            return s.cursor_row() == spot.row && s.cursor_col() == spot.col + static_cast<int>(prompt_text(g).size());
        })) << "cursor not after prompt " << g << "\n" << shown();
        caller->type(text + end);
    }

    // The clue of guess g as the screen shows it, once the game has moved on.
    Clue read_clue(int g) {
        Spot next = prompt_spot(g + 1);
        caller->wait_until([&](const TerminalScreen& s) {
            return s.text_at(prompt_spot(g).row, clue_col(g), 15) == "You GOT IT !!!!" ||
                   (g < 20 && s.text_at(next.row, next.col, static_cast<int>(prompt_text(g + 1).size())) ==
                                  prompt_text(g + 1)) ||
                   s.row(19).find("OH WELL") != std::string::npos;
        });
        std::string words = screen().text_at(prompt_spot(g).row, clue_col(g), 18);
        Clue clue;
        if (words.find("You GOT IT") != std::string::npos) return {0, 3};
        for (std::size_t at = 0; (at = words.find("PICO", at)) != std::string::npos; at += 4) ++clue.pico;
        for (std::size_t at = 0; (at = words.find("FERMI", at)) != std::string::npos; at += 5) ++clue.fermi;
        return clue;
    }

    // Plays the round on the board by reasoning from the clues; returns the
    // number of guesses it took, checking every clue against the number.
    // `end` ends each answer, as the caller's terminal sends Enter.
    int solve_round(const std::string& end = "\r") {
        std::vector<std::string> candidates = possible_numbers();
        std::vector<std::pair<std::string, Clue>> told;
        for (int g = 1; g <= 20; ++g) {
            std::string history;
            for (const auto& [earlier, said] : told)
                history += earlier + ": " + std::to_string(said.pico) + " PICO " + std::to_string(said.fermi) + " FERMI\n";
            EXPECT_FALSE(candidates.empty()) << "no number fits the clues\n" << history << shown();
            if (candidates.empty()) return 0;
            std::string guess = candidates.front();
            answer(g, guess, end);
            Clue clue = read_clue(g);
            told.emplace_back(guess, clue);
            if (clue.fermi == 3) {
                for (const auto& [earlier, said] : told) EXPECT_EQ(clue_for(guess, earlier), said) << earlier;
                return g;
            }
            std::vector<std::string> left;
            for (const std::string& number : candidates)
                if (clue_for(number, guess) == clue) left.push_back(number);
            candidates = left;
        }
        ADD_FAILURE() << "not solved in 20 guesses\n" << shown();
        return 0;
    }

    // The ladder's lines as stored.
    std::vector<std::string> ladder() const {
        std::vector<std::string> lines;
        std::string all = dir.read("ZILCHO.LDR");
        for (std::size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }

    TempDir dir;
    std::unique_ptr<CallerTerminal> caller = std::make_unique<CallerTerminal>();
    std::unique_ptr<ChildProcess> door;
    std::string program = ZILCHO_PROGRAM;  // the door start() starts
};

}  // namespace test
