// The record-binding routines of the PCBoard files: the work file opened on
// PCBOARD.SYS or USERS with the fields of its layout bound to the record.
#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "dropfile/record_file.h"

using namespace gk::dropfile;

// The fields of PCBOARD.SYS: one record as long as the file, ending with an
// extension area of the file's length less 128 bytes.
extern "C" void SET_SYS_FIELDS() {
    const auto length = static_cast<std::size_t>(std::max<int16_t>(gk::VAR.DROP_FILE_SIZE, 0));
    work_file().open(gk::USR.DROP_FILE_S, length, gk::USR.MULTI_NODE == 1, site::kOpenSys);
    gk::at_site(site::kBindFields, [] { work_file().bind(sys::kAnsiInNg); });
}

// The short layout used to blank PCBOARD.SYS after a hang-up (the flags, the
// SysOp-next byte, sys::kAfterHangup and the extension area) lies over the
// same record and needs the same length.
extern "C" void SET_BLANK_SYS_FIELDS() { SET_SYS_FIELDS(); }

extern "C" void SET_USERS_FIELDS() {
    work_file().open(gk::USR.USERS_FILE_S, users::kLength, gk::USR.MULTI_NODE == 1, site::kOpenUsers);
    gk::at_site(site::kBindFields, [] { work_file().bind(users::kLength); });
}

// The USERS record needs no second layout.
extern "C" void SET_USERS_SYS_FIELDS() {}
