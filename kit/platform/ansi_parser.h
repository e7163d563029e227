// Splits the bytes written to the local console into characters, control
// bytes and escape sequences, and hands each complete piece to a handler. It
// knows nothing of the screen. A sequence may arrive split over several
// writes; one that is broken off by a byte that cannot continue it is dropped
// whole, and that byte is taken as if no sequence had begun.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gk::platform {

class AnsiParser {
public:
    class Handler {
    public:
        // A run of bytes to show, control bytes without a function of their
        // own included (a PC screen shows them as symbols). Never empty.
        virtual void print(std::string_view run) = 0;
        // BEL, BS, TAB, LF, FF or CR.
        virtual void control(uint8_t byte) = 0;
        // Escape followed by one character other than "[".
        virtual void escape(uint8_t final_byte) = 0;
        // Escape "[", numbers separated by ";" and a final letter. A missing
        // number is 0. Sequences with a private marker or intermediate bytes
        // never reach the handler.
        virtual void sequence(uint8_t final_byte, std::span<const int> params) = 0;

    protected:
        ~Handler() = default;
    };

    explicit AnsiParser(Handler& handler) : handler_(handler) {}

    void feed(std::string_view bytes);

    // Forgets a sequence begun but not finished.
    void reset();

private:
    enum class State { Text, Escape, EscapeIntermediate, Sequence };

    // The run of shown bytes from bytes[i] (there is one), to the handler;
    // returns where it ends.
    std::size_t print_run(std::string_view bytes, std::size_t i);
    void take_text(uint8_t byte);
    void take_escape(uint8_t byte);
    void take_escape_intermediate(uint8_t byte);
    // The digits and ";" of a sequence from bytes[i]; returns where they end.
    std::size_t take_numbers(std::string_view bytes, std::size_t i);
    // A byte of a sequence other than its digits and ";".
    void take_sequence(uint8_t byte);
    void begin_sequence();

    static constexpr int kMaxParams = 16;
    // Larger numbers mean nothing on an 80 x 25 screen; capping them keeps
    // the arithmetic safe.
    static constexpr int kMaxNumber = 9999;

    Handler& handler_;
    State state_ = State::Text;
    std::array<int, kMaxParams> params_{};
    int count_ = 0;
    bool ignored_ = false;  // private marker or intermediate byte seen
};

}  // namespace gk::platform
