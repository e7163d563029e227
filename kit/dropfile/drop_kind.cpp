/*
 * Settles the drop-file format for both the reader and the writer by a case-sensitive search of
 * the configured path. The file's contents play no part, and a directory that bears one of the
 * names matches too.
 */
#include "base/state.h"
#include "dropfile/drop_file.h"

namespace gk::dropfile {

Kind find_kind() {
    struct Named {
        // The longest names have 12 characters, which leaves one place for the closing zero.
        char name[13];  // characters, not a pointer to relocate
        Kind kind;
    };
    static constexpr Named kNames[] = {
        {"PCBOARD.SYS", Kind::pcboard},
        {"DOOR.SYS", Kind::door_sys},
        {"DORINFO1.DEF", Kind::dorinfo},
        {"DORINFO2.DEF", Kind::dorinfo},
        {"CALLINFO.BBS", Kind::callinfo},
        {"SFDOORS.DAT", Kind::sfdoors},
        {"CHAIN.TXT", Kind::chain},
        {"DOOR32.SYS", Kind::door32},
    };
    for (const auto& [name, kind] : kNames) {
        VAR.DROP_KIND_S = name;
        if (USR.DROP_FILE_S.find(name) != std::string::npos) return kind;
    }
    VAR.DROP_KIND_S = "UNKNOWN";
    return Kind::unknown;
}

}  // namespace gk::dropfile
