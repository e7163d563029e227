// The C interface's element functions and the copies of texts across it. A
// copy that cannot be made (no memory for it, or a length beyond any string)
// is a failure of the kit like any other: the error trap takes it, and
// nothing is thrown into the door's C code.
#include "capi/c_interface.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/error.h"
#include "platform/process.h"

namespace gk::capi {
namespace {

// The site number the error trap is given for every failed copy in this file.
constexpr int32_t kSite = 61600;

// Runs a copy under the error trap. The trap may ask for a retry, which runs the whole copy again,
// so a copy must give the same result when started over.
template <class Copy>
void guarded(Copy&& copy) {
    gk::at_site(kSite, [&] {
        try {
            copy();
        } catch (const std::length_error&) {
            // at_site catches only KitError and bad_alloc; a length_error has to become a KitError
            // here or it would escape into the door. Failed memory passes through and becomes
            // error 7.
            gk::raise_error(14);
        }
    });
}

// The element, when it is one of the kind; else why not in `status`.
template <class T>
T* element_of(int element, int kind, int& status) {
    // The range is checked before the number indexes the table of kinds.
    if (element < 0 || element >= kElementCount) {
        status = GKC_NO_ELEMENT;
        return nullptr;
    }
    if (kElementKinds[element] != kind) {
        status = GKC_WRONG_KIND;
        return nullptr;
    }
    status = GKC_OK;
    // The cast is unchecked: T has to be the type that belongs to `kind`, as int16_t does to
    // GKC_INTEGER.
    return static_cast<T*>(element_address(element));
}

// The length is set even when the value does not fit, so a door can ask with size 0, make a buffer
// and ask again. No zero byte is added: a value of 5 bytes fits a size of 5.
int bytes_out(const std::string& value, char* buffer, size_t size, size_t* length) {
    *length = value.size();
    if (value.size() > size) return GKC_TOO_LONG;
    if (!value.empty()) std::memcpy(buffer, value.data(), value.size());  // a door may ask with no buffer at all
    return GKC_OK;
}

}  // namespace

std::string text_in(const GKC_TEXT* text) {
    std::string value;
    guarded([&] { value.assign(text->bytes, text->length); });
    return value;
}

std::vector<std::string> texts_in(const GKC_TEXT* texts, size_t count) {
    std::vector<std::string> values;
    guarded([&] {
        // A retry starts with an empty list; otherwise the texts copied before the failure would
        // be there twice.
        values.clear();
        for (size_t n = 0; n < count; ++n) values.emplace_back(texts[n].bytes, texts[n].length);
    });
    return values;
}

int text_out(GKC_TEXT* text, const std::string& value) { return bytes_out(value, text->bytes, text->size, &text->length); }

int texts_out(GKC_TEXT* texts, size_t count, const std::vector<std::string>& values) {
    int status = GKC_OK;
    // One text that does not fit marks the whole status, yet the later ones are still copied.
    // Entries beyond the values are left as they were.
    for (size_t n = 0; n < count && n < values.size(); ++n) status |= text_out(&texts[n], values[n]);
    return status;
}

}  // namespace gk::capi

using namespace gk::capi;

// Plain C names, exported even when the library is built with hidden visibility.
#define GKC_EXPORT extern "C" __attribute__((visibility("default")))

GKC_EXPORT int GKC_ELEMENT(const char* name) {
    int element = 0;
    // Steps from name to name over the zero bytes; an empty name ends the table. The count of
    // names passed is the element number, which also indexes the kinds.
    for (const char* at = kElementNames; *at; at += std::strlen(at) + 1, ++element)
        if (std::strcmp(at, name) == 0) return element;
    return -1;
}

GKC_EXPORT int GKC_ELEMENT_KIND(int element) {
    return element >= 0 && element < kElementCount ? kElementKinds[element] : 0;
}

GKC_EXPORT int GKC_GET_NUMBER(int element, double* value) {
    int status;
    // A number that is no GKC_INTEGER is tried as GKC_NUMBER, and the second try overwrites the
    // status of the first. On failure `value` is not written.
    if (auto* integer = element_of<int16_t>(element, GKC_INTEGER, status)) *value = *integer;
    else if (auto* number = element_of<double>(element, GKC_NUMBER, status)) *value = *number;
    return status;
}

GKC_EXPORT int GKC_SET_NUMBER(int element, double value) {
    int status;
    if (auto* integer = element_of<int16_t>(element, GKC_INTEGER, status)) {
        // Nothing is rounded here: 2.5 is refused, and so is a NaN, which differs from itself.
        // Infinities fail the range test.
        if (std::trunc(value) != value || value < -32768 || value > 32767) return GKC_OUT_OF_RANGE;
        *integer = static_cast<int16_t>(value);
    } else if (auto* number = element_of<double>(element, GKC_NUMBER, status)) {
        *number = value;
    }
    return status;
}

GKC_EXPORT int GKC_GET_TEXT(int element, char* buffer, size_t size, size_t* length) {
    int status;
    auto* text = element_of<std::string>(element, GKC_TEXT_ELEMENT, status);
    return text ? bytes_out(*text, buffer, size, length) : status;
}

GKC_EXPORT int GKC_SET_TEXT(int element, const char* bytes, size_t length) {
    int status;
    if (auto* text = element_of<std::string>(element, GKC_TEXT_ELEMENT, status))
        guarded([&] { text->assign(bytes, length); });
    return status;
}

GKC_EXPORT int GKC_GET_ITEMS(int element, size_t* count) {
    int status;
    if (auto* list = element_of<std::vector<std::string>>(element, GKC_TEXT_LIST, status)) *count = list->size();
    return status;
}

GKC_EXPORT int GKC_SET_ITEMS(int element, size_t count) {
    int status;
    if (auto* list = element_of<std::vector<std::string>>(element, GKC_TEXT_LIST, status))
        guarded([&] { list->resize(count); });
    return status;
}

GKC_EXPORT int GKC_GET_ITEM(int element, size_t index, char* buffer, size_t size, size_t* length) {
    int status;
    auto* list = element_of<std::vector<std::string>>(element, GKC_TEXT_LIST, status);
    if (!list) return status;
    // Items count from 0, so an index equal to the list's size is already out of range.
    return index < list->size() ? bytes_out((*list)[index], buffer, size, length) : GKC_OUT_OF_RANGE;
}

GKC_EXPORT int GKC_SET_ITEM(int element, size_t index, const char* bytes, size_t length) {
    int status;
    auto* list = element_of<std::vector<std::string>>(element, GKC_TEXT_LIST, status);
    if (!list) return status;
    // Setting an item does not lengthen the list; GKC_SET_ITEMS has to make room first.
    if (index >= list->size()) return GKC_OUT_OF_RANGE;
    guarded([&] { (*list)[index].assign(bytes, length); });
    return GKC_OK;
}

GKC_EXPORT int GKC_SET_COMMAND_LINE(const char* bytes, size_t length) {
    guarded([&] {
        // The function handed over owns its copy of the line, so the door may reuse `bytes` after
        // the call.
        gk::platform::set_command_line([line = std::string(bytes, length)] { return line; });
    });
    return GKC_OK;
}
