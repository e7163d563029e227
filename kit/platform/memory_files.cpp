/*
 * Holds files and locks in maps that go by the path in upper case, so that lookups ignore letter
 * case. in_use() gives null until use() has been called; from then on it gives the one static
 * object, which each further use() empties, locks and lock numbers included.
 */
#include "platform/memory_files.h"

#include <algorithm>

#include "base/error.h"

namespace gk::platform {
namespace {

std::string folded(std::string_view path) {
    std::string key(path);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return key;
}

MemoryFiles*& current() {
    static MemoryFiles* files = nullptr;
    return files;
}

}  // namespace

MemoryFiles* MemoryFiles::in_use() { return current(); }

void MemoryFiles::use() {
    static MemoryFiles files;
    files = MemoryFiles{};
    current() = &files;
}

const std::string* MemoryFiles::find(const std::string& path) const {
    auto found = files_.find(folded(path));
    return found == files_.end() ? nullptr : &found->second.bytes;
}

std::string& MemoryFiles::at(const std::string& path) {
    // An existing entry keeps its contents and the name it was first given.
    return files_.try_emplace(folded(path), File{path, ""}).first->second.bytes;
}

bool MemoryFiles::remove(const std::string& path) { return files_.erase(folded(path)) == 1; }

bool MemoryFiles::any_in(const std::string& directory, const std::function<bool(std::string_view)>& test) const {
    const std::string prefix = folded(directory);
    // Keys with the prefix stand together in the sorted map, so the walk ends at the first without
    // it. For "a/", "a/b.txt" is tested as "b.txt" and "a/c/d" is passed over.
    for (auto file = files_.lower_bound(prefix); file != files_.end() && file->first.starts_with(prefix); ++file) {
        std::string_view name = std::string_view(file->second.name).substr(prefix.size());
        if (name.find('/') == std::string_view::npos && test(name)) return true;
    }
    return false;
}

int MemoryFiles::lock(const std::string& path) {
    const std::string key = folded(path);
    if (std::any_of(locks_.begin(), locks_.end(), [&](const auto& held) { return held.second == key; })) raise_error(70);
    locks_[++last_lock_] = key;
    return last_lock_;
}

void MemoryFiles::unlock(int number) { locks_.erase(number); }

}  // namespace gk::platform
