// Fuzzes the score-file reader with files no door should have written.
//
// The bytes are the score file. It is read as the score routines read it
// (lines, header, entries, then the month change or period end and the free
// places), and the leader lines and the shown entries are built as a list
// shows them: every stored one, and of the free places after them, which
// differ only in their number, the first hundred (where the number wraps at
// 100) and the last. A file the reader refuses raises an error, which is fine; a
// crash, a hang or a sanitizer report is not, and neither is a table that
// does not read back as itself once written.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "score/score_pieces.h"
#include "score/score_table.h"
#include "score/table_period.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    gk::platform::set_clock([] { return gk::platform::LocalTime{2026, 12, 22, 10, 0, 0, 0}; });
    GATEKIT_VAR = GatekitVar{};
    GATEKIT_USR = GatekitUsr{};
    gk::VAR.TODAY_JULIAN = 2461397;
    gk::USR.SCORE_FIELDS = 3;
    gk::platform::keep_files_in_memory();
    gk::platform::replace_file("GAME.LDR", std::string(reinterpret_cast<const char*>(data), size));

    gk::score::ScoreTable table;
    try {
        table = gk::score::parse_score_table(gk::platform::read_lines("GAME.LDR"));
        gk::score::turn_periods(table);
    } catch (const gk::KitError&) {
        return 0;
    }
    gk::score::fill_free_places(table);
    gk::score::leader_lines(table);
    const int last_built = std::min(int{table.shown}, table.stored + 100);
    for (int n = 1; n <= last_built; ++n) gk::score::entry_line(table, n);
    if (table.shown > last_built) gk::score::entry_line(table, table.shown);

    const std::vector<std::string> written = gk::score::score_file_lines(table);
    if (gk::score::score_file_lines(gk::score::parse_score_table(written)) != written) __builtin_trap();
    return 0;
}
