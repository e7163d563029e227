// The record-binding routines of the PCBoard files: the work file opened on
// PCBOARD.SYS or USERS with the fields of its layout bound to the record.
#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "dropfile/record_file.h"

using namespace gk;
using namespace gk::dropfile;

// The fields of PCBOARD.SYS: one record as long as the file, ending with an
// extension area of the file's length less 128 bytes.
void gk::dropfile::open_sys_fields(int32_t open_site, int32_t bind_site) {
    const auto length = static_cast<std::size_t>(std::max<int16_t>(VAR.DROP_FILE_SIZE, 0));
    work_file().open(USR.DROP_FILE_S, length, USR.MULTI_NODE == 1, open_site);
    at_site(bind_site, [] { work_file().bind(sys::kAnsiInNg); });
}

void gk::dropfile::open_users_fields(int32_t open_site, int32_t bind_site) {
    work_file().open(USR.USERS_FILE_S, users::kLength, USR.MULTI_NODE == 1, open_site);
    at_site(bind_site, [] { work_file().bind(users::kLength); });
}

extern "C" void SET_SYS_FIELDS() { open_sys_fields(site::kOpenSys, site::kBindFields); }

// The short layout used to blank PCBOARD.SYS after a hang-up (the flags, the
// SysOp-next byte, sys::kAfterHangup and the extension area) lies over the
// same record and needs the same length.
extern "C" void SET_BLANK_SYS_FIELDS() { SET_SYS_FIELDS(); }

extern "C" void SET_USERS_FIELDS() { open_users_fields(site::kOpenUsers, site::kBindFields); }

// The USERS record needs no second layout.
extern "C" void SET_USERS_SYS_FIELDS() {}
