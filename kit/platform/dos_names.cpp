// DOS names to Linux paths, and DOS wildcard matching.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/files.h"
#include "platform/memory_files.h"

namespace gk::platform {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// DOS names know letter case only for A to Z.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return folded(x) == folded(y); });
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_ordinary_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string_view without_drive(std::string_view name) {
    bool letter = name.size() >= 2 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return letter && name[1] == ':' ? name.substr(2) : name;
}

// The names in a directory ("" is the current one) that pass a test, in
// byte order, so that every node picks the same one.
template <class Test>
std::vector<std::string> entries(const std::string& directory, Test&& test) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != ".." && test(name)) found.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

// Directories on absolute paths that a search by letter case found, for the
// rest of the run: a door names the same few directories (its drop file's,
// its data files') again and again, each time upper-cased. The key is the
// directory searched and the component as given.
std::map<std::string, std::string>& found_directories() {
    static std::map<std::string, std::string> found;
    return found;
}

// The spelling of one component inside `directory` (which is "" or ends in
// "/"): the exact one when it exists, else the first of any letter case,
// else the component as given. A directory found before is taken again while
// it is there.
std::string spelling(const std::string& directory, const std::string& component, bool is_directory) {
    if (component == "." || component == ".." || exists(directory + component)) return component;
    bool keep = is_directory && !directory.empty() && directory.front() == '/';
    auto known = keep ? found_directories().find(directory + component) : found_directories().end();
    if (known != found_directories().end() && exists(directory + known->second)) return known->second;
    auto matches = entries(directory, [&](std::string_view name) { return same_name(name, component); });
    if (matches.empty()) return component;
    if (keep) found_directories()[directory + component] = matches.front();
    return matches.front();
}

// One part of a name (before or after its last dot) against the same part
// of a pattern.
bool part_matches(std::string_view pattern, std::string_view name) {
    std::size_t at = 0;
    for (char p : pattern) {
        if (p == '*') return true;
        if (p == '?') {
            if (at < name.size()) ++at;
            continue;
        }
        if (at == name.size() || folded(name[at]) != folded(p)) return false;
        ++at;
    }
    return at == name.size();
}

std::pair<std::string_view, std::string_view> name_and_extension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

bool wildcard_matches(std::string_view pattern, std::string_view name) {
    auto [pattern_name, pattern_extension] = name_and_extension(pattern);
    auto [file_name, file_extension] = name_and_extension(name);
    return part_matches(pattern_name, file_name) && part_matches(pattern_extension, file_extension);
}

// The components of a name, each given with the spelling it gets (told
// whether a separator follows it), joined by "/" the way linux_path() joins
// them.
template <class Spell>
std::string joined(std::string_view name, Spell&& spell) {
    std::string path = !name.empty() && is_separator(name.front()) ? "/" : "";
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        if (end > start) {
            path += spell(path, std::string(name.substr(start, end - start)), end < name.size());
            if (end < name.size()) path += '/';
        }
        start = end + 1;
    }
    return path;
}

}  // namespace

std::string spelt_as_given(std::string_view dos_name) {
    return joined(without_drive(dos_name), [](const std::string&, const std::string& component, bool) { return component; });
}

std::string linux_path(std::string_view dos_name) {
    // When the whole name exists as it is spelt, so does every directory on
    // its way, and each component keeps its spelling: no directory is searched.
    // Files kept in memory match names of any letter case themselves.
    std::string given = spelt_as_given(dos_name);
    if (MemoryFiles::in_use() || (!given.empty() && exists(given))) return given;
    return joined(without_drive(dos_name), spelling);
}

bool file_matches(std::string_view dos_pattern) {
    std::string_view pattern = without_drive(dos_pattern);
    std::size_t last = pattern.find_last_of("\\/");
    std::string_view file = last == std::string_view::npos ? pattern : pattern.substr(last + 1);
    if (file.empty()) return false;
    if (const MemoryFiles* memory = MemoryFiles::in_use()) {
        std::string directory = last == std::string_view::npos ? "" : spelt_as_given(pattern.substr(0, last + 1));
        return memory->any_in(directory, [&](std::string_view name) { return wildcard_matches(file, name); });
    }
    if (file.find_first_of("*?") == std::string_view::npos) {
        struct stat st {};
        if (::stat(spelt_as_given(dos_pattern).c_str(), &st) == 0) return S_ISREG(st.st_mode);
        return is_ordinary_file(linux_path(dos_pattern));
    }

    std::string directory = last == std::string_view::npos ? "" : linux_path(pattern.substr(0, last + 1));
    if (!directory.empty() && directory.back() != '/') directory += '/';
    auto found = entries(directory, [&](std::string_view name) {
        return wildcard_matches(file, name) && is_ordinary_file((directory.empty() ? "./" : directory) + std::string(name));
    });
    return !found.empty();
}

std::vector<std::string> directory_names(const std::string& directory) {
    return entries(directory, [](std::string_view) { return true; });
}

}  // namespace gk::platform
