/*
 * Builds and throws the kit's numbered errors, and holds the file refusal noted last until it is
 * asked for.
 */
#include "base/error.h"

#include <utility>

namespace gk {

KitError::KitError(int16_t n) : number(n), text("kit error " + std::to_string(n)) {}

void raise_error(int16_t number) { throw KitError(number); }

namespace {
FileRefusal noted;
}

void note_file_refusal(FileRefusal refusal) { noted = std::move(refusal); }

const FileRefusal& file_refusal() { return noted; }

}  // namespace gk
