// The lines of the alias register: one registration a line, four fields
// separated by commas (the caller's first and last name, the alias's first and
// last word), each read up to the next comma or the line's end with its
// leading spaces skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gk::alias {

struct Registration {
    std::string first, last;              // the caller, as the drop file named them
    std::string alias_first, alias_last;  // the alias, capitalised
};

// A name as a field holds it. A comma would split the field, a line end the
// line, and leading spaces are not read back: commas and line-end characters
// become spaces and leading spaces go, so that every name, whatever the drop
// file held, stays within its field and reads back as it was written.
std::string field_of(std::string_view name);

// An alias as it is compared and kept: every run of blanks made one blank,
// none left at either end, so that "JOE  SMITH" is "Joe Smith" and "joe "
// is one word.
std::string single_spaced(std::string_view text);

// The line of a registration, its names made fields (the alias's words
// single-spaced).
std::string registration_line(const Registration& registration);

// The registration a line holds; none for a line of other than four fields,
// which no registration ever wrote.
std::optional<Registration> parse_registration(std::string_view line);

// Every registration of the register file, in the order they were added. A
// missing register is created empty first.
std::vector<Registration> read_register(std::string_view file);

}  // namespace gk::alias
