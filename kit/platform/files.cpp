// Reading, writing, replacing and locking files by their DOS names.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "base/error.h"
#include "platform/memory_files.h"
#include "platform/process.h"

namespace gk::platform {
namespace {

bool syncs = true;

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS error for a failure on `path`: a missing file is 53, but 76 when
// the directory it should be in is missing as well.
[[noreturn]] void raise_for(int error, const std::string& path) {
    if (error == ENOENT && !is_directory(directory_of(path))) raise_error(76);
    raise_error(dos_error(error));
}

// The Linux path of a file; a name that ends in a directory names no file.
std::string file_path(std::string_view dos_name) {
    std::string path = linux_path(dos_name);
    if (path.empty() || path.back() == '/') raise_error(64);
    return path;
}

// An open descriptor, closed when it goes out of scope. A file that was
// written is closed with close(), so that a failing close is reported.
class Descriptor {
public:
    Descriptor(const std::string& path, int flags) : path_(path), fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
        if (fd_ < 0) raise_for(errno, path_);
    }
    struct Opened { int fd; };
    Descriptor(std::string path, Opened opened) : path_(std::move(path)), fd_(opened.fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail() const { raise_for(errno, path_); }

    void write_all(std::string_view bytes, int64_t offset = -1) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = offset < 0 ? ::write(fd_, bytes.data() + done, bytes.size() - done)
                                   : ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail();
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads up to `length` bytes from `offset`; fewer only at the end of the file.
    std::string read_at(int64_t offset, std::size_t length) const {
        std::string bytes(length, '\0');
        std::size_t done = 0;
        while (done < length) {
            ssize_t n = ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail();
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    }

    void sync() const {
        if (::fsync(fd_) != 0 && errno != EINVAL) fail();
    }

    void close() {
        int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) fail();
    }

private:
    std::string path_;
    int fd_;
};

// The machine a writer runs on: a directory shared by nodes on several
// machines holds temporaries whose process numbers mean nothing here.
const std::string& this_host() {
    static const std::string host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) return std::string("localhost");
        return std::string(name);
    }();
    return host;
}

// What stat() says of the file the name as spelt names, when there is one:
// then linux_path() names the same file.
bool stat_as_given(std::string_view dos_name, struct stat& st) {
    std::string given = spelt_as_given(dos_name);
    return !given.empty() && given.back() != '/' && ::stat(given.c_str(), &st) == 0;
}

// A file opened for reading. The name as spelt is tried first: when it
// opens, it is the file linux_path() names, found without a search.
Descriptor opened_for_reading(std::string_view dos_name) {
    std::string given = spelt_as_given(dos_name);
    if (!given.empty() && given.back() != '/') {
        if (int fd = ::open(given.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) return Descriptor(given, Descriptor::Opened{fd});
    }
    return Descriptor(file_path(dos_name), O_RDONLY);
}

// The file a path names at the end of its symbolic links (the path itself
// when it is none, or names nothing yet), so that a replacement changes the
// file the SysOp linked to and leaves the link as it is.
std::string followed_links(std::string path) {
    for (int links = 0; links < 40; ++links) {
        char target[4096];
        ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return path;
        if (length == sizeof target) raise_error(64);
        std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : directory_of(path) + "/" + next;
    }
    raise_error(64);
}

// Whether this user may add files to the directory; a door directory that the
// SysOp closed to them still lets them rewrite a file they may write.
bool takes_new_files(const std::string& directory) {
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Writes a file over its old contents, where no new file can take its place.
// A crash meanwhile can leave it half written; the caller holds its lock.
void rewrite_in_place(const std::string& path, std::string_view bytes) {
    Descriptor file(path, O_WRONLY);
    file.write_all(bytes, 0);
    if (::ftruncate(file.fd(), static_cast<off_t>(bytes.size())) != 0) file.fail();
    if (syncs) file.sync();
    file.close();
}

// Gives a replacement the owner, group and mode of the file it replaces;
// false when this user may not give it that owner or group.
bool takes_over(const Descriptor& temporary, const struct stat& old) {
    struct stat made {};
    if (::fstat(temporary.fd(), &made) != 0) temporary.fail();
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) temporary.fail();
        return false;
    }
    if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0) temporary.fail();
    return true;
}

// A new file beside `path`, hidden by its leading dot, that receives the
// whole of a replacement before it takes the old file's place. Its name is
// "." + the file's name + "." + the writer's process number + "-" + a serial
// + "@" + the writer's machine.
Descriptor temporary_beside(const std::string& path) {
    static unsigned serial = 0;
    std::size_t slash = path.rfind('/');
    std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (;;) {
        std::string name = prefix + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
                           "@" + this_host();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Descriptor(name, Descriptor::Opened{fd});
        if (errno != EEXIST) raise_for(errno, name);
    }
}

// The process number in a name of temporary_beside()'s form written on this
// machine; 0 for none.
pid_t writer_of(std::string_view name) {
    std::size_t at = name.rfind('@');
    if (at == std::string_view::npos || name.substr(at + 1) != this_host()) return 0;
    name = name.substr(0, at);
    std::size_t dash = name.rfind('-');
    if (name.size() < 2 || name[0] != '.' || dash == std::string_view::npos) return 0;
    std::size_t dot = name.rfind('.', dash);
    if (dot == std::string_view::npos || dot == 0) return 0;
    auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view pid = name.substr(dot + 1, dash - dot - 1);
    if (!digits(pid) || !digits(name.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A writer killed while replacing a file leaves its temporary behind; the
// next replacement in the directory removes those of this machine's
// processes that are gone.
void remove_temporaries_of_dead_writers(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        pid_t writer = writer_of(entry->d_name);
        if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

std::string with_line_ends(const std::vector<std::string>& lines, std::string_view line_end) {
    std::string bytes;
    for (const std::string& line : lines) (bytes += line) += line_end;
    return bytes;
}

int64_t record_offset(std::size_t length, int64_t number) {
    if (length == 0) raise_error(59);
    if (number < 1) raise_error(63);
    if (number - 1 > (INT64_MAX - static_cast<int64_t>(length)) / static_cast<int64_t>(length)) raise_error(63);
    return (number - 1) * static_cast<int64_t>(length);
}

// The contents of a file kept in memory; a missing one raises 53.
const std::string& in_memory(const MemoryFiles& memory, std::string_view dos_name) {
    const std::string* bytes = memory.find(file_path(dos_name));
    if (!bytes) raise_error(53);
    return *bytes;
}

// The lines of a text file's contents: see read_lines().
std::vector<std::string> lines_of(std::string_view text, std::string* line_end) {
    while (!text.empty() && text.back() == '\x1a') text.remove_suffix(1);
    // Room for them all at once: a list grown line by line leaves its
    // outgrown copies in the heap, kept by the allocator for the door's life.
    std::size_t ends = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        ends += text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
    std::vector<std::string> lines;
    lines.reserve(ends + 1);
    // The line end every line had; mixed ends (or none at all) give CR LF.
    std::string_view common;
    bool mixed = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        lines.emplace_back(text.data() + start, end - start);
        if (end == text.size()) break;
        const bool cr_lf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        const std::string_view ends_with(text.data() + end, cr_lf ? 2 : 1);
        mixed = mixed || (!common.empty() && common != ends_with);
        common = ends_with;
        start = end + ends_with.size();
    }
    if (line_end) *line_end = mixed || common.empty() ? "\r\n" : std::string(common);
    return lines;
}

}  // namespace

int16_t dos_error(int errno_value) {
    switch (errno_value) {
        case ENOENT: return 53;
        case ENOTDIR: return 76;
        case ENAMETOOLONG:
        case ELOOP: return 64;
        case EEXIST: return 58;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;
        case EMFILE:
        case ENFILE: return 67;
        case EIO: return 57;
        case EAGAIN: return 70;
        case EBADF: return 52;
        case EXDEV: return 74;
        case ENXIO:
        case ENODEV: return 68;
        case ENOMEDIUM: return 71;
        case ENOMEM: return 7;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
        default: return 75;
    }
}

std::string read_file(std::string_view dos_name) {
    if (const MemoryFiles* memory = MemoryFiles::in_use()) return in_memory(*memory, dos_name);
    Descriptor file = opened_for_reading(dos_name);
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0) file.fail();
    if (S_ISDIR(st.st_mode)) raise_error(75);
    // The size it has now, and whatever a writer still adds meanwhile.
    std::string bytes = file.read_at(0, static_cast<std::size_t>(st.st_size));
    for (std::string block; !(block = file.read_at(static_cast<int64_t>(bytes.size()), 4096)).empty();) bytes += block;
    return bytes;
}

std::vector<std::string> read_lines(std::string_view dos_name, std::string* line_end) {
    if (const MemoryFiles* memory = MemoryFiles::in_use()) return lines_of(in_memory(*memory, dos_name), line_end);
    return lines_of(read_file(dos_name), line_end);
}

int64_t file_size(std::string_view dos_name) {
    if (const MemoryFiles* memory = MemoryFiles::in_use()) return static_cast<int64_t>(in_memory(*memory, dos_name).size());
    struct stat st {};
    if (!stat_as_given(dos_name, st)) {
        std::string path = file_path(dos_name);
        if (::stat(path.c_str(), &st) != 0) raise_for(errno, path);
    }
    if (S_ISDIR(st.st_mode)) raise_error(75);
    return st.st_size;
}

// A file with more than one name is rewritten in place: a new file would
// leave its other names (which cannot be found) with the old contents, and
// the SysOp linked them to share one file. So is one in a directory that
// takes no new file, and one whose owner or group this user cannot give a
// new file.
void replace_file(std::string_view dos_name, std::string_view bytes) {
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        memory->at(file_path(dos_name)) = bytes;
        return;
    }
    std::string path = followed_links(file_path(dos_name));
    struct stat old {};
    bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) raise_error(75);
    if (replacing && (old.st_nlink > 1 || !takes_new_files(directory_of(path)))) return rewrite_in_place(path, bytes);
    remove_temporaries_of_dead_writers(directory_of(path));
    Descriptor temporary = temporary_beside(path);
    try {
        if (replacing && !takes_over(temporary, old)) {
            ::unlink(temporary.path().c_str());
            return rewrite_in_place(path, bytes);
        }
        temporary.write_all(bytes);
        if (syncs) temporary.sync();
        temporary.close();
        if (::rename(temporary.path().c_str(), path.c_str()) != 0) raise_for(errno, path);
    } catch (...) {
        ::unlink(temporary.path().c_str());
        throw;
    }
    // The new name must last as well as the new contents.
    if (!syncs) return;
    Descriptor directory(directory_of(path), O_RDONLY | O_DIRECTORY);
    directory.sync();
}

void set_syncs(bool on) { syncs = on; }

void keep_files_in_memory() { MemoryFiles::use(); }

void replace_lines(std::string_view dos_name, const std::vector<std::string>& lines, std::string_view line_end) {
    replace_file(dos_name, with_line_ends(lines, line_end));
}

void append_line(std::string_view dos_name, std::string_view line) {
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        (memory->at(file_path(dos_name)) += line) += "\r\n";
        return;
    }
    Descriptor file(file_path(dos_name), O_WRONLY | O_APPEND | O_CREAT);
    file.write_all(std::string(line) + "\r\n");
    file.close();
}

void create_file(std::string_view dos_name) {
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        memory->at(file_path(dos_name));
        return;
    }
    Descriptor file(file_path(dos_name), O_WRONLY | O_CREAT);
    file.close();
}

void remove_file(std::string_view dos_name) {
    std::string path = file_path(dos_name);
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        if (!memory->remove(path)) raise_error(53);
        return;
    }
    if (::unlink(path.c_str()) != 0) raise_for(errno, path);
}

std::string read_record(std::string_view dos_name, std::size_t length, int64_t number) {
    int64_t offset = record_offset(length, number);
    std::string record;
    if (const MemoryFiles* memory = MemoryFiles::in_use()) {
        const std::string& bytes = in_memory(*memory, dos_name);
        if (offset < static_cast<int64_t>(bytes.size())) record = bytes.substr(static_cast<std::size_t>(offset), length);
    } else {
        record = opened_for_reading(dos_name).read_at(offset, length);
    }
    if (record.size() < length) raise_error(62);
    return record;
}

void write_record(std::string_view dos_name, std::size_t length, int64_t number, std::string_view record) {
    int64_t offset = record_offset(length, number);
    if (record.size() != length) raise_error(59);
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        std::string& bytes = memory->at(file_path(dos_name));
        const std::size_t end = static_cast<std::size_t>(offset) + length;
        if (bytes.size() < end) bytes.resize(end, '\0');
        bytes.replace(static_cast<std::size_t>(offset), length, record);
        return;
    }
    Descriptor file(file_path(dos_name), O_WRONLY | O_CREAT);
    file.write_all(record, offset);
    file.close();
}

namespace {
void (*work_file_closer)() = nullptr;
}  // namespace

void open_work_file(void (*close)()) {
    close_work_file();
    work_file_closer = close;
}

void close_work_file() {
    if (auto close = std::exchange(work_file_closer, nullptr)) close();
}

namespace {

// The lock files' descriptors of the FileLocks alive; the lock file a
// FileLock was last refused; and that lock, once the trap's pause has taken
// it, kept for the FileLock that retries.
std::vector<int*> held_locks;
std::string refused_lock;
struct WaitedLock {
    std::string path;
    int fd = -1;
} waited_lock;

struct flock whole_file() {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return whole;
}

void let_go_of_waited_lock() {
    if (waited_lock.fd >= 0) ::close(std::exchange(waited_lock.fd, -1));
}

// A lock file on a FUSE filesystem (the GlusterFS client among them) is not
// waited for in the kernel: its daemon may leave the wait deaf to the timer's
// signal, and grant a lock to a wait already given up, which then stays held.
// There the lock is tried again every hundredth of a second.
bool poll_within(int fd, double seconds) {
    struct flock whole = whole_file();
    for (double waited = 0; waited < seconds; waited += 0.01) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        pause_seconds(0.01);
    }
    return false;
}

// Takes the lock on `fd` unless another holder keeps it for `seconds` more:
// the wait blocks in the kernel and a timer's signal ends it. False when the
// time ran out (or the wait failed).
bool lock_within(int fd, double seconds) {
    struct statfs filesystem {};
    if (::fstatfs(fd, &filesystem) == 0 && filesystem.f_type == FUSE_SUPER_MAGIC) return poll_within(fd, seconds);
    static const int timer_signal = [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: the signal is what ends the wait
        ::sigaction(SIGRTMIN, &action, nullptr);
        return SIGRTMIN;
    }();
    sigevent event {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = timer_signal;
    timer_t timer {};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        pause_seconds(seconds);
        return false;
    }
    itimerspec deadline {};
    deadline.it_value.tv_sec = static_cast<time_t>(seconds);
    deadline.it_value.tv_nsec = static_cast<long>((seconds - static_cast<double>(deadline.it_value.tv_sec)) * 1e9);
    struct flock whole = whole_file();
    bool taken = ::timer_settime(timer, 0, &deadline, nullptr) == 0 && ::fcntl(fd, F_OFD_SETLKW, &whole) == 0;
    ::timer_delete(timer);
    return taken;
}

}  // namespace

FileLock::FileLock(std::string_view dos_name) {
    // A name that names no file has no lock either; names linked to one file
    // share its lock, beside the file itself.
    std::string file = file_path(dos_name);
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        fd_ = memory->lock(file + ".LCK");
        return;
    }
    std::string target = followed_links(file);
    std::string path = target == file ? file_path(std::string(dos_name) + ".LCK") : target + ".LCK";
    if (waited_lock.fd >= 0 && waited_lock.path == path) {
        fd_ = std::exchange(waited_lock.fd, -1);
    } else {
        let_go_of_waited_lock();
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) raise_for(errno, path);
        struct flock whole = whole_file();
        while (::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
            int error = errno;
            if (error == EINTR) continue;
            ::close(std::exchange(fd_, -1));
            bool conflict = error == EAGAIN || error == EACCES;
            if (conflict) refused_lock = path;
            raise_error(conflict ? 70 : dos_error(error));
        }
    }
    refused_lock.clear();
    held_locks.push_back(&fd_);
}

// A lock in memory keeps its number where a lock on the disk keeps its descriptor.
FileLock::~FileLock() {
    if (MemoryFiles* memory = MemoryFiles::in_use()) {
        if (fd_ >= 0) memory->unlock(fd_);
        return;
    }
    if (fd_ >= 0) ::close(fd_);
    std::erase(held_locks, &fd_);
}

void wait_for_refused_lock(double seconds) {
    std::string path = std::exchange(refused_lock, {});
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        pause_seconds(seconds);
        return;
    }
    if (lock_within(fd, seconds)) {
        let_go_of_waited_lock();
        waited_lock = {path, fd};
    } else {
        ::close(fd);
    }
}

void release_file_locks() {
    for (int* fd : held_locks) ::close(std::exchange(*fd, -1));
    held_locks.clear();
    let_go_of_waited_lock();
}

}  // namespace gk::platform
