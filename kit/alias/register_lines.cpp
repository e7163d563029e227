/*
 * Converts registrations to register lines and back. Writing cleans every field first, so the
 * three commas registration_line adds are the only ones in the line and parse_registration finds
 * four fields again. read_register runs each line of the file through that parser and drops those
 * it rejects.
 */
#include "alias/register_lines.h"

#include <algorithm>
#include <array>

#include "platform/files.h"

namespace gk::alias {

std::string field_of(std::string_view name) {
    std::string field(name);
    for (char& c : field)
        if (c == ',' || c == '\r' || c == '\n' || c == '\x1a') c = ' ';
    // A name of nothing but spaces finds no other character, and erasing up to npos leaves it
    // empty.
    field.erase(0, field.find_first_not_of(' '));
    return field;
}

std::string single_spaced(std::string_view text) {
    std::string spaced;
    for (char c : text) {
        if (c == ' ' && (spaced.empty() || spaced.back() == ' ')) continue;
        spaced += c;
    }
    // The loop lets through at most one blank in a row, so removing one is enough.
    if (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
    return spaced;
}

std::string registration_line(const Registration& registration) {
    return field_of(registration.first) + "," + field_of(registration.last) + "," +
           single_spaced(field_of(registration.alias_first)) + "," + single_spaced(field_of(registration.alias_last));
}

std::optional<Registration> parse_registration(std::string_view line) {
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        // A fifth field is refused before it could be stored past the array's end.
        if (count == fields.size()) return std::nullopt;
        std::size_t comma = line.find(',', start);
        std::string_view field = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        // For a blank or empty field the search gives npos, which min cuts to the field's size.
        field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
        fields[count++] = field;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != fields.size()) return std::nullopt;
    return Registration{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
}

std::vector<Registration> read_register(std::string_view file) {
    std::vector<Registration> registrations;
    platform::close_work_file();
    platform::create_file(file);
    for (const std::string& line : platform::read_lines(file))
        if (auto registration = parse_registration(line)) registrations.push_back(*std::move(registration));
    return registrations;
}

}  // namespace gk::alias
