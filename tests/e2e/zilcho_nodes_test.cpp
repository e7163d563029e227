// ZILCHO on several nodes of one board sharing ZILCHO.LDR: callers arriving
// together in a new month all keep their entries (only one node starts the
// table afresh), and a caller on two nodes at once plays one set at a time,
// the rounds counted on both.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include "zilcho_caller.h"

namespace {

using test::number_text;

// The 15th of last month, MM-DD-YYYY.
std::string date_last_month() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    parts.tm_mday = 15;
    parts.tm_mon -= 1;
    std::mktime(&parts);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    return text;
}

// One node: its caller's terminal and the door the BBS started there.
struct Node {
    std::unique_ptr<test::CallerTerminal> caller = std::make_unique<test::CallerTerminal>();
    std::unique_ptr<test::ChildProcess> door;

    bool shows(const std::string& text, double seconds = 10) const {
        return caller->wait_until(
            [&](const test::TerminalScreen& s) { return s.dump().find(text) != std::string::npos; }, seconds);
    }
    std::string screen() const {
        return caller->screen().dump() + "\n" + door->output() + "\nstatus " + std::to_string(door->wait(0.1));
    }
};

// Waits until every node shows the text, reading all their lines in turn
// as callers' terminals do: a door whose caller reads nothing stalls.
bool all_show(std::vector<Node>& nodes, const std::string& text, double seconds = 30) {
    std::vector<bool> done(nodes.size(), false);
    for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
         std::chrono::steady_clock::now() < until;) {
        bool all = true;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!done[i]) done[i] = nodes[i].shows(text, 0.02);
            all = all && done[i];
        }
        if (all) return true;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_TRUE(done[i]) << "node " << i + 1 << ": " << text << "\n" << nodes[i].screen();
    return false;
}

class Nodes : public test::Zilcho {
protected:
    void SetUp() override {
        test::Zilcho::SetUp();
        // Each node has its drop file in a directory of its own, as a BBS writes them.
        dir.write("ZILCHO.CFG", "N%NODE%\\DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n");
    }

    void start_node(Node& node, int number, const std::string& caller_name) {
        std::string drop = test::door_sys({{10, caller_name}});
        for (std::size_t at; (at = drop.find("\r\n")) != std::string::npos;) drop.replace(at, 2, "\n");
        dir.write("N" + std::to_string(number) + "/DOOR.SYS", drop);
        node.door = std::make_unique<test::ChildProcess>(
            ZILCHO_PROGRAM, std::vector<std::string>{"ZILCHO.CFG"},
            std::map<std::string, std::string>{{"LIB", (dir.path() / "LIB").string()},
                                               {"NODE", std::to_string(number)},
                                               {"PATH", "/usr/bin:/bin"},
                                               {"GATKIT_COM1", node.caller->line_path()},
                                               {"GATKIT_CONSOLE", "none"},
                                               {"GATKIT_CONSOLE_DIR", dir.path().string()},
                                               {"ZILCHO_SEED", "4711"}},
            dir.path());
    }

    // A table of last month: its leader line and one caller's entry dated then.
    void table_of_last_month() {
        const std::string then = date_last_month();
        dir.write("ZILCHO.LDR", " 10, 10, 1, 0, 1, 0, 0, 0, 0," + then + "," + then + "," + then +
                                    "\r\n\r\n\r\n0,No Name,,,," + then +
                                    "\r\n[ZILCHO] challenge ladder list\r\n  Name\r\n  ----\r\n833,Old Timer,4,,," + then +
                                    "\r\nScores of ZILCHO\r\n");
    }

    void through_title_and_welcome_to_menu(Node& node) {
        ASSERT_TRUE(node.shows("Press <any key> to continue...")) << node.screen();
        node.caller->type(" ");
        ASSERT_TRUE(node.shows("What is your choice ? ")) << node.screen();
    }

    // Loses the round on the board with twenty guesses of 012 and says no to
    // another; back at the menu.
    void lose_round_and_stop(Node& node) {
        for (int g = 1; g <= 20; ++g) {
            ASSERT_TRUE(node.caller->wait_until([&](const test::TerminalScreen& s) {
                test::Spot spot = test::prompt_spot(g);
                return s.text_at(spot.row, spot.col, static_cast<int>(test::prompt_text(g).size())) == test::prompt_text(g) &&
                       s.cursor_row() == spot.row;
            })) << "guess " << g << "\n" << node.screen();
            node.caller->type("012\r");
        }
        ASSERT_TRUE(node.shows("Press <any key> to continue...")) << node.screen();
        node.caller->type(" ");
        ASSERT_TRUE(node.shows("Do You want to play again (y/n) ? ")) << node.screen();
        node.caller->type("n");
        ASSERT_TRUE(node.shows("I hope you had fun.")) << node.screen();
        node.caller->type(" ");
        ASSERT_TRUE(node.shows("What is your choice ? ")) << node.screen();
    }
};

TEST_F(Nodes, EightCallersArrivingTogetherInANewMonthAllKeepTheirEntries) {
    const char* names[] = {"ANN ONE", "BOB TWO", "CAT THREE", "DAN FOUR", "EVE FIVE", "FAY SIX", "GUS SEVEN", "HAL EIGHT"};
    for (int repetition = 1; repetition <= 3; ++repetition) {
        table_of_last_month();
        std::vector<Node> nodes(8);
        for (int n = 0; n < 8; ++n) start_node(nodes[static_cast<std::size_t>(n)], n + 1, names[n]);
        ASSERT_TRUE(all_show(nodes, "Press <ENTER> to continue <E> to end..."));
        for (Node& node : nodes) node.caller->type("\r");  // all at once past the title, into the daily check
        ASSERT_TRUE(all_show(nodes, "Press <any key> to continue..."));
        for (Node& node : nodes) node.caller->type(" ");
        ASSERT_TRUE(all_show(nodes, "What is your choice ? "));
        for (Node& node : nodes) node.caller->type("4\r");
        ASSERT_TRUE(all_show(nodes, "Returning to "));
        for (Node& node : nodes) EXPECT_EQ(node.door->wait(15), 0) << node.screen();

        const std::vector<std::string> table = ladder();
        ASSERT_GT(table.size(), 8u);
        EXPECT_EQ(table[0].substr(0, 10), " 40, 10, 9") << "one fresh table and eight callers in it, repetition "
                                                         << repetition;
        EXPECT_EQ(table[3].substr(0, 18), "833,Old Timer,4,,,") << "the leader of the month just ended";
        std::set<std::string> in_table;
        for (std::size_t i = 7; i < table.size(); ++i) {
            const std::size_t comma = table[i].find(',');
            if (comma != std::string::npos) in_table.insert(table[i].substr(comma + 1, table[i].find(',', comma + 1) - comma - 1));
        }
        for (const char* name : names) {
            std::string entered = name;
            for (std::size_t i = 1; i < entered.size(); ++i)
                if (entered[i - 1] != ' ') entered[i] = static_cast<char>(std::tolower(entered[i]));
            EXPECT_TRUE(in_table.count(entered)) << entered << " lost, repetition " << repetition;
        }
        EXPECT_FALSE(in_table.count("Old Timer")) << "last month's entries stayed";
    }
}

TEST_F(Nodes, ACallerOnTwoNodesPlaysOneSetAtATimeAndTheRoundsCountOnBoth) {
    Node first, second;
    start_node(first, 1, "JOHN DOE");
    start_node(second, 2, "JOHN DOE");
    for (Node* node : {&first, &second}) {
        ASSERT_TRUE(node->shows("Press <ENTER> to continue <E> to end...")) << node->screen();
        node->caller->type("\r");
        through_title_and_welcome_to_menu(*node);
    }
    first.caller->type("3\r");
    ASSERT_TRUE(first.shows("OK.  I have a number in mind for round 1 of 3.")) << first.screen();
    second.caller->type("3\r");
    EXPECT_TRUE(second.shows("You are playing ZILCHO on another node right now.")) << second.screen();
    EXPECT_FALSE(second.caller->screen().dump().find("GUESS #") != std::string::npos) << "a second set began";
    second.caller->type(" ");
    ASSERT_TRUE(second.shows("What is your choice ? ")) << second.screen();

    lose_round_and_stop(first);
    // The round lost on the first node counts on the second.
    second.caller->type("3\r");
    EXPECT_TRUE(second.shows("OK.  I have a number in mind for round 2 of 3.")) << second.screen();
    for (Node* node : {&first, &second}) {
        node->caller->hang_up();
        EXPECT_NE(node->door->wait(5), -1);
    }
    bool stored = false;
    for (const std::string& line : ladder()) stored = stored || line.rfind("0,John Doe,2,,,", 0) == 0;
    EXPECT_TRUE(stored) << dir.read("ZILCHO.LDR");
}

}  // namespace
