// Start-up steps 13 to 16: the environment names the library directory
// (where the kit configuration file lives) and gives the values put into the
// drop-file path.
#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "base/numtext.h"

namespace gk::startup {
namespace {

struct PathValues {
    std::string node, drive, directory;
};

bool take(const std::string& entry, std::string_view name, std::string& value) {
    if (entry.compare(0, name.size(), name) != 0) return false;
    value = entry.substr(name.size());
    return true;
}

void replace_first(std::string& path, std::string_view token, const std::string& value) {
    std::size_t at = path.find(token);
    if (at != std::string::npos && !value.empty()) path.replace(at, token.size(), value);
}

}  // namespace

void read_kit_config(const std::string& library_as_set) {
    VAR.KIT_CFG_FILE_S = VAR.LIB_DIR_S + kKitConfigName;
    // LIB.DIR$ is upper-cased; the directory as the environment spells it
    // finds the file without a search through every letter case. Only when
    // it does not is the file looked for by its DOS name (and reported when
    // missing).
    std::string file = library_as_set + kKitConfigName;
    if (!platform::file_matches(file)) {
        file = VAR.KIT_CFG_FILE_S;
        int16_t found = 0;
        CHECK_FILE(file, found);
    }
    std::vector<std::string> lines = platform::read_lines(file);
    if (lines.size() < 7) raise_error(62);
    lines.resize(7);
    for (std::string& line : lines) TRUN(line);
    for (int i = 4; i < 7; ++i) UCONV(lines[i]);
    USR.BBS_SOFTWARE_S = lines[0];
    VAR.KIT_SYSOP_FIRST_S = lines[2];
    VAR.KIT_SYSOP_LAST_S = lines[3];
    USR.MULTI_NODE = yn_flag(lines[4]);
    USR.AT_CODES = yn_flag(lines[5]);
    USR.MUSIC_ON = yn_flag(lines[6]);
    if (USR.LOCAL_REQUEST == 1) {
        USR.BBS_NAME_S = lines[1];
        USR.SYSOP_FIRST_S = lines[2];
        USR.SYSOP_LAST_S = lines[3];
    }
}

void read_environment() {
    PathValues values;
    bool library_found = false;
    for (const std::string& as_set : platform::environment_entries()) {
        std::string entry = as_set;
        UCONV(entry);
        if (std::string dir; take(entry, "LIB=", dir)) {
            std::string library_as_set = as_set.substr(4);
            if (dir.empty() || dir.back() != '\\') {
                dir += '\\';
                library_as_set += '\\';
            }
            VAR.LIB_DIR_S = dir;
            at_site(60046, [&] { read_kit_config(library_as_set); });
            library_found = true;
        } else if (!take(entry, "NODE=", values.node) && !take(entry, "DRIVE=", values.drive)) {
            take(entry, "DIRECTORY=", values.directory);
        }
    }
    replace_first(USR.DROP_FILE_S, "%NODE%", values.node);
    replace_first(USR.DROP_FILE_S, "%DRIVE%", values.drive);
    replace_first(USR.DROP_FILE_S, "%DIRECTORY%", values.directory);
    if (!library_found)
        refuse_start({"Environment variable: LIB, missing.  See DOCS.",
                      "In AUTOEXEC.BAT do: SET LIB=<LOCATION OF GATKIT37.EXE>",
                      "On Linux, in the door's start script: export LIB=<directory of GATKIT37.CFG>"});
}

}  // namespace gk::startup
