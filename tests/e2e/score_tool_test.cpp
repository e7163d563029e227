// gatkit-score, the setup tool: an empty table the kit reads, its entries
// printed, and nothing lost to a mistaken command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The tests name files without a directory and read them back through their TempDir, so each makes
// that object before it runs the tool.
test::ProgramResult score_tool(const std::vector<std::string>& args) { return test::run_program(SCORE_TOOL, args, {}); }

// Splits at CR LF only: "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty lines in the middle are
// kept, the final line end adds none, and a bare LF stays inside its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        // Without a further line end, end is npos and the count is huge; substr cuts it to what is
        // left.
        lines.push_back(text.substr(start, end - start));
        // npos has to be tested first, since npos + 2 wraps round to 1 and the loop would start
        // over from there.
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(ScoreTool, CreatesAnEmptyLadderWithItsOptions) {
    test::TempDir dir;
    test::ProgramResult made = score_tool({"create", "ZILCHO.LDR", "--door", "Zilcho", "--qualify", "50", "--show", "20",
                                           "--fixed-show", "--period", "7", "--bulletin", "ZIL.BUL", "--ansi-bulletin",
                                           "ZIL.ANS"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    std::vector<std::string> lines = lines_of(dir.read("ZILCHO.LDR"));
    // Seven fixed lines, no entries, and a closing line. Stored entries would stand before the
    // last.
    ASSERT_EQ(lines.size(), 8u);
    // MatchesRegex must match the whole line, so nothing may follow the third date. Field 3 is the
    // number of entries stored, here 0.
    EXPECT_THAT(lines[0], MatchesRegex(R"( 50, 20, 0, 1, 1, 0, 0, 0, 7,[0-9][0-9]-[0-9][0-9]-[0-9]{4},[0-9][0-9]-[0-9][0-9]-[0-9]{4},[0-9][0-9]-[0-9][0-9]-[0-9]{4})"));
    EXPECT_EQ(lines[1], "ZIL.BUL");
    EXPECT_EQ(lines[2], "ZIL.ANS");
    // Entry 0 is a placeholder that the stored count leaves out.
    EXPECT_THAT(lines[3], MatchesRegex(R"(0,No Name,,,,[0-9][0-9]-[0-9][0-9]-[0-9]{4})"));
    EXPECT_EQ(lines[4], "[Zilcho] challenge ladder list");
    EXPECT_EQ(lines[7], "Scores of Zilcho");

    test::ProgramResult listed = score_tool({"list", "ZILCHO.LDR"});
    EXPECT_EQ(listed.exit_status, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("0 entries stored, 20 shown"));
    EXPECT_THAT(listed.out, HasSubstr("every 7 days"));
    EXPECT_THAT(listed.out, HasSubstr("one entry a player"));
}

// Header field 5 is 0: the kit enters every qualifying score of a player anew.
TEST(ScoreTool, MakesAHighScoreTableOfSeveralEntriesAPlayer) {
    test::TempDir dir;
    test::ProgramResult made = score_tool({"create", "GAME.SCR", "--several"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    EXPECT_THAT(lines_of(dir.read("GAME.SCR"))[0], MatchesRegex(R"( 10, 10, 0, 0, 0, 1, 0, 0, 0,[0-9][0-9]-.*)"));
    EXPECT_THAT(score_tool({"list", "GAME.SCR"}).out, HasSubstr("a player may hold several entries"));
}

TEST(ScoreTool, AHighScoreTableIsSortedMonthlyByDefault) {
    test::TempDir dir;
    ASSERT_EQ(score_tool({"create", "game.scr"}).exit_status, 0);
    // Field 5 is 1 where --several makes it 0, and field 6 is 1 where the ladder's is 0.
    EXPECT_THAT(lines_of(dir.read("game.scr"))[0], MatchesRegex(R"( 10, 10, 0, 0, 1, 1, 0, 0, 0,[0-9][0-9]-.*)"));
}

TEST(ScoreTool, ListsTheEntries) {
    test::TempDir dir;
    // Field 3 says 2, so the two lines after "u" are entries and "bye" is the closing line: 7 + 2
    // + 1 = 10 lines.
    dir.write("G.SCR", " 10, 10, 2, 0, 1, 1, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994\r\n\r\n\r\n0,x,,,,05-01-1994\r\n"
                       "[G]\r\nh\r\nu\r\n30,Ann Lee,5,,,06-01-1994\r\n$2.50,Bob Ray,,,,06-02-1994\r\nbye\r\n");
    test::ProgramResult listed = score_tool({"list", "G.SCR"});
    EXPECT_EQ(listed.exit_status, 0);
    EXPECT_THAT(listed.out, HasSubstr("    1  Ann Lee                             30  5"));
    // The score is stored as $2.50 but listed without its dollar sign.
    EXPECT_THAT(listed.out, HasSubstr("    2  Bob Ray                           2.50"));
    EXPECT_THAT(listed.out, HasSubstr("06-02-1994"));
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class ScoreToolRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ScoreToolRefuses, WithAMessageAndTheFileKept) {
    test::TempDir dir;
    // The header has no dates and the file ends early, so the same bytes serve as the table that
    // create must leave alone and as the one that list cannot read.
    const std::string kept = " 10, 10, 0, 0, 1, 1, 0, 0, 0\r\nshort\r\n";
    dir.write("OLD.SCR", kept);
    test::ProgramResult result = score_tool(GetParam().args);
    EXPECT_NE(result.exit_status, 0);
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    EXPECT_EQ(dir.read("OLD.SCR"), kept);
}

// "old.scr" is refused because of OLD.SCR, so the check for an existing file has to ignore case
// even where the filesystem does not.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScoreToolRefuses,
    ::testing::Values(Refusal{"existing", {"create", "OLD.SCR"}, "exists already"},
                      Refusal{"existing in another case", {"create", "old.scr"}, "exists already"},
                      Refusal{"no kind", {"create", "NEW.TXT"}, "ends in .SCR or .LDR"},
                      Refusal{"bad size", {"create", "NEW.SCR", "--show", "-1"}, "--show takes a whole number"},
                      Refusal{"comma in a name", {"create", "NEW.SCR", "--bulletin", "A,B"}, "may not hold a comma"},
                      Refusal{"several entries on a ladder", {"create", "NEW.LDR", "--several"}, "one entry a player"},
                      Refusal{"unreadable", {"list", "OLD.SCR"}, "not a readable score table"},
                      Refusal{"missing", {"list", "NONE.SCR"}, "no such file"},
                      Refusal{"unknown option", {"create", "NEW.SCR", "--size", "3"}, "usage:"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "bad size"
        // becomes "bad_size". Names must still differ after this.
        std::string name = info.param.name;
        // isalnum is undefined for a negative char, hence the cast.
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
