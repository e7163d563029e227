// The reference door's empty high-score table, for the tests that run it.
#pragma once

namespace test {

inline constexpr const char* kReferenceDoorTable =
    " 10, 10, 0, 0, 1, 1, 1, 0, 0,12-31-2026,11-30-2026,11-01-2026\r\n\r\n\r\n"
    "0,No Name,,,,12-01-2026\r\n[REF]High scores\r\nName  Score\r\n----\r\nThe end\r\n";

}  // namespace test
