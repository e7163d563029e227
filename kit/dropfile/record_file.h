// The PCBoard record files (PCBOARD.SYS and USERS) opened for random access
// as the kit's work file, with their fields bound to one record buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace gk::dropfile {

struct Field {
    std::size_t offset;
    std::size_t width;
};

// PCBOARD.SYS, one record as long as the file.
namespace sys {
inline constexpr Field kScreenDisplay{0, 2};  // "-1" or " 0"
inline constexpr Field kPrinter{2, 2};
inline constexpr Field kPageBell{4, 2};
inline constexpr Field kCallerAlarm{6, 2};
inline constexpr Field kSysopNext{8, 1};
inline constexpr Field kErrorCorrected{9, 2};
inline constexpr Field kGraphics{11, 1};  // "Y", "N" or "7"
inline constexpr Field kPortBaud{13, 5};
inline constexpr Field kCallerBaud{18, 5};
inline constexpr Field kUserRecord{23, 2};
inline constexpr Field kFirstName{25, 15};
inline constexpr Field kPassword{40, 12};
inline constexpr Field kTimeOn{56, 5};
inline constexpr Field kDayLimitK{63, 2};
inline constexpr Field kConference{65, 1};
inline constexpr Field kTimeCredits{78, 2};
inline constexpr Field kFullName{84, 25};
inline constexpr Field kMinsLeft{109, 2};
inline constexpr Field kNode{111, 1};
inline constexpr Field kEventTime{112, 5};
inline constexpr Field kComPort{125, 1};
inline constexpr Field kAfterHangup{9, 118};  // blanked when the door hung up
inline constexpr std::size_t kExtension = 127;  // extension area, to the end less one byte
inline constexpr std::size_t kAnsiInNg = 128;   // first byte after the fixed fields
}  // namespace sys

// The PCBoard USERS file, records of 400 bytes numbered from 1.
namespace users {
inline constexpr std::size_t kLength = 400;
inline constexpr Field kCity{25, 24};
inline constexpr Field kDataPhone{61, 13};
inline constexpr Field kHomePhone{74, 13};
inline constexpr Field kLastDateOn{87, 6};  // yymmdd
inline constexpr Field kExpert{98, 1};
inline constexpr Field kNewScanDate{101, 6};  // yymmdd
inline constexpr Field kSecurity{107, 1};
inline constexpr Field kTimesOn{108, 2};
inline constexpr Field kPageLength{110, 1};
inline constexpr Field kUploads{111, 2};
inline constexpr Field kDownloads{113, 2};
inline constexpr Field kComment1{123, 30};
inline constexpr Field kComment2{153, 30};
inline constexpr Field kExpireDate{185, 6};  // yymmdd
inline constexpr Field kConferences{193, 5};  // 40 conference bits
}  // namespace users

class RecordFile {
public:
    // Opens name for records of `length` bytes as the kit's work file (the
    // one open before is closed first); a shared file is locked against the
    // other nodes until close(), with lock conflicts retried.
    void open(const std::string& name, std::size_t length, bool shared, int32_t open_site);
    // Binds fields that need records of at least `shortest` bytes; a shorter
    // record cannot hold them (error 50).
    void bind(std::size_t shortest) const;
    void close();

    // Record numbers count from 1; one that is no whole number from 1 up is
    // refused by the file layer.
    void read(double number);
    void write(double number);

    std::size_t length() const { return length_; }
    std::string text(Field field) const;
    int16_t int16(Field field) const;
    uint8_t byte(std::size_t offset) const;
    void put_text(Field field, std::string_view text);
    void put_int16(Field field, int16_t value);
    void put_byte(Field field, uint8_t value);

private:
    std::string name_;
    std::size_t length_ = 0;
    bool shared_ = false;
    std::unique_ptr<platform::FileLock> lock_;
    std::string record_;
};

// The kit's work file (file number 2) as the drop-file routines use it.
RecordFile& work_file();

// The work file opened on PCBOARD.SYS or USERS with the fields of its layout
// bound. A failure to lock or bind is reported at the given sites: those of
// the record-field routines when the door calls them, that of the step when
// the reader or the writer does.
void open_sys_fields(int32_t open_site, int32_t bind_site);
void open_users_fields(int32_t open_site, int32_t bind_site);

}  // namespace gk::dropfile
