#include "set_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "error_trap.h"
#include "platform/files.h"

namespace zilcho {
namespace {

// The caller's byte: FNV-1a of the name in capitals, within 31 bits. Two
// names that share a byte only wait for each other's set.
off_t byte_of(const std::string& caller) {
    uint32_t hash = 2166136261u;
    for (char c : caller) {
        hash ^= static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        hash *= 16777619u;
    }
    return static_cast<off_t>(hash & 0x7fffffffu);
}

}  // namespace

SetLock::SetLock(const std::string& caller) {
    fd_ = ::open(gk::platform::linux_path(kSetLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw GameError(gk::platform::dos_error(errno));
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = byte_of(caller);
    byte.l_len = 1;
    int result;
    while ((result = ::fcntl(fd_, F_OFD_SETLK, &byte)) != 0 && errno == EINTR) {
    }
    held_ = result == 0;
    if (!held_ && errno != EAGAIN && errno != EACCES) {
        const int error = errno;
        ::close(fd_);
        throw GameError(gk::platform::dos_error(error));
    }
}

SetLock::~SetLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zilcho
