#include "comm/input_path.h"

namespace gk::input {
namespace {

// A terminal sends a whole sequence at once; an escape character followed by
// nothing for this long was a lone Esc key.
constexpr double kSequenceSeconds = 1.0;

}  // namespace

bool SequenceFilter::swallow(unsigned char byte, double now) {
    // A telnet client sends Enter as CR NUL; a host that runs the door on a
    // pty or a serial line passes both on.
    const bool after_cr = after_cr_;
    after_cr_ = byte == '\r';
    if (after_cr && byte == '\0') return true;
    if (state_ != State::text && (now < started_ || now - started_ > kSequenceSeconds)) state_ = State::text;
    switch (state_) {
        case State::text:
            if (byte == 27) {
                state_ = State::escape;
                started_ = now;
            }
            return false;
        case State::escape:
            if (byte == 27) {
                started_ = now;
                return false;
            }
            state_ = byte == '[' ? State::csi : byte == 'O' ? State::ss3 : State::text;
            return state_ != State::text;
        case State::csi:
            if (byte >= 0x20 && byte <= 0x3F) return true;
            state_ = State::text;
            return byte >= 0x40 && byte <= 0x7E;
        case State::ss3:
            state_ = State::text;
            return byte >= 0x20 && byte <= 0x7E;
    }
    return false;
}

SequenceFilter& caller_sequences() {
    static SequenceFilter filter;
    return filter;
}

}  // namespace gk::input
