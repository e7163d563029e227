// A fixture for tests of how the door ends: a fresh kit in a temporary
// directory (also the library directory), the output elements as start-up
// leaves them for port 1 (a local door until connect()), a clock that moves
// a second with every reading from 14:05 on 12-22-2026 (so that the door's
// pauses pass at once), pauses of the error trap counted instead of slept,
// and the program end caught as test::DoorEnded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/uart.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/line.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "support/door_end.h"
#include "support/kit_state.h"
#include "support/output_state.h"
#include "support/program_end.h"
#include "support/recording_line.h"
#include "support/temp_dir.h"

namespace test {

class DoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_kit_state();
        set_output_state();
        gk::platform::set_pause_hook([this](double seconds) {
            pauses.push_back(seconds);
            if (on_pause) on_pause();
        });
        gk::platform::set_clock([this] {
            int seconds = clock_readings++;
            return gk::platform::LocalTime{2026, 12, 22, 14, 5 + seconds / 60, seconds % 60, 0};
        });
        gk::USR.ANSI = 0;  // the caller's bytes are the plain text
        gk::USR.PROG_NAME_S = "Test Door";
        gk::USR.PROGB_S = "TESTDOOR.";
        gk::USR.NODE_S = "3";
        gk::USR.BBS_NAME_S = "Test BBS";
        gk::USR.BBS_SOFTWARE_S = "TestBBS";
        gk::USR.LOCAL_MODE = 1;
        gk::USR.LOCAL_REQUEST = 1;
        gk::VAR.LIB_DIR_S = dir.path().string() + "\\";
        gk::VAR.NET_FILE_S = "TESTDOOR.NET";
    }

    void TearDown() override {
        gk::platform::set_caller_line(nullptr);
        reset_kit_state();
    }

    // A caller on an open port.
    RecordingLine& connect(bool modem_lines = false) {
        RecordingLine& line = use_recording_line(modem_lines);
        gk::USR.LOCAL_MODE = 0;
        gk::USR.LOCAL_REQUEST = 0;
        gk::USR.PORT_OPEN = -1;
        return line;
    }

    // The local screen, row by row, without trailing blanks.
    static std::vector<std::string> screen_rows() {
        std::vector<std::string> rows;
        for (int row = 1; row <= gk::platform::Screen::kRows; ++row) {
            std::string text;
            for (int col = 1; col <= gk::platform::Screen::kCols; ++col)
                text += static_cast<char>(gk::platform::local_screen().cell(row, col).ch);
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
        return rows;
    }

    static std::string screen_text() {
        std::string text;
        for (const std::string& row : screen_rows()) text += row + "\n";
        return text;
    }

    TempDir dir;
    std::vector<double> pauses;
    std::function<void()> on_pause;
    int clock_readings = 0;
};

}  // namespace test
