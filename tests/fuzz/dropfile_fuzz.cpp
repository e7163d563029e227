// Fuzzes the drop-file reader and writer with files no BBS should write.
//
// The first byte picks the format (its low six bits; the two high ones ask
// for multi-node locks and a hang-up); the rest is the file. For PCBOARD.SYS the
// rest is split: two bytes give the length of the PCBOARD.SYS record that
// follows, one byte the colour item of PCBOARD.DAT, and what remains is the
// USERS file. PCBOARD.DAT itself is made here, so that the USERS file it
// names is always the one made here. The files are kept in memory: nothing is
// read from or written to the disk.
//
// Every input is read and written back. A failure the kit reports (a bad
// number, a short record, a missing USERS record) ends the door, which is
// fine; a crash, a hang, a sanitizer report or a line lost on the way back is
// not.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace {

struct ProgramEnd {};

struct Format {
    const char* drop_file;
    bool pcboard = false;
};

constexpr Format kFormats[] = {
    {"DOOR.SYS"},  {"NODE1\\DORINFO1.DEF"}, {"CALLINFO.BBS"}, {"SFDOORS.DAT"},
    {"CHAIN.TXT"}, {"PCB\\PCBOARD.SYS", true}, {"DOOR32.SYS"},
};

// Line ends of any kind: CR LF, LF and CR alone.
std::size_t line_ends(const std::string& text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
    return ends;
}

// PCBOARD.DAT but its last item, the colour: item 29 names the USERS file
// made here, every other item is "x".
const std::string& pcboard_dat_items() {
    static const std::string items = [] {
        std::string dat;
        for (int item = 1; item < 110; ++item) dat += item == 29 ? "PCB\\USERS\r\n" : "x\r\n";
        return dat;
    }();
    return items;
}

void write_pcboard_trio(std::string_view rest) {
    std::size_t sys_length = 0;
    if (rest.size() >= 2) {
        sys_length = (static_cast<uint8_t>(rest[0]) | static_cast<uint8_t>(rest[1]) << 8) % (rest.size() - 1);
        rest.remove_prefix(2);
    }
    gk::platform::replace_file("PCB\\PCBOARD.SYS", rest.substr(0, sys_length));
    rest.remove_prefix(sys_length);
    const int colour = rest.empty() ? 37 : static_cast<uint8_t>(rest[0]);
    if (!rest.empty()) rest.remove_prefix(1);
    gk::platform::replace_file("PCB\\PCBOARD.DAT", pcboard_dat_items() + std::to_string(colour) + "\r\n");
    gk::platform::replace_file("PCB\\USERS", rest);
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

// What stays the same for every input: the files in memory, the door's end
// and its pauses, and an empty environment, so that the target runs alike
// whatever the shell's holds.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gk::platform::keep_files_in_memory();
    gk::platform::set_end_program_hook([](int) { throw ProgramEnd{}; });
    gk::platform::set_pause_hook([](double) {});
    gk::platform::set_environment([] { return std::vector<std::string>{}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A second on with every reading: the closing screen of a door ended by a
    // failure passes at once.
    gk::platform::set_clock([seconds = 0]() mutable {
        ++seconds;
        return gk::platform::LocalTime{2026, 12, 22, 10, seconds / 60 % 60, seconds % 60, 0};
    });
    gk::platform::local_screen().reset();  // as a door starts

    const Format& format = kFormats[(data[0] & 0x3F) % std::size(kFormats)];
    gk::USR.MULTI_NODE = data[0] & 0x80 ? 1 : 0;
    gk::USR.HANGUP_REQUEST = data[0] & 0x40 ? 1 : 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool pcboard = format.pcboard;
    if (pcboard) {
        write_pcboard_trio(rest);
    } else {
        gk::platform::replace_file(format.drop_file, rest);
    }
    gk::USR.DROP_FILE_S = format.drop_file;
    const bool written_back = read_and_write_back();

    // A text drop file goes back with every line it had.
    if (written_back && !pcboard) {
        const std::string written = gk::platform::read_file(format.drop_file);
        if (line_ends(written) != gk::VAR.DROP_LINES.size()) __builtin_trap();
    }
    // What the input left in the blocks and the files goes now, so that the
    // next input starts as a door does and libFuzzer's leak check finds as
    // many frees as allocations.
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    gk::platform::keep_files_in_memory();
    return 0;
}
