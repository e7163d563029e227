// What a line has received from the caller and the door has not read yet.
// It holds at most a type-ahead's worth: what arrives while it is full is
// dropped, as a full keyboard buffer drops keys, so that a caller who sends
// faster than the door reads takes no more of the door's memory than this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gk::platform {

class HeldInput {
public:
    // The serial channel's receive buffer.
    static constexpr std::size_t kSize = 4096;

    int size() const { return static_cast<int>(bytes_.size() - next_); }

    // The next byte, or -1 when none is held.
    int next() { return next_ == bytes_.size() ? -1 : static_cast<unsigned char>(bytes_[next_++]); }

    // Keeps what fits of the bytes.
    void keep(std::string_view bytes) {
        bytes_.erase(0, next_);
        next_ = 0;
        bytes_.append(bytes.substr(0, kSize - bytes_.size()));
    }

private:
    std::string bytes_;
    std::size_t next_ = 0;
};

}  // namespace gk::platform
