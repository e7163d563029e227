// A door with a score table in a temporary directory: the caller on a
// recording line, the clock standing still on a chosen day, the player
// "Jane Doe". Score files are written and read back as their lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/state.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/recording_line.h"
#include "support/temp_dir.h"

namespace test {

// A score file: its header and entries between the fixed lines of a ladder.
inline std::string score_file(const std::string& header, const std::vector<std::string>& entries) {
    std::string file = header + "\r\n\r\n\r\n0,Old Leader,,,,05-31-1994\r\n[ZILCHO]The ladder\r\nName  Score\r\n----\r\n";
    for (const std::string& entry : entries) file += entry + "\r\n";
    return file + "Play again tomorrow\r\n";
}

class ScoreTable : public ::testing::Test {
protected:
    void SetUp() override {
        reset_kit_state();
        set_output_state();
        line = &use_recording_line();
        on_day(1994, 6, 15);
        auto& usr = gk::USR;
        usr.PROGB_S = "ZILCHO.";
        usr.NODE_S = "1";
        usr.FULL_NAME_S = "JANE DOE";
        usr.ALIAS_S = "jane doe";
        usr.SCORE_TYPE = 3;
        usr.SCORE_LABEL_S = " challenge ladder";
        usr.SCORE_SORT = 1;
        usr.INPUT_CASE = 1;
        usr.PORT_OPEN = -1;
        usr.BS_S = "\b \b";
        usr.SECS_LEFT = 7200;
        GETTIME();
        gk::VAR.START_SECS = usr.NOW_SECS;
        gk::VAR.LAST_KEY_SECS = usr.NOW_SECS;
    }

    // The clock stands at noon of the day; TODAY.JULIAN follows it.
    void on_day(int year, int month, int day) {
        gk::platform::set_clock([=] { return gk::platform::LocalTime{year, month, day, 12, 0, 0, 0}; });
        gk::startup::set_today();
    }

    // A clock on noon of 06-15-1994 that moves ten seconds at every reading,
    // so that the door's pauses pass at once.
    static void use_moving_clock() {
        gk::platform::set_clock([] {
            static int readings = 0;
            int seconds = 43200 + 10 * (readings++ % 3600);
            return gk::platform::LocalTime{1994, 6, 15, seconds / 3600, seconds / 60 % 60, seconds % 60, 0};
        });
    }

    std::vector<std::string> ladder_lines() const { return gk::platform::read_lines("ZILCHO.LDR"); }
    // The entry lines of the ladder: line 8 up to the closing line.
    std::vector<std::string> ladder_entries() const {
        std::vector<std::string> lines = ladder_lines();
        return {lines.begin() + 7, lines.end() - 1};
    }

    TempDir dir;
    RecordingLine* line = nullptr;
};

}  // namespace test
