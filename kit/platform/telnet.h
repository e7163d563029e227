// Telnet on a socket line: what the caller's telnet client sends besides the
// caller's keys, and byte 255 sent as telnet wants it.
#pragma once

#include <string>
#include <string_view>

namespace gk::platform {

// The caller's keys out of what a telnet client sends: option negotiation
// (IAC WILL/WONT/DO/DONT and an option) and subnegotiation (IAC SB ... IAC SE)
// are taken out, as are the other commands (IAC NOP, IAC GA, ...), and a
// subnegotiation longer than any client sends ends the taking out; IAC IAC is
// byte 255; CR NUL and CR LF are one CR. The window size the client reports
// (NAWS) is kept. Sequences may be split anywhere between calls.
class TelnetInput {
public:
    void decode(std::string_view bytes, std::string& keys);
    void decode(unsigned char byte, std::string& keys);

    // 0 until the client has reported its window.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    enum class State { data, after_cr, command, option, sub, sub_command };
    void end_subnegotiation();

    State state_ = State::data;
    std::string sub_;  // the first bytes of a subnegotiation
    std::size_t sub_length_ = 0;
    int columns_ = 0, rows_ = 0;
};

// The bytes with every 255 doubled.
std::string telnet_output(std::string_view bytes);

}  // namespace gk::platform
