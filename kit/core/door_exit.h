// How far the door's exit has gone, for the error trap: a failure during the
// exit must not start it again from the beginning, or a step that fails every
// time would keep the door from ever ending.
#pragma once

namespace gk {

enum class ExitStage {
    none,     // the door is running
    closing,  // EXITG: closing screen and drop file
    final,    // EXITNOMSG: log, line, node file, program end
};

ExitStage exit_stage();

}  // namespace gk
