// Binds a door program to libgatkit37.so at run time.
//
// The library is looked for, as libgatkit37.so or (an installed runtime
// without the development link) libgatkit37.so.1, in the directory named by
// LIB, then in each directory of PATH, then (for a program installed together with the kit) in
// the directory the program names relative to its own, then as the system's
// loader finds libgatkit37.so.1 (an installed package); the first one found
// is used. Its build identifier must
// equal the one this program was compiled with, and every routine and both
// blocks must be there. Otherwise the program stops with a message on standard
// error and exit status 3, before it has written anything anywhere else.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gatkit37 {

namespace binder_detail {

inline constexpr const char* kLibraryName = "libgatkit37.so";
inline constexpr const char* kRuntimeName = "libgatkit37.so.1";

[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    std::exit(3);
}

// LIB may be written the DOS way, with backslashes and a trailing one.
inline std::string directory_from_lib(std::string dir) {
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

inline bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory of the running program.
inline std::string program_directory() {
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// The library's path in the directory, or empty when it is not there.
inline std::string library_in(const std::string& dir) {
    for (const char* name : {kLibraryName, kRuntimeName})
        if (std::string candidate = dir + "/" + name; is_file(candidate)) return candidate;
    return {};
}

inline std::string find_library(const std::string& beside_program) {
    if (const char* lib = std::getenv("LIB"); lib && *lib) {
        if (std::string found = library_in(directory_from_lib(lib)); !found.empty()) return found;
    }
    if (const char* path = std::getenv("PATH")) {
        std::string dirs = path;
        std::size_t start = 0;
        while (start <= dirs.size()) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string dir = dirs.substr(start, end - start);
            if (std::string found = library_in(dir.empty() ? std::string(".") : dir); !found.empty()) return found;
            start = end + 1;
        }
    }
    if (!beside_program.empty()) return library_in(program_directory() + "/" + beside_program);
    return {};
}

inline void* symbol(void* handle, const std::string& where, const char* name) {
    void* address = ::dlsym(handle, name);
    if (!address) fail(where + " has no " + name + ": it is not a complete GATKIT37 library");
    return address;
}

}  // namespace binder_detail

// Finds, checks and binds the kit; returns the path of the library bound.
// `beside_program`: where an installed kit stands, relative to the program's
// directory (such as "../lib"), looked at last; empty for none.
inline std::string bind_kit(const std::string& beside_program = {}) {
    using namespace binder_detail;
    std::string where = find_library(beside_program);
    void* handle = nullptr;
    if (where.empty()) {
        // Last, the system's library directories, where a package installs the kit.
        handle = ::dlopen(kRuntimeName, RTLD_NOW | RTLD_LOCAL);
        std::string places = "in the directory named by LIB or on PATH";
        if (!beside_program.empty()) places += " or in " + program_directory() + "/" + beside_program;
        if (!handle) fail(std::string("cannot find ") + kLibraryName + " " + places + " or among the system's libraries");
        where = kRuntimeName;
    } else {
        handle = ::dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) fail("cannot load " + where + ": " + ::dlerror());
    }
    const char* build = static_cast<const char*>(::dlsym(handle, "GATKIT37_BUILD"));
    if (!build) fail(where + " is not a GATKIT37 library (no build identifier)");
    if (std::strcmp(build, GATKIT37_BUILD_ID) != 0)
        fail(where + " is another build of the kit (library " + std::string(build).substr(0, 12) + ", program " +
             std::string(GATKIT37_BUILD_ID).substr(0, 12) + "): rebuild the program against this kit");
#define GK_ROUTINE(name, result, params) name = reinterpret_cast<result(*) params>(symbol(handle, where, #name));
#include "gatkit37/routines/all.def"
#undef GK_ROUTINE
    bound::var = static_cast<GatekitVar*>(symbol(handle, where, "GATEKIT_VAR"));
    bound::usr = static_cast<GatekitUsr*>(symbol(handle, where, "GATEKIT_USR"));
    return where;
}

}  // namespace gatkit37
