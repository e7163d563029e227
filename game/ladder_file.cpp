#include "ladder_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail_for(::access(path.c_str(), F_OK) == 0 ? EPERM : ENOENT);
    std::string text;
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;  // what could be read is all there is
        text.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    std::vector<std::string> lines;
    for (std::size_t start = 0; lines.size() < count && start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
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
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail_for(errno);
    for (std::size_t done = 0; done < text.size();) {
        ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            int error = put < 0 ? errno : ENOSPC;
            ::close(fd);
            std::remove(beside.c_str());
            fail_for(error);
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0 || std::rename(beside.c_str(), path.c_str()) != 0) {
        int error = errno;
        std::remove(beside.c_str());
        fail_for(error);
    }
}

}  // namespace zilcho
