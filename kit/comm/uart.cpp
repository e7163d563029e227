/*
 * Lets register-style code work on a platform line: reads are answered from the line's settings
 * and signals or from a small shared model, and writes change them. A register is found by its
 * distance from UART.DATA. The model holds the divisor latch, interrupt enable and modem control;
 * the latch decides whether the first two registers mean the divisor, so it must be set through
 * line control before a divisor is written.
 */
#include "comm/uart.h"

#include "base/state.h"
#include "platform/line.h"
#include "platform/wait.h"

namespace gk {
namespace {

constexpr int kClockRate = 115200;  // the UART's speed at divisor 1

enum Register { kData = 0, kInterruptEnable = 1, kLineControl = 3, kModemControl = 4, kLineStatus = 5, kModemStatus = 6 };

// What the model keeps itself: the rest is the line's.
struct Model {
    bool divisor_latch = false;
    int16_t interrupt_enable = 0;
    int16_t modem_control = 0x0B;  // DTR, RTS and OUT2 on, as the BBS leaves a connected line
};
Model model;

platform::LineSettings settings(platform::Line* line) { return line ? line->settings() : platform::LineSettings{}; }

// Rounds to the nearest divisor: 9600 gives 12, and 460800 would round to 0 but is held at 1. Only
// a line without a speed gives 0, which UART.READER raises as an error.
int divisor(const platform::LineSettings& s) {
    if (s.speed <= 0) return 0;
    int d = (kClockRate + s.speed / 2) / s.speed;
    return d < 1 ? 1 : d;
}

// Eight data bits without parity and with one stop bit give 0x03; seven with even parity give
// 0x1A.
int16_t line_control(const platform::LineSettings& s) {
    int16_t value = static_cast<int16_t>(s.data_bits - 5);
    if (s.two_stop_bits) value |= 0x04;
    if (s.parity) value |= 0x08;
    if (s.even_parity) value |= 0x10;
    return value;
}

platform::LineSettings with_line_control(platform::LineSettings s, int16_t value) {
    s.data_bits = 5 + (value & 0x03);
    s.two_stop_bits = value & 0x04;
    s.parity = value & 0x08;
    // The even bit counts only with parity on, so 0x13 is read back as 0x03.
    s.even_parity = s.parity && (value & 0x10);
    return s;
}

// The divisor the line already runs at changes nothing: a line faster than
// 115200 bps (divisor 1) keeps its speed when its divisor is written back.
platform::LineSettings with_divisor(platform::LineSettings s, int d) {
    if (d > 0 && d != divisor(s)) s.speed = kClockRate / d;
    return s;
}

// Settings the line has already are not set again.
void change_settings(platform::Line* line, const platform::LineSettings& now, const platform::LineSettings& wanted) {
    if (line && !(wanted == now)) line->set_settings(wanted);
}

int16_t modem_status(platform::Line* line) {
    if (!line) return 0;
    int16_t value = 0;
    if (line->clear_to_send()) value |= kMsrClearToSend;
    // A hang-up signal counts as a lost carrier even while the line still reports one, so
    // CHECK.CARRIER ends the call either way.
    if (line->carrier() && !platform::hangup_signalled()) value |= kMsrCarrierDetect;
    return value;
}

}  // namespace

bool port_in_use() { return USR.LOCAL_MODE == 0 && platform::caller_line(); }

int16_t uart_in(int16_t address) {
    platform::Line* line = platform::caller_line();
    switch (address - VAR.UART_DATA) {
        case kData: return model.divisor_latch ? static_cast<int16_t>(divisor(settings(line)) & 0xFF) : 0;
        case kInterruptEnable:
            return model.divisor_latch ? static_cast<int16_t>(divisor(settings(line)) >> 8) : model.interrupt_enable;
        case kLineControl:
            return static_cast<int16_t>(line_control(settings(line)) | (model.divisor_latch ? kLcrDivisorLatch : 0));
        case kModemControl: return model.modem_control;
        case kLineStatus: return 0x60;  // transmitter empty: the channel takes every write
        case kModemStatus: return modem_status(line);
        default: return 0;
    }
}

void uart_out(int16_t address, int16_t value) {
    platform::Line* line = platform::caller_line();
    switch (address - VAR.UART_DATA) {
        case kData:
            // Characters go through the channel, never through the data register.
            if (model.divisor_latch && line) {
                platform::LineSettings now = settings(line);
                // Each half takes effect at once, joined with the other half of the divisor the
                // line runs at now.
                change_settings(line, now, with_divisor(now, (divisor(now) & 0xFF00) | (value & 0xFF)));
            }
            break;
        case kInterruptEnable:
            if (model.divisor_latch && line) {
                platform::LineSettings now = settings(line);
                change_settings(line, now, with_divisor(now, ((value & 0xFF) << 8) | (divisor(now) & 0xFF)));
            } else if (!model.divisor_latch) {
                // Reached only with the latch off: a divisor byte written while there is no line
                // is dropped, not kept as interrupt enable.
                model.interrupt_enable = value;
            }
            break;
        case kLineControl:
            model.divisor_latch = value & kLcrDivisorLatch;
            if (line) {
                platform::LineSettings now = settings(line);
                change_settings(line, now, with_line_control(now, value));
            }
            break;
        case kModemControl:
            model.modem_control = value;
            // DISCONNECT hangs up through this: 0x0A drops DTR, and 0x0B raises it again.
            if (line) line->set_dtr(value & kMcrDtr);
            break;
        default: break;
    }
}

LineRegisters read_line_registers() {
    platform::LineSettings now = settings(platform::caller_line());
    return {static_cast<int16_t>(line_control(now) | (model.divisor_latch ? kLcrDivisorLatch : 0)), divisor(now)};
}

void restore_port_speed(int16_t line_control_value, int16_t divisor_low) {
    // UART.READER sets -1 only for a line above 9600 bps; any other line is left alone. Speed and
    // format then go to the line as one change.
    if (VAR.HIGH_SPEED != -1) return;
    model.divisor_latch = line_control_value & kLcrDivisorLatch;
    platform::Line* line = platform::caller_line();
    if (!line) return;
    platform::LineSettings now = settings(line);
    platform::LineSettings wanted = with_divisor(now, (divisor(now) & 0xFF00) | (divisor_low & 0xFF));
    change_settings(line, now, with_line_control(wanted, line_control_value));
}

// Resets the model alone; the line keeps its settings and its DTR.
void reset_uart() { model = Model{}; }

}  // namespace gk
