// The reference's examples about the score table and the alias register,
// run as a door (built from the reference itself) on a pty with a real
// table, register and DOOR.SYS: the caller's name, the set recorded, the
// list offered twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/child_process.h"
#include "reference_door.h"
#include "support/example_door.h"
#include "support/pty.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kListQuestion = "Do you want to see the high score list (Y/n) ";

struct ExampleCase {
    const char* name;
    std::string register_lines;
    std::string answer_to_alias;  // empty: the caller is not asked
    std::string player;
};

class ReferenceExamples : public ::testing::TestWithParam<ExampleCase> {
protected:
    void SetUp() override {
        dir.write("REFDOOR.CFG", "door.sys\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        dir.write("DOOR.SYS", test::door_sys());
        dir.write("REFDOOR.SCR", test::kReferenceDoorTable);
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
    }

    // What the caller's screen shows of everything received since the last
    // take, colour codes taken out.
    bool shows(const std::string& text) {
        for (int tries = 0; tries < 200; ++tries) {
            if (test::without_sequences(caller.received()).find(text) != std::string::npos) return true;
            caller.drain(0.05);
        }
        return false;
    }

    void answer(const std::string& question, const std::string& keys) {
        ASSERT_TRUE(shows(question)) << question << " not in:\n" << test::without_sequences(caller.received());
        caller.take();
        caller.send(keys);
    }

    test::TempDir dir;
    test::Pty caller;
};

TEST_P(ReferenceExamples, RunAsADoor) {
    const ExampleCase& c = GetParam();
    if (!c.register_lines.empty()) dir.write("REFDOOR.ALS", c.register_lines);
    test::ChildProcess door(REFERENCE_DOOR, {"REFDOOR.CFG"},
                            {{"LIB", (dir.path() / "LIB").string()},
                             {"NODE", "1"},
                             {"PATH", "/usr/bin:/bin"},
                             {"GATKIT_COM1", caller.slave_path()},
                             {"GATKIT_CONSOLE", "none"}},
                            dir.path());
    if (!c.answer_to_alias.empty()) answer("do you wish to use an alias (Y/n) ", c.answer_to_alias);
    ASSERT_TRUE(shows("Playing as [" + c.player + "]")) << caller.received() << door.output();
    answer(kListQuestion, "n\r");
    answer(kListQuestion, "n\r");
    EXPECT_EQ(door.wait(20), 0) << door.output();
    std::string table = dir.read("REFDOOR.SCR");
    EXPECT_NE(table.find("\r\n42," + c.player + ",3,,,"), std::string::npos) << table;
    EXPECT_EQ(table.substr(0, 10), " 10, 10, 1") << table;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceExamples,
                         ::testing::Values(ExampleCase{"RegisteredAlias", "John,Doe,Big,Joe\r\n", "", "Big Joe"},
                                           ExampleCase{"NoAlias", "", "n\r", "John Doe"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
