/*
 * Keeps written bytes twice, in a lasting transcript and in a buffer that flush() moves into the
 * delivered text, while reads walk an index through the fed input.
 */
#include "support/recording_line.h"

#include <memory>

#include "base/error.h"

namespace test {

std::string RecordingLine::take_sent() {
    std::string part = sent_.substr(taken_);
    taken_ = sent_.size();
    return part;
}

void RecordingLine::write(std::string_view bytes) {
    // The stall comes before anything is stored, so a retried write is not recorded twice.
    if (stalls_ > 0) {
        --stalls_;
        gk::raise_error(57);
    }
    sent_.append(bytes);
    gathered_.append(bytes);
    record("write " + std::string(bytes));
}

void RecordingLine::flush() {
    ++flushes_;
    if (gathered_.empty()) return;
    // With 5 bytes gathered, a stalled flush sends 2 and keeps 3. An empty buffer has returned
    // above and uses up no stall.
    std::size_t sending = send_stalls_ > 0 ? gathered_.size() / 2 : gathered_.size();
    if (sending > 0) {
        delivered_.append(gathered_, 0, sending);
        gathered_.erase(0, sending);
    }
    if (send_stalls_ > 0) {
        --send_stalls_;
        gk::raise_error(57);
    }
}

int RecordingLine::read_byte() {
    if (next_ == input_.size()) return -1;
    // The cast keeps byte 0xFF at 255, apart from the -1 for no input.
    return static_cast<unsigned char>(input_[next_++]);
}

void RecordingLine::set_dtr(bool on) {
    record(on ? "DTR on" : "DTR off");
    dtr_ = on;
    // Without modem lines, dropping DTR hangs the connection up.
    if (!on && !modem_lines_) carrier_ = false;
}

RecordingLine& use_recording_line(bool modem_lines) {
    auto line = std::make_unique<RecordingLine>(modem_lines);
    RecordingLine& recording = *line;
    gk::platform::set_caller_line(std::move(line));
    return recording;
}

}  // namespace test
