#include "platform/process.h"

#include <cstdlib>
#include <utility>

namespace gk::platform {
namespace {

std::function<void(int)>& hook() {
    static std::function<void(int)> replacement;
    return replacement;
}

}  // namespace

void end_program(int status) {
    if (hook()) hook()(status);
    std::exit(status);
}

void set_end_program_hook(std::function<void(int)> replacement) { hook() = std::move(replacement); }

}  // namespace gk::platform
