// The pieces of the C++ runtime that the kit and a door program built on its
// headers take in place of the library's own, each linked into the program
// ahead of the static runtime so that the runtime's own are never pulled in.
//
// Exceptions are stored with malloc alone: the runtime's emergency pool, 71
// KB set aside at start-up for a throw when malloc fails, is never made. An
// idle door kept a dirty page of each (one in the kit, one in the program)
// and a heap split around them. A throw that finds no memory terminates the
// program, as it would once that pool was spent.
//
// Termination says what was thrown by its type's mangled name: the runtime's
// own message demangles it, and its demangler brings 3 KB of relocated tables
// into every process.
#include <cxxabi.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

// What the runtime keeps before a thrown object and in a rethrown one's record
// (its __cxa_refcounted_exception and __cxa_dependent_exception), as the
// 64-bit targets lay them out.
constexpr std::size_t kExceptionHeader = 128;
constexpr std::size_t kDependentException = 112;
static_assert(sizeof(void*) == 8 && alignof(std::max_align_t) == 16, "the exception records of a 64-bit target");

void* cleared(std::size_t size, std::size_t header) {
    void* block = std::malloc(size);
    if (!block) std::terminate();
    std::memset(block, 0, header);
    return block;
}

}  // namespace

namespace __cxxabiv1 {

extern "C" void* __cxa_allocate_exception(std::size_t thrown_size) noexcept {
    return static_cast<char*>(cleared(thrown_size + kExceptionHeader, kExceptionHeader)) + kExceptionHeader;
}

extern "C" void __cxa_free_exception(void* thrown) noexcept { std::free(static_cast<char*>(thrown) - kExceptionHeader); }

extern "C" __cxa_dependent_exception* __cxa_allocate_dependent_exception() noexcept {
    return static_cast<__cxa_dependent_exception*>(cleared(kDependentException, kDependentException));
}

extern "C" void __cxa_free_dependent_exception(__cxa_dependent_exception* record) noexcept { std::free(record); }

}  // namespace __cxxabiv1

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    std::fprintf(stderr, "terminate called after throwing an instance of '%s'\n", type->name());
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "  what():  %s\n", e.what());
    } catch (...) {
    }
    std::abort();
}

}  // namespace __gnu_cxx
