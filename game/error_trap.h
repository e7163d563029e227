// The game's own error trap, for failures in the game's own steps (kit
// routines have the kit's trap). A failing step throws GameError with its
// error number; at_line() runs a step under the trap with its line number,
// and the trap retries it (telling the caller once when a table another node
// holds makes it wait), goes on after it, or reports the failure and ends
// the door through EXITG, which logs it with the game as its origin and the
// line the report showed.
#pragma once

#include <cstdint>
#include <exception>

namespace zilcho {

struct GameError : std::exception {
    explicit GameError(int16_t number) : number(number) {}
    const char* what() const noexcept override { return "ZILCHO step failed"; }
    int16_t number;
};

enum class Recovery { retry, resume };

// Decides what comes of a failure; reports it and ends the door when it is
// not one to retry or pass over.
Recovery error_trap(int16_t number, int32_t line);

template <class Step>
void at_line(int32_t line, Step&& step) {
    for (;;) {
        try {
            step();
            return;
        } catch (const GameError& failure) {
            if (error_trap(failure.number, line) == Recovery::resume) return;
        }
    }
}

}  // namespace zilcho
