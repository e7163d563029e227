// Pieces shared by the drop-file reader and writer: the site numbers of their
// steps, the search for the drop-file type, the line table of the text
// formats and a few text helpers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gk::dropfile {

// Site numbers reported by the error trap for a failing step.
namespace site {
inline constexpr int32_t kDropFile = 60043;    // reading the drop file itself
inline constexpr int32_t kPcboardDat = 60045;  // reading PCBOARD.DAT
inline constexpr int32_t kUsers = 60080;       // reading the USERS record
inline constexpr int32_t kDefaults = 60100;    // local-mode defaults
inline constexpr int32_t kRecognise = 60101;   // finding the type by name
inline constexpr int32_t kDoorSys = 60102;     // the handlers, reading lines into fields
inline constexpr int32_t kDorinfo = 60103;
inline constexpr int32_t kCallinfo = 60104;
inline constexpr int32_t kSfdoors = 60105;
inline constexpr int32_t kChain = 60106;
inline constexpr int32_t kPcboard = 60107;
inline constexpr int32_t kConvert = 60108;     // the common conversion into typed elements
inline constexpr int32_t kWriterStart = 60109;  // name restored, field texts built, type found
inline constexpr int32_t kWriteLines = 60110;   // the writers, putting texts into lines
inline constexpr int32_t kWriteText = 60111;    // a text drop file replaced
inline constexpr int32_t kWriteSys = 60112;     // PCBOARD.SYS record 1 written
inline constexpr int32_t kBlankSys = 60113;     // PCBOARD.SYS blanked after a hang-up
inline constexpr int32_t kWriteUsers = 60114;   // the USERS record written back
inline constexpr int32_t kDoor32 = 60115;       // the DOOR32.SYS handler, reading lines into fields
inline constexpr int32_t kBindFields = 60118;   // fields bound to a record buffer
inline constexpr int32_t kOpenSys = 60119;      // PCBOARD.SYS opened (and locked)
inline constexpr int32_t kOpenUsers = 60120;    // USERS opened (and locked)
}  // namespace site

enum class Kind { pcboard, door_sys, dorinfo, callinfo, sfdoors, chain, door32, unknown };

// Looks for the drop-file names inside DROP.FILE$ in their fixed order; the
// first one found wins. DROP.KIND$ is left holding that name, or "UNKNOWN".
Kind find_kind();

// The line table of the text formats. Reading keeps every line of the file,
// trimmed; line(n) is line n counted from 1, empty past the end.
void read_line_table();
const std::string& line(int n);
// Puts a text into line n; lines past the reader's count stay unwritten.
void put_line(int n, std::string_view text);
// Replaces the drop file with the lines of the table, each trimmed.
void write_line_table();
// A file that holds no caller is no drop file: the line of the caller's name
// must not be empty and one of the lines of the time left must hold a number.
// Raises 62 when the file ends before them, 13 when they hold no caller.
void need_caller(int name_line, std::initializer_list<int> time_lines);

// Text helpers in the manner of the files' own conventions.
std::string trimmed(std::string text);
std::string upper(std::string text);
// Characters start to start + count - 1 (counted from 1), as far as there are.
std::string mid(std::string_view text, std::size_t start, std::size_t count);
// The text padded with blanks or cut to exactly width characters.
std::string fit(std::string_view text, std::size_t width);

// Stops the door (through CHECK.FILE) when the file does not exist.
void check_file(const std::string& name);

// The handlers of the seven text formats: lines into field texts, and on the way
// back the elements into lines.
void read_door_sys();
void write_door_sys();
void read_dorinfo();
void write_dorinfo();
void read_callinfo();
void write_callinfo();
void read_sfdoors();
void write_sfdoors();
void read_chain();
void write_chain();
void read_door32();
void write_door32();

// PCBOARD.SYS with PCBOARD.DAT and the USERS file.
void read_pcboard();
void write_pcboard();

// Stage 1 and stage 4 of the reader.
void set_local_defaults();
void convert_fields();

}  // namespace gk::dropfile
