// A caller's line for tests: records every byte the kit writes to it, gives
// the kit bytes to read, and can be told that the carrier is gone.
#pragma once

#include <string>
#include <string_view>

#include "platform/line.h"

namespace test {

class RecordingLine final : public gk::platform::Line {
public:
    explicit RecordingLine(bool modem_lines = false) : modem_lines_(modem_lines) {}

    // Everything written so far, and the part written since the last take_sent().
    const std::string& sent() const { return sent_; }
    std::string take_sent();

    void feed(std::string_view bytes) { input_.append(bytes); }
    void drop_carrier() { carrier_ = false; }
    bool dtr() const { return dtr_; }
    int flushes() const { return flushes_; }

    void write(std::string_view bytes) override { sent_.append(bytes); }
    void flush() override { ++flushes_; }
    int waiting() override { return static_cast<int>(input_.size() - next_); }
    int read_byte() override;
    bool has_modem_lines() const override { return modem_lines_; }
    bool carrier() override { return carrier_; }
    bool clear_to_send() override { return true; }
    void set_dtr(bool on) override;
    int fd() const override { return -1; }

private:
    bool modem_lines_;
    bool carrier_ = true;
    bool dtr_ = true;
    int flushes_ = 0;
    std::string sent_;
    std::size_t taken_ = 0;
    std::string input_;
    std::size_t next_ = 0;
};

// Makes a fresh RecordingLine the caller's line and returns it.
RecordingLine& use_recording_line(bool modem_lines = false);

}  // namespace test
