#include "ladder_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <utility>

#include "error_trap.h"

namespace zilcho {
namespace {

[[noreturn]] void fail_for(int error) {
    switch (error) {
        case ENOENT: throw GameError(53);
        case ENOSPC:
        case EDQUOT: throw GameError(61);
        default: throw GameError(75);
    }
}

// The table's name in the current directory, matched without regard to case
// as the kit matches it; as written when there is no such file yet.
std::string ladder_path(const std::string& name) {
    if (::access(name.c_str(), F_OK) == 0) return name;
    std::string found = name;
    if (DIR* dir = ::opendir(".")) {
        while (dirent* entry = ::readdir(dir))
            if (::strcasecmp(entry->d_name, name.c_str()) == 0) found = entry->d_name;
        ::closedir(dir);
    }
    return found;
}

}  // namespace

std::vector<std::string> read_ladder_lines(std::size_t count) {
    std::string path = ladder_path(kLadderFile);
    std::ifstream file(path, std::ios::binary);
    if (!file) fail_for(::access(path.c_str(), F_OK) == 0 ? EPERM : ENOENT);
    std::vector<std::string> lines;
    for (std::string line; lines.size() < count && std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < count) throw GameError(62);
    return lines;
}

LadderLock::LadderLock() {
    std::string path = ladder_path(std::string(kLadderFile) + ".LCK");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fail_for(errno);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    while (::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
        int error = errno;
        if (error == EINTR) continue;
        ::close(std::exchange(fd_, -1));
        if (error == EAGAIN || error == EACCES) throw GameError(70);  // another node holds it
        fail_for(error);
    }
}

LadderLock::~LadderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void replace_ladder(const std::vector<std::string>& lines) {
    std::string path = ladder_path(kLadderFile);
    std::string beside = path + ".NEW";
    {
        std::ofstream file(beside, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) file << line << "\r\n";
        file.flush();
        if (!file) {
            int error = errno;
            std::remove(beside.c_str());
            fail_for(error);
        }
    }
    if (std::rename(beside.c_str(), path.c_str()) != 0) {
        int error = errno;
        std::remove(beside.c_str());
        fail_for(error);
    }
}

}  // namespace zilcho
