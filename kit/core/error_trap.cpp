// The error trap. This first form tolerates a missing file when the routine
// asked for it and passes every other failure on as a KitFailure; the
// retries, the report and the door exit complete it.
#include "core/error.h"
#include "core/state.h"

namespace gk {

TrapResult error_trap(int16_t number, int32_t site) {
    if (number == 53 && USR.ERR_CONTEXT == 53) {
        USR.OUT_TEXT_S.clear();
        USR.ERR_CONTEXT = 1;
        return TrapResult::resume;
    }
    throw KitFailure(number, site);
}

}  // namespace gk
