// ALIAS: the dialogue that gives a caller an alias. A caller who has one (from
// the drop file or the register) is never asked; anyone else may choose one:
// two words, each at most 15 characters and not "Sysop", at most 25 in all,
// used by nobody else. Wrong answers go back to the question they belong to;
// only "N" at the first question leaves, without an alias. Answers count
// runs of blanks as one and none at their ends; "Sysop" is refused as a word
// of an alias typed on one line too.
//
// A comma would split the alias's field of the register, and an "@" would
// make it a macro or a colour code wherever it is shown, so neither is
// allowed. The alias is checked again under the register's lock before it is
// recorded, so that two nodes cannot record the same alias at the same moment.
#include <algorithm>
#include <string>

#include "alias/register_lines.h"
#include "alias/register_lock.h"
#include "base/error.h"
#include "base/state.h"

namespace gk::alias {
namespace {

constexpr std::size_t kLongestWord = 15;
constexpr std::size_t kLongestAlias = 25;

void write_line(const std::string& text, int16_t colour = 3) {
    USR.FORE_COLOR = colour;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

// Writes the prompt in its colour and reads the caller's answer, upper-cased.
std::string answer_to(const std::string& prompt, int16_t colour, bool coloured_by_class) {
    USR.FORE_COLOR = colour;
    USR.OUT_TEXT_S = prompt;
    if (coloured_by_class) COLOR_CHK();
    IN_PUT();
    return USR.IN_TEXT_S;
}

bool holds_code_characters(const std::string& text) { return text.find_first_of(",@") != std::string::npos; }

bool allowed_word(const std::string& word) {
    return word.size() <= kLongestWord && word != "Sysop" && !holds_code_characters(word);
}

bool allowed_alias(const std::string& alias) { return alias.size() <= kLongestAlias && !holds_code_characters(alias); }

void refuse() { write_line("That alias is not allowed.  Please choose another.", 1); }

void refuse_in_use() { write_line("I'm sorry " + USR.FIRST_NAME_S + ", but that alias is already in use.", 1); }

std::string capitalised(const std::string& word) {
    USR.IN_TEXT_S = word;
    CAPS();
    return USR.IN_TEXT_S;
}

std::string in_name_case(const std::string& name) {
    USR.IN_TEXT_S = name;
    NAMEG();
    return USR.IN_TEXT_S;
}

// A word of an alias typed on one line that would pass the alias off as the SysOp's.
bool names_the_sysop(const std::string& alias) {
    for (std::size_t start = 0; start <= alias.size();) {
        std::size_t space = std::min(alias.find(' ', start), alias.size());
        if (capitalised(alias.substr(start, space - start)) == "Sysop") return true;
        start = space + 1;
    }
    return false;
}

bool wants_alias() {
    write_line("");
    return answer_to(USR.FIRST_NAME_S + ", do you wish to use an alias (Y/n) ", 7, true) != "N";
}

enum class FirstName { empty, whole_alias, word };

// The first name, asked until it is allowed; an answer of two or more words
// is the whole alias.
FirstName ask_first_name() {
    for (;;) {
        write_line("");
        std::string answer = single_spaced(answer_to("Enter the FIRST name of your alias? ", 2, false));
        if (answer.find(' ') != std::string::npos) {
            if (names_the_sysop(answer)) {
                refuse();
                continue;
            }
            USR.ALIAS_S = answer;
            return FirstName::whole_alias;
        }
        if (answer.empty()) return FirstName::empty;
        std::string word = capitalised(answer);
        if (!allowed_word(word)) {
            refuse();
            continue;
        }
        USR.ALIAS_FIRST_S = word;
        return FirstName::word;
    }
}

void ask_last_name() {
    for (;;) {
        write_line("");
        std::string answer = single_spaced(answer_to("Enter the LAST name of your alias? ", 2, false));
        if (answer.empty() || answer.find(' ') != std::string::npos) continue;
        std::string word = capitalised(answer);
        if (!allowed_word(word)) {
            refuse();
            continue;
        }
        USR.ALIAS_LAST_S = word;
        USR.ALIAS_S = USR.ALIAS_FIRST_S + " " + word;
        return;
    }
}

bool taken() {
    int16_t taken = 0;
    CHECK_ALIAS(taken);
    return taken == -1;
}

// The register holds the alias's words in name case; ALIAS$ stays as chosen.
void split_alias() {
    const std::string& alias = USR.ALIAS_S;
    std::size_t space = alias.find(' ');
    USR.ALIAS_FIRST_S = in_name_case(alias.substr(0, space));
    USR.ALIAS_LAST_S = in_name_case(space == std::string::npos ? "" : alias.substr(space + 1));
}

bool confirmed() {
    write_line(USR.FIRST_NAME_S + " " + USR.LAST_NAME_S + "  a.k.a  " + USR.ALIAS_FIRST_S + " " + USR.ALIAS_LAST_S, 6);
    write_line("");
    return answer_to("Is this correct (y/N) ", 7, true) == "Y";
}

// Records the alias unless another node recorded it since it was checked.
bool recorded() {
    RegisterLock lock;
    if (taken()) return false;
    append_caller();
    return true;
}

void say_recorded() {
    write_line("");
    write_line("Your alias has been recorded.  Have fun!", 6);
    write_line("");
    ENTER();
}

enum class Outcome { recorded, ask_again };

// From the first name to the alias recorded, or back to the first question.
Outcome choose_alias() {
    for (;;) {
        FirstName first = ask_first_name();
        if (first == FirstName::empty) return Outcome::ask_again;
        if (first == FirstName::word) ask_last_name();
        if (!allowed_alias(USR.ALIAS_S)) {
            refuse();
            continue;
        }
        if (taken()) {
            refuse_in_use();
            continue;
        }
        split_alias();
        if (!confirmed()) return Outcome::ask_again;
        if (!recorded()) {
            refuse_in_use();
            continue;
        }
        say_recorded();
        return Outcome::recorded;
    }
}

void forget_alias() {
    USR.ALIAS_S.clear();
    USR.ALIAS_FIRST_S.clear();
    USR.ALIAS_LAST_S.clear();
}

}  // namespace
}  // namespace gk::alias

extern "C" __attribute__((visibility("default"))) void ALIAS() {
    using namespace gk;
    if (!USR.ALIAS_S.empty()) return;
    int16_t found = 0;
    GET_ALIAS(found);
    if (found == -1) return;
    at_site(60600, [] {
        while (alias::wants_alias())
            if (alias::choose_alias() == alias::Outcome::recorded) return;
        alias::forget_alias();
    });
}
