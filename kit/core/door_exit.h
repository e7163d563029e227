// How far the door's exit has gone, for the error trap: a failure during the
// exit must not start it again from the beginning, or a step that fails every
// time would keep the door from ever ending.
#pragma once

namespace gk {

enum class ExitStage {
    none,     // the door is running
    closing,  // EXITG: closing screen
    writing,  // EXITG: the caller's time and the drop file written back
    final,    // EXITNOMSG: log, line, node file, program end
};

ExitStage exit_stage();

// The rest of EXITG after its closing screen, for a failure during the screen:
// the drop file still goes back. Does not return.
[[noreturn]] void end_after_closing_screen();

}  // namespace gk
