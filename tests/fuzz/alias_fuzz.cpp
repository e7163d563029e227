// Fuzzes the alias register with files no kit wrote and names no BBS should
// give. The input is the register; its first four pieces between zero bytes
// are also the caller's first and last name and the alias's two words.
//
// Every register is looked up and appended to. A crash, a sanitizer report,
// or a registration that does not read back as the names it was made of
// (a name that broke its field or its line; the alias's words single-spaced)
// is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alias/register_lines.h"
#include "base/state.h"
#include "platform/process.h"

namespace {

struct ProgramEnd {};

// A directory of its own for the whole run, removed when the run ends. It is
// not made current: libFuzzer reads its corpus by the names it was given.
const std::string& work_directory() {
    static const std::string* directory = [] {
        auto* pattern = new std::string((std::filesystem::temp_directory_path() / "alias-fuzz-XXXXXX").string());
        if (!::mkdtemp(pattern->data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(*directory); });
        return pattern;
    }();
    return *directory;
}

std::vector<std::string> names_in(const std::string& bytes) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (names.size() < 4) {
        std::size_t zero = bytes.find('\0', start);
        names.push_back(bytes.substr(start, zero == std::string::npos ? std::string::npos : zero - start));
        if (zero == std::string::npos) break;
        start = zero + 1;
    }
    names.resize(4);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string register_file = work_directory() + "/FUZZ.ALS";
    std::ofstream(register_file, std::ios::binary | std::ios::trunc) << bytes;
    gk::platform::set_end_program_hook([](int) { throw ProgramEnd{}; });
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    auto& usr = gk::USR;
    gk::VAR.ALIAS_FILE_S = register_file;
    const std::vector<std::string> names = names_in(bytes);
    usr.FIRST_NAME_S = names[0];
    usr.LAST_NAME_S = names[1];
    usr.ALIAS_FIRST_S = names[2];
    usr.ALIAS_LAST_S = names[3];
    try {
        int16_t found = 0, taken = 0;
        GET_ALIAS(found);
        usr.ALIAS_S = names[2] + " " + names[3];
        CHECK_ALIAS(taken);
        usr.ALIAS_FIRST_S = names[2];
        usr.ALIAS_LAST_S = names[3];
        PUT_ALIAS();
    } catch (const ProgramEnd&) {
        return 0;  // a failure the kit reported
    }

    const std::vector<gk::alias::Registration> entries = gk::alias::read_register(register_file);
    if (entries.empty()) __builtin_trap();
    const gk::alias::Registration& last = entries.back();
    if (last.first != gk::alias::field_of(names[0]) || last.last != gk::alias::field_of(names[1]) ||
        last.alias_first != gk::alias::single_spaced(gk::alias::field_of(names[2])) ||
        last.alias_last != gk::alias::single_spaced(gk::alias::field_of(names[3])))
        __builtin_trap();
    return 0;
}
