/*
 * Moves what arrives on the pty into the byte log and the emulated screen together, in read_for(),
 * which both waiting loops are built on.
 */
#include "support/caller_terminal.h"

#include <chrono>

namespace test {

void CallerTerminal::read_for(double seconds) {
    line_.drain(seconds);
    std::string received = line_.take();
    bytes_ += received;
    screen_.feed(received);
}

bool CallerTerminal::wait_until(const std::function<bool(const TerminalScreen&)>& shown, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The screen is looked at before the clock, so the last read still counts and a condition
    // already met needs no reading.
    while (!shown(screen_)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        read_for(0.02);
    }
    return true;
}

bool CallerTerminal::wait_for_text(int row, int col, const std::string& text, double seconds) {
    int cells = 0;  // one a UTF-8 character
    // Skips continuation bytes (10xxxxxx): a three-byte block character counts as one cell.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
    return wait_until([&](const TerminalScreen& screen) { return screen.text_at(row, col, cells) == text; }, seconds);
}

void CallerTerminal::settle(double quiet) {
    for (;;) {
        std::size_t before = bytes_.size();
        read_for(quiet);
        if (bytes_.size() == before) return;
    }
}

}  // namespace test
