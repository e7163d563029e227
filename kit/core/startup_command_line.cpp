// Start-up steps 8 to 12: the command line names the door configuration file
// and may ask for local mode ("/LOCAL") and carry the door's own switches;
// the configuration file gives the drop-file path, the BBS and the SysOp.
//
// The command line is read the DOS way: a "/" starts a switch, so the path of
// the configuration file is written with backslashes (the file layer maps
// them) or relative to the door's directory.
#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/process.h"

namespace gk::startup {

void read_command_line() {
    std::string line = platform::command_line();
    TRUN(line);
    UCONV(line);
    if (std::size_t local = line.find("/LOCAL"); local != std::string::npos) {
        USR.LOCAL_REQUEST = 1;
        line.erase(local, 6);
    }
    if (!line.empty() && line[0] == '/') {
        line[0] = ' ';
        TRUN(line);
    }
    if (std::size_t slash = line.find('/'); slash != std::string::npos) {
        std::string path = line.substr(0, slash);
        TRUN(path);
        USR.DOOR_CFG_FILE_S = path;
        line.replace(0, slash, slash, ' ');
        TRUN(line);
    } else {
        std::string path = line;
        TRUN(path);
        USR.DOOR_CFG_FILE_S = path;
    }
    USR.COMMAND_LINE_S = line;
}

void read_door_config() {
    if (USR.DOOR_CFG_FILE_S.empty()) {
        USR.LOCAL_REQUEST = 1;
        return;
    }
    int16_t found = 0;
    CHECK_FILE(USR.DOOR_CFG_FILE_S, found);
    std::vector<std::string> lines = platform::read_lines(USR.DOOR_CFG_FILE_S);
    if (lines.size() < 4) raise_error(62);
    USR.DROP_FILE_S = lines[0];
    UCONV(USR.DROP_FILE_S);
    USR.BBS_NAME_S = lines[1];
    USR.SYSOP_FIRST_S = lines[2];
    USR.SYSOP_LAST_S = lines[3];
    set_configured_charset(lines.size() > 4 ? lines[4] : "");
    for (std::string* text : {&USR.DROP_FILE_S, &USR.BBS_NAME_S, &USR.SYSOP_FIRST_S, &USR.SYSOP_LAST_S}) TRUN(*text);
}

}  // namespace gk::startup
