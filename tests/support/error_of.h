// The kit error number a step raises, or 0 when it raises none.
#pragma once

#include <cstdint>

#include "base/error.h"

namespace test {

template <class Step>
int16_t error_of(Step&& step) {
    try {
        step();
    } catch (const gk::KitError& failure) {
        return failure.number;
    }
    return 0;
}

}  // namespace test
