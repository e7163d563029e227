// GET.BBS.DATA: the caller's data from the drop file the BBS wrote, in four
// stages: local-mode defaults, the drop file recognised by name and read into
// field texts, then the field texts converted into the typed elements.
#include <algorithm>

#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"
#include "platform/files.h"

namespace gk::dropfile {
namespace {

void read_text_format(Kind kind) {
    at_site(site::kDropFile, read_line_table);
    switch (kind) {
        case Kind::door_sys: at_site(site::kDoorSys, read_door_sys); break;
        case Kind::dorinfo: at_site(site::kDorinfo, read_dorinfo); break;
        case Kind::callinfo: at_site(site::kCallinfo, read_callinfo); break;
        case Kind::sfdoors: at_site(site::kSfdoors, read_sfdoors); break;
        case Kind::chain: at_site(site::kChain, read_chain); break;
        case Kind::door32: at_site(site::kDoor32, read_door32); break;
        case Kind::pcboard:
        case Kind::unknown: break;
    }
}

// A BBS writes a few hundred bytes; a file of a megabyte is no drop file, and
// reading it whole (and writing it back) could exhaust the memory and the disk.
constexpr int64_t kLargestDropFile = 1 << 20;

void read_drop_file() {
    check_file(USR.DROP_FILE_S);
    at_site(site::kDropFile, [] {
        const int64_t size = platform::file_size(USR.DROP_FILE_S);
        if (size > kLargestDropFile) raise_error(15);
        VAR.DROP_FILE_SIZE = static_cast<int16_t>(std::min<int64_t>(size, INT16_MAX));
    });
    Kind kind = Kind::unknown;
    at_site(site::kRecognise, [&] {
        kind = find_kind();
        if (kind == Kind::unknown) raise_error(101);
    });
    if (kind == Kind::pcboard) {
        read_pcboard();
    } else if (kind != Kind::unknown) {
        read_text_format(kind);
    }
}

}  // namespace
}  // namespace gk::dropfile

extern "C" void GET_BBS_DATA() {
    using namespace gk::dropfile;
    gk::at_site(site::kDefaults, set_local_defaults);
    if (gk::USR.LOCAL_REQUEST != 1) read_drop_file();
    gk::at_site(site::kConvert, convert_fields);
    gk::VAR.DROP_FIELDS.READ_THROUGH = 1;
}
