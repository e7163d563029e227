// The 8250 UART of the caller's port, as a model over the platform line: the
// kit reads and writes its registers by I/O address (UART.DATA to UART.MSR,
// set by start-up from the port's base address) as it would on a PC.
//
// Line control and the divisor latch stand for the line's real settings
// (speed, parity, data and stop bits); modem control drives DTR; modem status
// shows clear-to-send and carrier detect, where a hang-up or terminate signal
// counts as a lost carrier.
#pragma once

#include <cstdint>

namespace gk {

constexpr int16_t kLcrDivisorLatch = 0x80;
constexpr int16_t kMcrDtr = 0x01;
constexpr int16_t kMsrClearToSend = 0x10;
constexpr int16_t kMsrCarrierDetect = 0x80;

// A caller's port is in use: not a local door, and its line is open (start-up
// opens it only after the port number is known).
bool port_in_use();

int16_t uart_in(int16_t address);
void uart_out(int16_t address, int16_t value);

// The line control register (the divisor latch bit as the model holds it)
// and the divisor latch, from one reading of the line: what UART.READER reads
// of the registers.
struct LineRegisters {
    int16_t line_control = 0;
    int divisor = 0;
};
LineRegisters read_line_registers();

// After the port is opened: a port that ran faster than 9600 bps
// (HIGH.SPEED -1) gets back the divisor and line control that UART.READER
// read, so the line keeps the BBS's speed.
void restore_port_speed(int16_t line_control, int16_t divisor_low);

// Forgets the modem-control and divisor-latch state (a new line, or a test).
void reset_uart();

}  // namespace gk
