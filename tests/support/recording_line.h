// A caller's line for tests: records every byte the kit writes to it and,
// apart, every byte it sends (what flush() takes of the written bytes), gives
// the kit bytes to read, and can be told that the carrier or clear-to-send is
// gone, or that sends stall. Writes and changes of DTR are also kept as
// events in their order; the line's settings are kept in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    void drop_clear_to_send() { clear_to_send_ = false; }
    // The next `writes` writes fail as on a stalled line (error 57), taking nothing.
    void stall(int writes) { stalls_ = writes; }
    // What flush() has sent so far; the next `sends` flushes send only the
    // first half of what is gathered and then fail as on a stalled line.
    const std::string& delivered() const { return delivered_; }
    void stall_sends(int sends) { send_stalls_ = sends; }
    bool dtr() const { return dtr_; }
    int flushes() const { return flushes_; }
    int clear_to_send_reads() const { return clear_to_send_reads_; }

    // "write <bytes>", "DTR on", "DTR off"; each passed through `note` (when
    // set) as it happens, so a test can add what else holds at that moment.
    const std::vector<std::string>& events() const { return events_; }
    void note_events(std::function<std::string(const std::string& event)> note) { note_ = std::move(note); }

    void write(std::string_view bytes) override;
    void flush() override;
    std::size_t gathered() const override { return gathered_.size(); }
    int waiting() override { return static_cast<int>(input_.size() - next_); }
    int taken() const override { return static_cast<int>(input_.size() - next_); }
    int read_byte() override;
    bool has_modem_lines() const override { return modem_lines_; }
    bool carrier() override { return carrier_; }
    bool clear_to_send() override {
        ++clear_to_send_reads_;
        return clear_to_send_;
    }
    void set_dtr(bool on) override;
    int fd() const override { return -1; }
    gk::platform::LineSettings settings() const override { return settings_; }
    void set_settings(const gk::platform::LineSettings& settings) override { settings_ = settings; }

private:
    void record(const std::string& event) { events_.push_back(note_ ? note_(event) : event); }

    bool modem_lines_;
    bool carrier_ = true;
    bool clear_to_send_ = true;
    int clear_to_send_reads_ = 0;
    gk::platform::LineSettings settings_;
    std::vector<std::string> events_;
    std::function<std::string(const std::string&)> note_;
    bool dtr_ = true;
    int flushes_ = 0;
    int stalls_ = 0;
    int send_stalls_ = 0;
    std::string sent_;
    std::string gathered_;
    std::string delivered_;
    std::size_t taken_ = 0;
    std::string input_;
    std::size_t next_ = 0;
};

// Makes a fresh RecordingLine the caller's line and returns it.
RecordingLine& use_recording_line(bool modem_lines = false);

}  // namespace test
