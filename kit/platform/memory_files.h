// Files kept in memory in place of the disk, for the fuzz targets: every
// input writes and reads a few small files, and the system calls of the disk
// would take many times longer than the kit's own work on them. The file
// layer answers from here once keep_files_in_memory() is called (files.h);
// everything above it runs as it does on the disk. Names are the Linux paths
// the file layer makes of DOS names, with letter case not counting, as DOS
// does it; every directory is there.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace gk::platform {

class MemoryFiles {
public:
    // The files, or none while they are on the disk.
    static MemoryFiles* in_use();
    // No file at all from now on, and none on the disk.
    static void use();

    const std::string* find(const std::string& path) const;
    // The file's contents, made empty when there is none.
    std::string& at(const std::string& path);
    bool remove(const std::string& path);
    // True when a file directly in `directory` (empty, or ending in "/") has
    // a name that passes the test.
    bool any_in(const std::string& directory, const std::function<bool(std::string_view)>& test) const;

    // A lock's number; 70 is raised when another holds the path's lock.
    int lock(const std::string& path);
    void unlock(int number);

private:
    struct File {
        std::string name;  // the path as first given
        std::string bytes;
    };
    std::map<std::string, File> files_;  // by the path folded to upper case
    std::map<int, std::string> locks_;   // lock number to the folded path
    int last_lock_ = 0;
};

}  // namespace gk::platform
