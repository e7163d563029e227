#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "platform/files.h"

namespace gk::dropfile {
namespace {

// The file goes back to the BBS with the line end it was read with.
std::string& line_end() {
    static std::string end = "\r\n";
    return end;
}

// A line as it goes back: without the blanks at its ends.
std::string_view trimmed_line(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return {};
    const std::size_t first = text.find_first_not_of(' ');
    return text.substr(first, last + 1 - first);
}

}  // namespace

// Every line of the file is kept, however many there are, so that the writer
// gives the BBS back each line it wrote. The count element stops at what a
// 16-bit integer holds; the table itself is the reader's count.
void read_line_table() {
    std::vector<std::string> lines = platform::read_lines(USR.DROP_FILE_S, &line_end());
    for (std::string& text : lines) TRUN(text);
    VAR.DROP_LINES = std::move(lines);
    VAR.DROP_LINE_COUNT = static_cast<int16_t>(std::min<std::size_t>(VAR.DROP_LINES.size(), INT16_MAX));
}

const std::string& line(int n) {
    static const std::string kEmpty;
    if (n < 1 || static_cast<std::size_t>(n) > VAR.DROP_LINES.size()) return kEmpty;
    return VAR.DROP_LINES[n - 1];
}

void put_line(int n, std::string_view text) {
    if (n >= 1 && static_cast<std::size_t>(n) <= VAR.DROP_LINES.size()) VAR.DROP_LINES[n - 1] = text;
}

void need_caller(int name_line, std::initializer_list<int> time_lines) {
    const int last = std::max(name_line, std::min(time_lines));
    if (VAR.DROP_LINES.size() < static_cast<std::size_t>(last)) raise_error(62);
    auto holds_number = [](int n) {
        std::string_view text = line(n);
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
        return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
    };
    if (line(name_line).empty() || std::none_of(time_lines.begin(), time_lines.end(), holds_number)) raise_error(13);
}

// The table itself stays as it is.
void write_line_table() {
    std::size_t size = 0;
    for (const std::string& text : VAR.DROP_LINES) size += text.size() + line_end().size();
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& text : VAR.DROP_LINES) (bytes += trimmed_line(text)) += line_end();
    platform::replace_file(USR.DROP_FILE_S, bytes);
}

}  // namespace gk::dropfile
