/*
 * Holds one record of a fixed-length file in memory: read fills the buffer, the getters and
 * putters work on it by byte offset, and only write carries changes back to the file. A call to
 * open must come first, since it sets the name, length and buffer size. A shared file stays locked
 * until close.
 */
#include "dropfile/record_file.h"

#include "base/arithmetic.h"
#include "base/error.h"
#include "base/state.h"
#include "dropfile/drop_file.h"

namespace gk::dropfile {
namespace {

// Rounds before the range test, so 0.6 becomes record 1; anything outside 1 to 1e15, a NaN
// included, gives 0.
int64_t record_number(double number) {
    const double whole = round_half_even(number);
    return whole >= 1 && whole <= 1e15 ? static_cast<int64_t>(whole) : 0;
}

}  // namespace

void RecordFile::open(const std::string& name, std::size_t length, bool shared, int32_t open_site) {
    platform::open_work_file([] { work_file().close(); });
    name_ = name;
    length_ = length;
    shared_ = shared;
    record_.assign(length, ' ');
    if (!shared) return;
    // Set before the lock is tried, so a conflict inside at_site already finds context 70 and a
    // fresh retry count.
    USR.ERR_CONTEXT = 70;
    USR.ERR_RETRIES = 0;
    at_site(open_site, [&] { lock_ = std::make_unique<platform::FileLock>(name_); });
}

void RecordFile::bind(std::size_t shortest) const {
    if (length_ < shortest) raise_error(50);
}

void RecordFile::close() {
    lock_.reset();
    if (shared_) USR.ERR_CONTEXT = 0;
    shared_ = false;
}

void RecordFile::read(double number) { record_ = platform::read_record(name_, length_, record_number(number)); }

void RecordFile::write(double number) { platform::write_record(name_, length_, record_number(number), record_); }

std::string RecordFile::text(Field field) const { return record_.substr(field.offset, field.width); }

int16_t RecordFile::int16(Field field) const {
    // Low byte first; the unsigned casts prevent sign extension, so bytes 34 12 give 0x1234.
    const auto low = static_cast<uint8_t>(record_[field.offset]);
    const auto high = static_cast<uint8_t>(record_[field.offset + 1]);
    return static_cast<int16_t>(low | high << 8);
}

uint8_t RecordFile::byte(std::size_t offset) const { return static_cast<uint8_t>(record_[offset]); }

void RecordFile::put_text(Field field, std::string_view text) {
    record_.replace(field.offset, field.width, fit(text, field.width));
}

void RecordFile::put_int16(Field field, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    record_[field.offset] = static_cast<char>(bits & 0xFF);
    record_[field.offset + 1] = static_cast<char>(bits >> 8);
}

void RecordFile::put_byte(Field field, uint8_t value) { record_[field.offset] = static_cast<char>(value); }

RecordFile& work_file() {
    static RecordFile file;
    return file;
}

}  // namespace gk::dropfile
