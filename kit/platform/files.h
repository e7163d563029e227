// DOS files on Linux. The kit names files the DOS way (upper case,
// backslashes, directories ending in "\"); every name goes through
// linux_path(): a backslash separates directories, and a component that does
// not exist with that exact spelling matches one of any letter case in its
// directory. A new file keeps the name as given unless its directory already
// holds one that matches.
//
// Text files are read with CR LF or LF line ends and written with CR LF. A
// file that is rewritten is written whole and then put in place, so no reader
// ever sees half of it. Failures raise the DOS error numbers: 53 missing file,
// 61 disk full, 62 read past the end, 70 lock conflict, 75 access refused,
// 76 missing directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gk::platform {

std::string linux_path(std::string_view dos_name);

// True when a file (not a directory) matches the name; "*" and "?" in the
// last component match as DOS wildcards.
bool file_matches(std::string_view dos_pattern);

std::vector<std::string> read_lines(std::string_view dos_name);
std::string read_file(std::string_view dos_name);
int64_t file_size(std::string_view dos_name);

void replace_file(std::string_view dos_name, std::string_view bytes);
void replace_lines(std::string_view dos_name, const std::vector<std::string>& lines);
void append_line(std::string_view dos_name, std::string_view line);
void remove_file(std::string_view dos_name);

// Fixed-length records, numbered from 1. Reading past the end raises 62.
std::string read_record(std::string_view dos_name, std::size_t length, int64_t number);
void write_record(std::string_view dos_name, std::size_t length, int64_t number, std::string_view record);

// A whole-file lock shared by all nodes (advisory, on a companion lock file so
// that it holds across replace_file). Held from construction to destruction;
// another node holding it raises 70.
class FileLock {
public:
    explicit FileLock(std::string_view dos_name);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// The DOS error number for an operating-system error.
int16_t dos_error(int errno_value);

}  // namespace gk::platform
