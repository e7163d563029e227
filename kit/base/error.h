// Failures inside the kit. A failing step raises a KitError with its error
// number; at_site() hands it to the error trap together with the step's site
// number, and the trap decides: run the step again, go on after it, or end
// the door (which never comes back here).
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace gk {

struct KitError : std::exception {
    explicit KitError(int16_t number);
    const char* what() const noexcept override { return text.c_str(); }
    int16_t number;
    std::string text;
};

[[noreturn]] void raise_error(int16_t number);

enum class TrapResult { retry, resume };

// The one error trap. Returns how the failing step goes on, or ends the door.
TrapResult error_trap(int16_t number, int32_t site);

// The failure the trap is ending the door for; number 0 while there is none.
struct Failure {
    int16_t number = 0;
    int32_t site = 0;
};
Failure failure_in_hand();

// A door that cannot start, or cannot go on, for a file: CHECK.FILE's missing
// file, or what a failing start-up step was reading. The door's exit logs the
// failure with these words after its error-log line, so that the log names
// the file.
struct FileRefusal {
    int16_t number = 0;
    int32_t site = 0;
    std::string words;
};
void note_file_refusal(FileRefusal refusal);
const FileRefusal& file_refusal();

// Runs one step of a kit routine under the error trap. Memory that cannot
// be had is error 7, like every other failure of the step.
template <class Step>
void at_site(int32_t site, Step&& step) {
    for (;;) {
        int16_t number = 0;
        try {
            step();
            return;
        } catch (const KitError& failure) {
            number = failure.number;
        } catch (const std::bad_alloc&) {
            number = 7;
        }
        if (error_trap(number, site) == TrapResult::resume) return;
    }
}

}  // namespace gk
