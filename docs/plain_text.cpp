// Makes GATEKIT.DOC, the plain-text manual, from the markdown documents:
// headings underlined, tables as indented entries, code indented, backquotes
// and emphasis marks taken out, long lines wrapped at 78 columns.
//
//   plain_text OUT.DOC FILE.md...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWidth = 78;

// Takes out each backquote and asterisk wherever it stands, paired or not; underscores stay.
std::string without_marks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '`' && c != '*') out += c;
    return out;
}

// Writes `text` in words, the first line after `first`, the rest after `rest`.
void wrap(std::ostream& out, const std::string& text, const std::string& first, const std::string& rest) {
    std::istringstream words(text);
    std::string word, line = first;
    bool empty = true;
    while (words >> word) {
        // The 1 is the space before the word: after 70 bytes a word of 7 makes 78 and stays, one
        // of 8 moves down. A word too long for the width is never split, since an empty line takes
        // it whatever its length.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            out << line << '\n';
            line = rest;
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    out << line << '\n';
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    // Starts past the leading bar. A cell is kept only when a bar closes it, so text after the
    // last bar is dropped, and a bar after a backslash belongs to the cell.
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|' && row[i - 1] != '\\') {
            out.push_back(without_marks(cell));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

bool is_rule(const std::string& row) { return row.find_first_not_of("|-: ") == std::string::npos; }

void heading(std::ostream& out, const std::string& line) {
    // The index of the first space is the number of # signs: 2 for "## Title".
    std::size_t level = line.find(' ');
    std::string title = without_marks(line.substr(level + 1));
    out << '\n' << title << '\n';
    if (level <= 2) out << std::string(title.size(), level == 1 ? '=' : '-') << '\n';
}

void convert(std::istream& in, std::ostream& out) {
    std::string line, paragraph;
    bool in_code = false;
    // Each branch that writes calls this first, so that gathered text comes out before what
    // follows it.
    auto flush = [&] {
        if (!paragraph.empty()) wrap(out, without_marks(paragraph), "", "");
        paragraph.clear();
    };
    while (std::getline(in, line)) {
        // Tested before in_code, else the closing fence would be printed as code.
        if (line.rfind("```", 0) == 0) {
            flush();
            in_code = !in_code;
            continue;
        }
        // Comes before the tests below so that code starting with #, | or - is copied, not
        // interpreted.
        if (in_code || line.rfind("    ", 0) == 0) {
            flush();
            out << (in_code ? "    " : "") << line << '\n';
        } else if (line.rfind('#', 0) == 0) {
            flush();
            heading(out, line);
        } else if (line.rfind('|', 0) == 0) {
            flush();
            if (is_rule(line)) continue;
            std::vector<std::string> row = cells(line);
            std::string rest;
            // "| a | b | c |" gives a on one line, then "b / c" further in on the next.
            for (std::size_t i = 1; i < row.size(); ++i) rest += (i > 1 ? " / " : "") + row[i];
            wrap(out, row.empty() ? "" : row[0], "  ", "  ");
            if (!rest.empty()) wrap(out, rest, "        ", "        ");
        } else if (line.rfind("- ", 0) == 0) {
            flush();
            paragraph = line;
        } else if (line.find_first_not_of(' ') == std::string::npos) {
            flush();
            out << '\n';
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    // A last paragraph has no later line to flush it.
    flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: plain_text OUT.DOC FILE.md...\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "plain_text: cannot read %s\n", argv[i]);
            return 1;
        }
        if (i > 2) out << "\n\f\n";
        convert(in, out);
    }
    // Closing writes out what is still buffered, so the test after it also sees a late failure
    // such as a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "plain_text: cannot write %s\n", argv[1]);
        return 1;
    }
}
