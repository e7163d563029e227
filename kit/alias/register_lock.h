// The register's lock while a line is appended: taken when several nodes share
// the register (MULTI.NODE 1), with lock conflicts left to the error trap to
// retry, and given back when this goes out of scope.
#pragma once

#include <optional>

#include "platform/files.h"

namespace gk::alias {

class RegisterLock {
public:
    RegisterLock();
    ~RegisterLock();
    RegisterLock(const RegisterLock&) = delete;
    RegisterLock& operator=(const RegisterLock&) = delete;

private:
    std::optional<platform::FileLock> lock_;
};

// Appends the caller's registration: FIRST.NAME$, LAST.NAME$, ALIAS.FIRST$
// and ALIAS.LAST$. The caller holds the lock.
void append_caller();

}  // namespace gk::alias
