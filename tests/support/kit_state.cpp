#include "support/kit_state.h"

#include "core/state.h"
#include "platform/clock.h"

namespace test {

void reset_kit_state() {
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    gk::platform::set_clock({});
}

}  // namespace test
