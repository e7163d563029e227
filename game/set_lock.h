// One set of rounds at a time for a caller, on all nodes: a node playing a
// set holds a lock on one byte of ZILCHO.SET, chosen by the caller's name
// from the drop file (the BBS's account). The lock goes with the process, so
// a node that dies leaves none behind.
#pragma once

#include <string>

namespace zilcho {

inline constexpr const char* kSetLockFile = "ZILCHO.SET";

class SetLock {
public:
    explicit SetLock(const std::string& caller);
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // False when another node plays a set for the same caller.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace zilcho
