#include "base/error.h"

namespace gk {

KitError::KitError(int16_t n) : number(n), text("kit error " + std::to_string(n)) {}

void raise_error(int16_t number) { throw KitError(number); }

}  // namespace gk
