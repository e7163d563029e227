// The kit's C interface inside the library: the copies of texts between a C
// door's buffers and the kit's strings, and the table of the elements that
// the build generates from blocks.h.
#pragma once

#include <string>
#include <vector>

#include "base/state.h"

#include <gatkit37/gatkit37_c.h>

namespace gk::capi {

// A C door's text as the kit's string; the copy goes through the error trap.
std::string text_in(const GKC_TEXT* text);
std::vector<std::string> texts_in(const GKC_TEXT* texts, size_t count);

// Gives a text back: GKC_TOO_LONG, with the length it needs and the bytes
// left alone, when it does not fit.
int text_out(GKC_TEXT* text, const std::string& value);
int texts_out(GKC_TEXT* texts, size_t count, const std::vector<std::string>& values);

// Generated: the names of the elements one after the other, each ending in a
// zero byte; their kinds and how many there are; and where each one is.
extern const char kElementNames[];
extern const unsigned char kElementKinds[];
extern const int kElementCount;
void* element_address(int element);

}  // namespace gk::capi
