// DOS files on Linux. The kit names files the DOS way (upper case,
// backslashes, directories ending in "\"); every name goes through
// linux_path(): a backslash (or a slash) separates directories, and a
// component that does not exist with that exact spelling matches one of any
// letter case in its directory. A new file keeps the name as given unless its
// directory already holds one that matches.
//
// A drive letter ("C:") names no drive of its own, since Linux has one tree:
// "C:\BBS\X" is /BBS/X (found as /bbs/x when that is how it is spelt), and
// "C:X", like "X", is X in the current directory.
//
// Text files are read with CR LF, LF or CR line ends (a last line without a
// line end counts, a Ctrl-Z at the end is not text) and written with CR LF
// unless the writer names another line end. A file that is rewritten is
// written whole beside the old one and then put in its place, so that no
// reader and no crash ever sees half of it; what a writer killed meanwhile
// left behind is removed by the next replacement there. The file replaced is
// the one a symbolic link leads to, and the new one keeps its owner, group
// and mode. Where that cannot be (a hard link, a directory the writer may not
// add files to, an owner the writer cannot give), the file is rewritten in
// place. Failures raise the
// DOS error numbers: 53 missing file, 57 device I/O, 61 disk full, 62 read
// past the end, 64 bad name, 67 too many files, 70 lock conflict, 75 access
// refused, 76 missing directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gk::platform {

std::string linux_path(std::string_view dos_name);
// The Linux path of the name with every component spelt as given (the drive
// letter dropped, separators made "/"): linux_path() when that exists.
std::string spelt_as_given(std::string_view dos_name);

// The names in a Linux directory, "." and ".." left out, in byte order; none
// when it cannot be read.
std::vector<std::string> directory_names(const std::string& directory);

// True when an ordinary file (not a directory) matches the name; "*" and "?"
// in the last component match as DOS wildcards, name and extension apart: "?"
// is any one character (or none at the end of its part), "*" the rest of its
// part. So "*.*" matches every file and "*" only those without an extension.
bool file_matches(std::string_view dos_pattern);

// `line_end`, when given, receives the line end the file's lines had: CR LF,
// LF or CR, and CR LF when they were mixed or there was none.
std::vector<std::string> read_lines(std::string_view dos_name, std::string* line_end = nullptr);
std::string read_file(std::string_view dos_name);
int64_t file_size(std::string_view dos_name);

void replace_file(std::string_view dos_name, std::string_view bytes);
// Tests and benchmarks whose files die with the run turn the syncs of a
// replacement off.
void set_syncs(bool on);
// From now on, for the rest of the run, files are kept in memory and none
// is read from or written to the disk, for the fuzz targets, whose every
// input writes and reads files, without the time of the disk's system calls.
// Each call starts afresh with no file at all.
void keep_files_in_memory();
void replace_lines(std::string_view dos_name, const std::vector<std::string>& lines,
                   std::string_view line_end = "\r\n");
void append_line(std::string_view dos_name, std::string_view line);
// An empty file of that name, unless there is one already: what it holds stays.
void create_file(std::string_view dos_name);
void remove_file(std::string_view dos_name);

// Fixed-length records, numbered from 1. Reading past the end raises 62; a
// record number below 1 raises 63; a record that is not exactly `length`
// bytes, or a length of 0, raises 59. Writing creates the file if need be.
std::string read_record(std::string_view dos_name, std::size_t length, int64_t number);
void write_record(std::string_view dos_name, std::size_t length, int64_t number, std::string_view record);

// A whole-file lock shared by all nodes: an advisory lock on the companion
// file dos_name + ".LCK" (so that it holds across replace_file; beside the
// file a symbolic link leads to, for a link), taken per
// open file, so two locks conflict even within one program. Held from
// construction to destruction; when another holder has it, the constructor
// raises 70 at once, for the error trap to retry. The companion file stays.
class FileLock {
public:
    explicit FileLock(std::string_view dos_name);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// The error trap's pause between the retries of a refused FileLock: waits in
// the kernel, up to `seconds`, for the lock last refused to come free, and
// takes it as soon as it does, so that no other node takes it in between;
// the next FileLock of that file starts with it held. With no lock refused
// it is a plain pause.
void wait_for_refused_lock(double seconds);

// Lets go of every lock the program holds: a failure that ends the door
// leaves no file locked while the report and the closing screen are shown.
void release_file_locks();

// The kit's work file (file number 2), which every routine that reads or
// writes a data file closes first: the routine that opens it leaves here how
// it is closed, and close_work_file() closes it (nothing when none is open).
void open_work_file(void (*close)());
void close_work_file();

// The DOS error number for an operating-system error. A missing file is 53;
// the file operations above tell a missing directory (76) apart themselves.
int16_t dos_error(int errno_value);

}  // namespace gk::platform
