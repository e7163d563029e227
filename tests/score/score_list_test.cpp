// The list offered to the caller, read off the caller's byte stream, and the
// bulletins, compared byte for byte with files made by hand.
#include <fstream>
#include <sstream>

#include "score/score_fixture.h"

namespace {

using gk::USR;
using test::score_file;

// The caller's bytes without escape sequences and backspaces (so a prompt's
// erasing leaves it readable), as lines.
std::vector<std::string> text_lines(const std::string& sent) {
    std::string text;
    for (std::size_t at = 0; at < sent.size(); ++at) {
        char ch = sent[at];
        // Skips to the letter that ends the sequence; the loop's own step then passes that letter.
        if (ch == '\x1b') {
            while (at < sent.size() && !std::isalpha(static_cast<unsigned char>(sent[at]))) ++at;
        } else if (ch != '\r' && ch != '\b') {
            // Line feeds are kept, as they divide the lines below.
            text += ch;
        }
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What each line of the list is: H a page heading (the column heading), an
// entry by its letter, F a footing (the closing line), M the MORE prompt, E
// the ENTER prompt.
std::string page_marks(const std::string& sent) {
    // Lines that match nothing, such as the opening question or the leader lines, leave no mark.
    std::string marks;
    for (const std::string& line : text_lines(sent)) {
        if (line == "Name  Score") marks += 'H';
        else if (line.find(". Player ") != std::string::npos) marks += line[line.find(". Player ") + 9];
        else if (line == "Play again tomorrow") marks += 'F';
        else if (line.find("<E> to end") != std::string::npos) marks += 'M';
        else if (line.find("<any key>") != std::string::npos) marks += 'E';
    }
    return marks;
}

// Builds a ladder of players A, B, C and so on with scores 100, 99, 98, already in falling order.
// The letters run out after 26.
std::string players(int count) {
    std::string header = " 20, " + std::to_string(count) + ", " + std::to_string(count) +
                         ", 1, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994";
    std::vector<std::string> entries;
    for (int n = 0; n < count; ++n)
        entries.push_back(std::to_string(100 - n) + ",Player " + std::string(1, static_cast<char>('A' + n)) + ",,,,06-01-1994");
    return score_file(header, entries);
}

class ScoreList : public test::ScoreTable {
protected:
    // The keys are queued first because SHOW_SCORE reads them as it runs. The first take_sent
    // throws away earlier output, so only the list is returned.
    std::string show(const std::string& keys) {
        line->feed(keys);
        line->take_sent();
        SHOW_SCORE();
        return line->take_sent();
    }
};

TEST_F(ScoreList, TenEntriesMakeOnePageEndingWithEnter) {
    dir.write("ZILCHO.LDR", players(10));
    // The y answers the opening question and the Enter answers the closing prompt.
    EXPECT_EQ(page_marks(show("y\r")), "HABCDEFGHIJFE");
}

TEST_F(ScoreList, ElevenEntriesMakeASecondPageOfOne) {
    dir.write("ZILCHO.LDR", players(11));
    // The first Enter accepts the default Y, the second passes MORE and the third ends the list.
    // The heading and the footing are repeated on page two.
    EXPECT_EQ(page_marks(show("\r\r\r")), "HABCDEFGHIJFMHKFE");
}

TEST_F(ScoreList, EAtMoreEndsTheListAtOnce) {
    dir.write("ZILCHO.LDR", players(11));
    std::string sent = show("\re");
    EXPECT_EQ(page_marks(sent), "HABCDEFGHIJFM");
    // The output must stop with the erasing of the prompt's last character.
    EXPECT_TRUE(sent.ends_with(USR.BS_S)) << "more was written after the prompt";
}

TEST_F(ScoreList, NoShowsNothingMore) {
    dir.write("ZILCHO.LDR", players(3));
    std::vector<std::string> lines = text_lines(show("n"));
    // The empty first line comes from the line feed sent before the question, and the final n is
    // the echo of the key.
    EXPECT_EQ(lines, (std::vector<std::string>{"", "Do you want to see the challenge ladder list (Y/n) n"}));
}

TEST_F(ScoreList, EntryLinesAndLeadersAreLaidOutOnEightyColumns) {
    USR.SCORE_FIELDS = 2;
    USR.SCORE_MONEY = 1;
    dir.write("ZILCHO.LDR", score_file(" 20, 10, 1, 1, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                       {"$7.25,Ann Lee,3 wins,a field too wide,,06-01-1994"}));
    std::vector<std::string> lines = text_lines(show("\r\r"));
    // Compares whole lines, so the leading spaces count as well.
    auto has = [&](const std::string& wanted) { return std::find(lines.begin(), lines.end(), wanted) != lines.end(); };
    // Each extra field is 11 columns wide: "3 wins" is padded on the left, and "a field too wide"
    // is cut to its first 11 characters.
    const std::string two_empty_fields(22, ' ');
    EXPECT_TRUE(has(std::string(7, ' ') + "1. Ann Lee" + std::string(28, ' ') + "$7.25" + "     3 wins" + "a field too"))
        << ::testing::PrintToString(lines);
    // The file has one entry, yet place 2 is listed too, as No Name with $0. Its score ends in the
    // same column 50 as the one above.
    EXPECT_TRUE(has(std::string(7, ' ') + "2. No Name" + std::string(31, ' ') + "$0" + two_empty_fields));
    // Centred on 80 columns: the text is 38 long, and (80 - 38) / 2 = 21 spaces. The next line is
    // 26 long, giving 27.
    EXPECT_TRUE(has(std::string(21, ' ') + "The current challenge ladder leader is"));
    EXPECT_TRUE(has(std::string(27, ' ') + "Ann Lee with $7.25 points."));
}

// Bulletins.

std::string expected(const std::string& name) {
    // SCORE_BULLETINS is a directory set by the build. Binary mode keeps the bytes exactly as they
    // are in the file.
    std::ifstream in(std::string(SCORE_BULLETINS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Bulletin : public test::ScoreTable {
protected:
    // A new player's GET.SCORE writes the table, and with it the bulletins.
    void write_table_naming(const std::string& bulletins,
                            const std::string& title = "Top [ZILCHO] players [June 1994 ladder] now") {
        USR.SCORE_FIELDS = 1;
        USR.SCORE_UNITS_S = "games";
        std::string file = score_file(" 20, 3, 2, 1, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                      {"30,Ann Lee,5,,,06-01-1994", "20,Bob Ray,12,,,06-02-1994"});
        // The three line ends are the end of the header and two empty lines. `bulletins` takes the
        // place of those two, so it must hold exactly two lines, each with its CR LF, or the later
        // lines of the ladder would shift.
        file.replace(file.find("\r\n\r\n\r\n"), 6, "\r\n" + bulletins);
        // 18 is the length of the title that score_file writes.
        file.replace(file.find("[ZILCHO]The ladder"), 18, title);
        dir.write("ZILCHO.LDR", file);
        USR.SCORE = 0;
        GET_SCORE();
    }
};

TEST_F(Bulletin, WithAtCodesOneFileCarriesThem) {
    USR.AT_CODES = 1;
    // The spaces around the first name are not part of the file name: the bulletin is found as
    // BULL.TXT.
    write_table_naming(" BULL.TXT \r\nBULL.ANS\r\n");
    EXPECT_EQ(dir.read("BULL.TXT"), expected("at_codes.txt"));
    EXPECT_FALSE(gk::platform::file_matches("BULL.ANS"));
}

TEST_F(Bulletin, WithoutCodesAPlainFileAndAnAnsiCopy) {
    write_table_naming("BULL.TXT\r\nBULL.ANS\r\n");
    EXPECT_EQ(dir.read("BULL.TXT"), expected("plain.txt"));
    EXPECT_EQ(dir.read("BULL.ANS"), expected("ansi.txt"));
}

TEST_F(Bulletin, IsLockedOnANetworkOfNodes) {
    USR.MULTI_NODE = 1;
    // The second name is left empty, but its line end must stay to keep the ladder's line count.
    write_table_naming("BULL.TXT\r\n\r\n");
    EXPECT_EQ(dir.read("BULL.TXT"), expected("plain.txt"));
    // The lock file is still there after the write, and the bulletin's content is the same as
    // without a lock.
    EXPECT_TRUE(gk::platform::file_matches("BULL.TXT.LCK"));
}

// The second bracketed part loses its eleventh character to "#"; one
// without an eleventh character has no room for it and stays as written.
struct TitleCase {
    const char* title;
    const char* with_codes;  // the bulletin's title line with @X codes
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from Bulletin.
class BulletinTitle : public Bulletin, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BulletinTitle, KeepsTheTemplatesText) {
    USR.AT_CODES = 1;
    write_table_naming("BULL.TXT\r\n\r\n", GetParam().title);
    // The title is the bulletin's second line. at() throws if the file is shorter, which fails the
    // test instead of reading past the end.
    EXPECT_EQ(gk::platform::read_lines("BULL.TXT").at(1), GetParam().with_codes);
}

// In "0123456789AB" the eleventh character, A, becomes "#" in colour 0D and the B after it gets
// 0C. "0123456789" has only ten, so it stays whole, and an empty pair of brackets keeps its colour
// codes. The last case has no second part at all.
INSTANTIATE_TEST_SUITE_P(
    Titles, BulletinTitle,
    ::testing::Values(
        TitleCase{"[PROBE] of [Dec] end", "@X0D@X0F[@X0BPROBE@X0F]@X0D of @X0F[@X0BDec@X0F]@X0D end"},
        TitleCase{"[PROBE] of [0123456789] end", "@X0D@X0F[@X0BPROBE@X0F]@X0D of @X0F[@X0B0123456789@X0F]@X0D end"},
        TitleCase{"[PROBE] of [0123456789AB] end",
                  "@X0D@X0F[@X0BPROBE@X0F]@X0D of @X0F[@X0B0123456789@X0D#@X0CB@X0F]@X0D end"},
        TitleCase{"[PROBE] of [] end", "@X0D@X0F[@X0BPROBE@X0F]@X0D of @X0F[@X0B@X0F]@X0D end"},
        TitleCase{"Just [PROBE]", "@X0DJust @X0F[@X0BPROBE@X0F]@X0D"}));

}  // namespace
