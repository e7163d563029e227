/*
 * Puts a translating layer between the door and another line, which the layer owns: output is
 * encoded on its way down, input decoded on its way up, while flushing, carrier and hang-up stay
 * with the line beneath. Decoded input waits in a HeldInput until the door reads it; encoded
 * output is gathered only in the wrapped line. One layer speaks telnet, the other turns CP437 into
 * UTF-8 and back, and as each is itself a line, they can be stacked.
 */
#include "platform/line_filters.h"

#include <string>

#include "base/cp437.h"
#include "platform/held_input.h"
#include "platform/telnet.h"

namespace gk::platform {
namespace {

// A line over another one: everything goes to the other line, but the bytes
// written are encoded first and the bytes read decoded.
class FilterLine : public Line {
public:
    explicit FilterLine(std::unique_ptr<Line> line) : line_(std::move(line)) {}

    void write(std::string_view bytes) override { line_->write(encode(bytes)); }
    void flush() override { line_->flush(); }
    std::size_t gathered() const override { return line_->gathered(); }

    int waiting() override {
        take_input();
        return in_.size();
    }

    // Bytes still in the wrapped line are counted undecoded, so the sum can differ from the number
    // of bytes read_byte() will give.
    int taken() const override { return in_.size() + line_->taken(); }

    int read_byte() override {
        if (in_.size() == 0) take_input();
        return in_.next();
    }

    bool has_modem_lines() const override { return line_->has_modem_lines(); }
    bool carrier() override { return line_->carrier(); }
    bool clear_to_send() override { return line_->clear_to_send(); }
    void set_dtr(bool on) override { line_->set_dtr(on); }
    int fd() const override { return line_->fd(); }
    void polled(short revents) override { line_->polled(revents); }
    LineSettings settings() const override { return line_->settings(); }
    void set_settings(const LineSettings& settings) override { line_->set_settings(settings); }
    WindowSize window_size() const override { return line_->window_size(); }

protected:
    virtual std::string encode(std::string_view bytes) = 0;
    virtual void decode(unsigned char byte, std::string& decoded) = 0;

private:
    // What the other line takes at one time, decoded whole (so that no
    // sequence is cut) and kept as far as it fits.
    void take_input() {
        // Asks the lower line for input once. The loop then tests taken(), since testing waiting()
        // would fetch more each time and could run as long as the caller keeps sending.
        line_->waiting();
        decoded_.clear();
        while (line_->taken() > 0) decode(static_cast<unsigned char>(line_->read_byte()), decoded_);
        in_.keep(decoded_);
    }

    std::unique_ptr<Line> line_;
    std::string decoded_;
    HeldInput in_;
};

class TelnetLine final : public FilterLine {
public:
    using FilterLine::FilterLine;
    WindowSize window_size() const override { return {input_.columns(), input_.rows()}; }

private:
    std::string encode(std::string_view bytes) override { return telnet_output(bytes); }
    void decode(unsigned char byte, std::string& keys) override { input_.decode(byte, keys); }

    TelnetInput input_;
};

class Utf8Line final : public FilterLine {
public:
    using FilterLine::FilterLine;

private:
    std::string encode(std::string_view bytes) override {
        std::string out;
        out.reserve(bytes.size());
        // Bytes below 0x80 pass unchanged, control characters included, so escape sequences stay
        // intact.
        for (char byte : bytes) {
            if (static_cast<unsigned char>(byte) < 0x80)
                out += byte;
            else
                out += cp437_glyph(static_cast<unsigned char>(byte));
        }
        return out;
    }

    void decode(unsigned char byte, std::string& text) override {
        // The byte that cuts a sequence short is not lost but handled afresh below: C3 followed by
        // 'A' gives "?A".
        if (!pending_.empty() && (byte & 0xC0) != 0x80) {
            text += '?';  // a sequence cut short
            pending_.clear();
        }
        if (pending_.empty()) {
            if (byte < 0x80) {
                text += static_cast<char>(byte);
                return;
            }
            length_ = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 0;
            if (length_ == 0) {
                text += '?';  // not the first byte of a sequence
                return;
            }
        }
        // A character may be split between reads, so its start is held across calls: C3 sets
        // length_ to 2 and waits, then A9 completes it and the byte 82 comes out.
        pending_ += static_cast<char>(byte);
        if (pending_.size() < length_) return;
        std::string byte_of = cp437(pending_);
        // A result below 0x80 becomes '?', so a multi-byte sequence cannot deliver a control
        // character.
        bool glyph = byte_of.size() == 1 && static_cast<unsigned char>(byte_of[0]) >= 0x80;
        text += glyph ? byte_of[0] : '?';
        pending_.clear();
    }

    std::string pending_;
    std::size_t length_ = 0;
};

}  // namespace

std::unique_ptr<Line> telnet_line(std::unique_ptr<Line> line) { return std::make_unique<TelnetLine>(std::move(line)); }

std::unique_ptr<Line> utf8_line(std::unique_ptr<Line> line) { return std::make_unique<Utf8Line>(std::move(line)); }

}  // namespace gk::platform
