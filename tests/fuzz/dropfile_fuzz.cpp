// Fuzzes the drop-file reader and writer with files no BBS should write.
//
// The first byte picks the format (its low six bits; the two high ones ask
// for multi-node locks and a hang-up); the rest is the file. For PCBOARD.SYS the
// rest is split: two bytes give the length of the PCBOARD.SYS record that
// follows, one byte the colour item of PCBOARD.DAT, and what remains is the
// USERS file. PCBOARD.DAT itself is made here, so that the USERS file it
// names is always the one in the work directory: nothing outside it is ever
// written.
//
// Every input is read and written back. A failure the kit reports (a bad
// number, a short record, a missing USERS record) ends the door, which is
// fine; a crash, a hang, a sanitizer report or a line lost on the way back is
// not.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace {

struct ProgramEnd {};

struct Format {
    const char* drop_file;
    const char* on_disk;
    bool pcboard = false;
};

constexpr Format kFormats[] = {
    {"DOOR.SYS", "door.sys"},         {"NODE1\\DORINFO1.DEF", "node1/dorinfo1.def"},
    {"CALLINFO.BBS", "CALLINFO.BBS"}, {"SFDOORS.DAT", "sfdoors.dat"},
    {"CHAIN.TXT", "chain.txt"},       {"PCB\\PCBOARD.SYS", "pcb/pcboard.sys", true},
    {"DOOR32.SYS", "door32.sys"},
};

// Line ends of any kind: CR LF, LF and CR alone.
std::size_t line_ends(const std::string& text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
    return ends;
}

// A directory of its own for the whole run. It is not made current: libFuzzer
// reads its corpus by the names it was given.
// It is removed when the run ends, so its name outlives every destructor.
const std::string& work_directory() {
    static const std::string* directory = [] {
        auto* pattern = new std::string((std::filesystem::temp_directory_path() / "dropfile-fuzz-XXXXXX").string());
        if (!::mkdtemp(pattern->data())) std::abort();
        std::filesystem::create_directories(*pattern + "/node1");
        std::filesystem::create_directories(*pattern + "/pcb");
        std::atexit([] { std::filesystem::remove_all(*directory); });
        return pattern;
    }();
    return *directory;
}

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(work_directory() + "/" + name, std::ios::binary) << bytes;
}

std::string read(const std::string& name) {
    std::ifstream in(work_directory() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_pcboard_trio(std::string rest) {
    std::size_t sys_length = 0;
    if (rest.size() >= 2) {
        sys_length = (static_cast<uint8_t>(rest[0]) | static_cast<uint8_t>(rest[1]) << 8) % (rest.size() - 1);
        rest.erase(0, 2);
    }
    write("pcb/pcboard.sys", rest.substr(0, sys_length));
    rest.erase(0, sys_length);
    const int colour = rest.empty() ? 37 : static_cast<uint8_t>(rest[0]);
    if (!rest.empty()) rest.erase(0, 1);
    std::string dat;
    for (int item = 1; item <= 110; ++item)
        dat += (item == 29 ? work_directory() + "\\PCB\\USERS" : item == 110 ? std::to_string(colour) : "x") + "\r\n";
    write("pcb/pcboard.dat", dat);
    write("pcb/users", rest);
}

// True when the file was read and written back without a failure.
bool read_and_write_back() {
    try {
        GET_BBS_DATA();
        PUT_BBS_DATA();
        return true;
    } catch (const ProgramEnd&) {
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    work_directory();
    if (size == 0) return 0;
    gk::platform::set_end_program_hook([](int) { throw ProgramEnd{}; });
    gk::platform::set_pause_hook([](double) {});
    // A second on with every reading: the closing screen of a door ended by a
    // failure passes at once.
    gk::platform::set_clock([seconds = 0]() mutable {
        ++seconds;
        return gk::platform::LocalTime{2026, 12, 22, 10, seconds / 60 % 60, seconds % 60, 0};
    });
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};

    const Format& format = kFormats[(data[0] & 0x3F) % std::size(kFormats)];
    gk::USR.MULTI_NODE = data[0] & 0x80 ? 1 : 0;
    gk::USR.HANGUP_REQUEST = data[0] & 0x40 ? 1 : 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool pcboard = format.pcboard;
    if (pcboard) {
        write_pcboard_trio(rest);
    } else {
        write(format.on_disk, rest);
    }
    gk::USR.DROP_FILE_S = work_directory() + "\\" + format.drop_file;
    const bool written_back = read_and_write_back();

    // A text drop file goes back with every line it had.
    if (written_back && !pcboard) {
        const std::string written = read(format.on_disk);
        if (line_ends(written) != gk::VAR.DROP_LINES.size()) __builtin_trap();
    }
    return 0;
}
