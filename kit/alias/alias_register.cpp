// GET.ALIAS, CHECK.ALIAS and PUT.ALIAS: the register of aliases, looked up by
// the caller's name or by an alias, and appended to.
#include "alias/register_lines.h"
#include "alias/register_lock.h"
#include "base/error.h"
#include "base/state.h"

namespace gk::alias {
namespace {

std::string upper(std::string text) {
    UCONV(text);
    return text;
}

}  // namespace

RegisterLock::RegisterLock() {
    if (USR.MULTI_NODE != 1) return;
    USR.ERR_CONTEXT = 70;
    USR.ERR_RETRIES = 0;
    at_site(60630, [&] { lock_.emplace(VAR.ALIAS_FILE_S); });
}

RegisterLock::~RegisterLock() {
    lock_.reset();
    USR.ERR_CONTEXT = 0;
}

// A register whose last line lost its line end (an editor, a Ctrl-Z at the
// end) is mended first, so that the new line stays a line of its own.
void end_last_line(const std::string& file) {
    platform::create_file(file);
    std::string text = platform::read_file(file);
    if (text.empty() || text.back() == '\n') return;
    while (!text.empty() && text.back() == '\x1a') text.pop_back();
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    platform::replace_file(file, text);
}

void append_caller() {
    platform::close_work_file();
    at_site(60631, [] {
        end_last_line(VAR.ALIAS_FILE_S);
        platform::append_line(VAR.ALIAS_FILE_S, registration_line({USR.FIRST_NAME_S, USR.LAST_NAME_S,
                                                                   USR.ALIAS_FIRST_S, USR.ALIAS_LAST_S}));
    });
}

}  // namespace gk::alias

using namespace gk;

// The caller's name is compared as the register holds it, so that a name the
// drop file gave with a comma is found again.
extern "C" __attribute__((visibility("default"))) void GET_ALIAS(int16_t& found) {
    found = 0;
    at_site(60610, [&] {
        const std::string caller = alias::field_of(USR.FIRST_NAME_S) + " " + alias::field_of(USR.LAST_NAME_S);
        for (const alias::Registration& entry : alias::read_register(VAR.ALIAS_FILE_S)) {
            if (entry.first + " " + entry.last != caller) continue;
            USR.ALIAS_FIRST_S = entry.alias_first;
            USR.ALIAS_LAST_S = entry.alias_last;
            USR.ALIAS_S = entry.alias_first + " " + entry.alias_last;
            found = -1;
            return;
        }
    });
}

// Neither letter case nor blanks make another alias: "JOE  SMITH" typed on
// one line is the "Joe Smith" already registered.
extern "C" __attribute__((visibility("default"))) void CHECK_ALIAS(int16_t& taken) {
    taken = 0;
    at_site(60620, [&] {
        const std::string wanted = alias::upper(alias::single_spaced(USR.ALIAS_S));
        for (const alias::Registration& entry : alias::read_register(VAR.ALIAS_FILE_S)) {
            if (alias::upper(alias::single_spaced(entry.alias_first + " " + entry.alias_last)) != wanted) continue;
            taken = -1;
            return;
        }
    });
}

extern "C" __attribute__((visibility("default"))) void PUT_ALIAS() {
    alias::RegisterLock lock;
    alias::append_caller();
}
