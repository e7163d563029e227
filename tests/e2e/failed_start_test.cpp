// ZILCHO started as a BBS starts it, with no local terminal
// (GATKIT_CONSOLE=none), from a set-up a SysOp got wrong: the BBS finds why
// on the door's standard error, the error log names the file, and a caller
// already on the line hears of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/example_door.h"
#include "support/pty.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/terminal_screen.h"

namespace {

namespace fs = std::filesystem;

// The start of every error-log line of ZILCHO's kit: its display name in
// code page 437, the kit, the error and the site.
std::string log_start(int number, int site) {
    return "\xAE Z I L C H O \xAF GATKIT37 Error " + std::to_string(number) + " at Line " + std::to_string(site) +
           " on Node #";
}

// Splits at line feeds and takes LF and CR LF alike. A final line end adds no empty line, so
// "a\r\nb\r\n" gives "a" and "b", and an empty text gives no lines. Counting log entries by size()
// depends on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        // Without a further line feed, find returns npos and min turns it into the text's size. An
        // unterminated last line is therefore kept, and the next start lies past the end and stops
        // the loop.
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    }
    return lines;
}

// Compares whole lines, so a message with anything before or after it on its line does not count
// as found.
bool has_line(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = lines_of(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string upper(std::string text) {
    // toupper is undefined for negative values, so a byte above 127 in a signed char must pass
    // through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const std::string kDropFile = test::door_sys();

// SetUp builds a set-up that works, a test then spoils one part of it, and run starts the door and
// leaves the results in status, the error log and the caller's received bytes. Spoiling must come
// between SetUp and run, because SetUp writes the files and assigns the whole environment afresh.
class FailedStart : public ::testing::Test {
public:
    void SetUp() override {
        // The first line names the drop file, which is how the cases below send the door to
        // another path or another format.
        dir.write("ZILCHO.CFG", "DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        // The kit's library is linked into the directory that LIB names. A test that takes LIB
        // away has to put this directory on PATH instead, or the door cannot load the kit and
        // never gets to its own message.
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", lib() / "libgatkit37.so");
        dir.write("DOOR.SYS", kDropFile);
        test::ProgramResult made = test::run_program(SCORE_TOOL, {"create", (dir.path() / "ZILCHO.LDR").string()}, {});
        ASSERT_EQ(made.exit_status, 0) << made.err;
        environment = {{"LIB", lib().string()},
                       {"NODE", "1"},
                       {"PATH", "/usr/bin:/bin"},
                       {"GATKIT_COM1", caller.slave_path()},
                       {"GATKIT_CONSOLE", "none"},
                       {"GATKIT_CONSOLE_DIR", "none"}};
    }

    // The base class leaves TestBody pure virtual. This empty body makes the fixture a concrete
    // class, so that the guide's test can create it as a plain object; TEST_F and TEST_P override
    // it as usual.
    void TestBody() override {}

    fs::path lib() const { return dir.path() / "LIB"; }

    std::string error_log() const { return dir.read("LIB/GKERROR.LOG"); }

    // Runs the door (or `program`) to its end; its standard output and error.
    std::string run(const std::vector<std::string>& args = {"ZILCHO.CFG"}, const std::string& program = ZILCHO_PROGRAM) {
        test::ChildProcess door(program, args, environment, dir.path());
        // The exit status goes into a member because run returns the output. It is valid only once
        // run has returned.
        status = door.wait(15);
        // Collects what the door sent to the caller's line up to its end, so that checks on
        // caller.received() also see the last bytes.
        caller.drain(0.2);
        return door.output();
    }

    test::TempDir dir;
    test::Pty caller;
    std::map<std::string, std::string> environment;
    // Until a door has run this is -1, which cannot pass for the exit status 1 that the tests
    // expect.
    int status = -1;
};

// One broken set-up and what must come of it. The expected lines are a function of the fixture,
// not plain strings, because some contain the temporary library path, which exists only once SetUp
// has run.
struct RefusalCase {
    const char* name;
    // Runs after SetUp and may change files or the environment. It may also do nothing, as in
    // MissingDoorConfig, where the arguments alone make the start fail.
    std::function<void(FailedStart&)> spoil;
    std::vector<std::string> args;
    // The lines on standard error (UTF-8), the file's name first.
    std::function<std::vector<std::string>(const FailedStart&)> said;
    int logged_number, logged_site;  // 0: no log can be written
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Failure messages then show the case's name instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusal : public FailedStart, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, TellsTheBbsOnStandardErrorAndLogsTheFile) {
    const RefusalCase& c = GetParam();
    c.spoil(*this);
    const std::string err = run(c.args);
    EXPECT_EQ(status, 1) << err;
    const std::vector<std::string> said = c.said(*this);
    // Each expected line must be there, but their order is not checked and further lines are
    // allowed.
    for (const std::string& line : said) EXPECT_TRUE(has_line(err, line)) << line << "\n--- standard error:\n" << err;
    // The two log fields are 0 when LIB is unset: there must be no log file at all, and the checks
    // below would have nothing to read.
    if (c.logged_number == 0) {
        EXPECT_FALSE(fs::exists(lib() / "GKERROR.LOG"));
        return;
    }
    const std::vector<std::string> log = lines_of(error_log());
    // This has to be an ASSERT, as log[0] below needs an entry. It also holds the door to a single
    // log line for each failed start.
    ASSERT_EQ(log.size(), 1u) << error_log();
    EXPECT_TRUE(log[0].starts_with(log_start(c.logged_number, c.logged_site))) << log[0];
    // Only the shape is checked, such as " on 12-22-2026 at 14:05. ", since the time of the run is
    // not known beforehand.
    EXPECT_TRUE(std::regex_search(log[0], std::regex(" on [0-9]{2}-[0-9]{2}-[0-9]{4} at [0-9]{2}:[0-9]{2}\\. ")))
        << log[0];
    // The log names the file: the line ends with what was said about it (in CP437).
    EXPECT_TRUE(log[0].ends_with(". " + said.front())) << log[0];
    EXPECT_EQ(caller.received().find("GK"), std::string::npos) << "the report is not the caller's";
}

const std::string kGk3 = "GK3: Error in DOOR.SYS file.";

// The cause must stay first, because the refusal test expects the log line to end with
// said.front(). The angle quotes are UTF-8 here, as on standard error, while log_start has them in
// CP437.
std::vector<std::string> report_of(const std::string& first, int number, int site, const std::string& cause) {
    return {cause,
            first,
            "Please notify SysOp: Program failure in « Z I L C H O ».",
            "Error " + std::to_string(number) + " in line " + std::to_string(site) + ".",
            "Type GKERROR.LOG to see all logged errors.",
            "Possible cause(s) ...."};
}

INSTANTIATE_TEST_SUITE_P(
    Setups, Refusal,
    ::testing::Values(
        RefusalCase{"WrongDropFilePath",
                    [](FailedStart& t) { t.dir.write("ZILCHO.CFG", "NODE9/DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n"); },
                    {"ZILCHO.CFG"},
                    [](const FailedStart&) { return std::vector<std::string>{"File: NODE9/DOOR.SYS, is NOT found on the disk!"}; },
                    53, 60089},
        RefusalCase{"MissingDoorConfig", [](FailedStart&) {}, {"MISSING.CFG"},
                    [](const FailedStart&) { return std::vector<std::string>{"File: MISSING.CFG, is NOT found on the disk!"}; },
                    53, 60089},
        RefusalCase{"MissingKitConfig", [](FailedStart& t) { fs::remove(t.lib() / "GATKIT37.CFG"); }, {"ZILCHO.CFG"},
                    [](const FailedStart& t) {
                        // The door shows the LIB path in capitals and joins the file name with a
                        // backslash. For a library directory /tmp/x/LIB the line is "File:
                        // /TMP/X/LIB\GATKIT37.CFG, is NOT found on the disk!".
                        return std::vector<std::string>{"File: " + upper(t.lib().string()) +
                                                        "\\GATKIT37.CFG, is NOT found on the disk!"};
                    },
                    53, 60089},
        RefusalCase{"LibUnset",
                    [](FailedStart& t) {
                        t.environment.erase("LIB");
                        t.environment["PATH"] = t.lib().string() + ":/usr/bin:/bin";  // where the door finds the kit
                    },
                    {"ZILCHO.CFG"},
                    [](const FailedStart&) {
                        return std::vector<std::string>{
                            "Environment variable: LIB, missing.  See DOCS.",
                            "In AUTOEXEC.BAT do: SET LIB=<LOCATION OF GATKIT37.EXE>",
                            "On Linux, in the door's start script: export LIB=<directory of GATKIT37.CFG>"};
                    },
                    0, 0},
        RefusalCase{"GarbageDropFile", [](FailedStart& t) { t.dir.write("DOOR.SYS", "\x89PNG\r\n\x1a\nxx\n"); },
                    {"ZILCHO.CFG"},
                    [](const FailedStart&) { return report_of("Input past end of file", 62, 60102, kGk3); }, 62, 60102},
        RefusalCase{"OneLineDropFile", [](FailedStart& t) { t.dir.write("DOOR.SYS", "COM1:\n"); }, {"ZILCHO.CFG"},
                    [](const FailedStart&) { return report_of("Input past end of file", 62, 60102, kGk3); }, 62, 60102},
        RefusalCase{"EmptyDropFile", [](FailedStart& t) { t.dir.write("DOOR.SYS", ""); }, {"ZILCHO.CFG"},
                    [](const FailedStart&) { return report_of("Input past end of file", 62, 60102, kGk3); }, 62, 60102},
        RefusalCase{"DropFileWithoutAName", [](FailedStart& t) { t.dir.write("DOOR.SYS", test::door_sys({{10, ""}})); },
                    {"ZILCHO.CFG"},
                    [](const FailedStart&) { return report_of("Type mismatch", 13, 60102, kGk3); }, 13, 60102},
        RefusalCase{"BadComPort", [](FailedStart& t) { t.dir.write("DOOR.SYS", test::door_sys({{1, "COM7:"}})); },
                    {"ZILCHO.CFG"},
                    [](const FailedStart&) {
                        // The empty first argument stands where the other reports have the error's
                        // text, so an empty line is looked for there. The two GK lines are added
                        // at the end to keep the cause in front for the log check.
                        std::vector<std::string> said = report_of("", 255, 60042, "Invalid COM port value in DOOR.SYS.");
                        said.push_back("GK1: Error in INITIALIZE subroutine.");
                        said.push_back("GK14: Unknown error.");
                        return said;
                    },
                    255, 60042}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop file the reader refuses stays as the BBS wrote it.
TEST_F(FailedStart, ARefusedDropFileIsNotWrittenBack) {
    // The three texts are a file that stops after one line, an empty file, and a full one with
    // items 18 and 19 changed. They share one fixture, so the error log may grow from round to
    // round and is not checked here.
    for (const std::string text : {std::string("COM1:\n"), std::string(), test::door_sys({{19, "none"}, {18, ""}})}) {
        dir.write("DOOR.SYS", text);
        run();
        EXPECT_EQ(status, 1);
        // The comparison is exact to the byte, so a changed line end would also count as a
        // rewrite.
        EXPECT_TRUE(dir.read("DOOR.SYS") == text) << "rewritten: " << dir.read("DOOR.SYS");
    }
}

// With a terminal for the SysOp the reason is there, not on standard error,
// and stays there after the door: on a terminal of just 25 rows the end does
// not scroll its first row away.
TEST_F(FailedStart, ARefusalStaysOnTheSysOpsTerminal) {
    test::Pty console;
    console.set_window(80, 25);
    // Replaces the "none" from SetUp, which gives the door a local terminal. LIB is then taken
    // away as in the LibUnset case, since that failure has three known lines to look for.
    environment["GATKIT_CONSOLE"] = console.slave_path();
    environment.erase("LIB");
    environment["PATH"] = lib().string() + ":/usr/bin:/bin";
    const std::string err = run();
    EXPECT_EQ(status, 1) << err;
    // run drains only the caller's line, so the console has to be drained separately before its
    // bytes are read.
    console.drain(0.3);
    // The received bytes are replayed on a screen model and the rows are read from that. Searching
    // the raw bytes would also find text that had since scrolled away or been overwritten.
    test::TerminalScreen shown;
    shown.feed(console.received());
    const char* const said[] = {"Environment variable: LIB, missing.  See DOCS.",
                                "In AUTOEXEC.BAT do: SET LIB=<LOCATION OF GATKIT37.EXE>",
                                "On Linux, in the door's start script: export LIB=<directory of GATKIT37.CFG>"};
    // Screen rows count from 1 and the array from 0, so row 1 is compared with said[0].
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(shown.row(row).starts_with(said[row - 1])) << "row " << row << "\n" << shown.dump();
    EXPECT_FALSE(has_line(err, "Environment variable: LIB, missing.  See DOCS.")) << err;
}

// The caller's line is open when the node-in-use file cannot be written: the
// report stays the SysOp's, and the caller gets one line of it.
TEST_F(FailedStart, ACallerOnTheLineIsToldInOneLine) {
    dir.write("EXAMPLE.CFG", "DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n");
    // A directory under the file's name makes the write fail for any user, root included, which
    // permission bits would not do. The door reports it as error 75.
    fs::create_directory(dir.path() / "EXAMPLE.NET");
    const std::string err = run({"EXAMPLE.CFG"}, EXAMPLE_DOOR);
    EXPECT_EQ(status, 1) << err;
    const std::string heard = test::without_sequences(caller.received());
    // The line ends on both sides are part of the search, so the notice must stand on a line of
    // its own. The escape sequences are removed first, as they could otherwise split it.
    EXPECT_NE(heard.find("\r\nPlease notify SysOp: Program failure in Example Door.\r\n"), std::string::npos) << heard;
    EXPECT_EQ(heard.find("GK8"), std::string::npos) << heard;
    EXPECT_TRUE(has_line(err, "GK8: Error in EXAMPLE.NET file.")) << err;
    const std::vector<std::string> log = lines_of(error_log());
    ASSERT_EQ(log.size(), 1u) << error_log();
    // This door's display name has no angle quotes around it, so log_start, which has ZILCHO's
    // name built in, cannot be used.
    EXPECT_TRUE(log[0].starts_with("Example Door GATKIT37 Error 75 at Line 60084 ")) << log[0];
    EXPECT_TRUE(log[0].ends_with(". GK8: Error in EXAMPLE.NET file.")) << log[0];
}

// The door's directory cannot be written (the guide's first set-up keeps the
// drop file there): the drop file cannot go back when the caller leaves, and
// the BBS reads why. Root writes anywhere, so the door then runs as nobody.
TEST_F(FailedStart, AReadOnlyDoorDirectoryIsReportedWhenTheDropFileGoesBack) {
    // Differs from SetUp's file only in the fifth line, N instead of Y. Lock files would have to
    // be created in the directory that is about to become read-only, and the door would fail too
    // early.
    dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n");  // one node: no lock files
    // Both directories are opened to everyone because the door may run under another user. The
    // library directory stays that way, so the error log can still be written after the door's
    // directory is closed below.
    for (const fs::path& path : {dir.path(), lib()})
        fs::permissions(path, fs::perms::all);
    fs::permissions(dir.path() / "ZILCHO.LDR", fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
    // The terminal belongs to the user running the test, so without this a door running as nobody
    // could not open the caller's line.
    ASSERT_EQ(::chmod(caller.slave_path().c_str(), 0666), 0);
    std::string program = ZILCHO_PROGRAM;
    std::vector<std::string> args = {"ZILCHO.CFG"};
    if (::geteuid() == 0) {
        // The door's path goes in before its own argument, so the command becomes setpriv, its
        // options, the door, ZILCHO.CFG. It must be inserted before program is overwritten on the
        // next line.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
        program = "/usr/bin/setpriv";
    }
    // Write permission goes only now, after every file is in place. Read and execute stay, so the
    // door can still enter the directory and open what is in it.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    // run would wait for the end at once, but here the caller has to act while the door is
    // running: the prompt must appear, then "E" is sent, and only then is the exit awaited.
    test::ChildProcess door(program, args, environment, dir.path());
    EXPECT_TRUE(caller.wait_for("to end...", 10)) << door.output() << test::without_sequences(caller.received());
    caller.send("E");
    status = door.wait(15);
    // Comes before the checks because a failed ASSERT leaves the test early, and the files in a
    // directory without write permission cannot be removed by an ordinary user.
    fs::permissions(dir.path(), fs::perms::owner_all);
    const std::string err = door.output();
    EXPECT_EQ(status, 1) << err;
    for (const std::string& line : std::vector<std::string>{"Path/File access error", "Please notify SysOp: Program failure in « Z I L C H O ».",
                                   "Error 75 in line 60111.", kGk3})
        EXPECT_TRUE(has_line(err, line)) << line << "\n--- standard error:\n" << err;
    const std::vector<std::string> log = lines_of(error_log());
    ASSERT_EQ(log.size(), 1u) << error_log();
    EXPECT_TRUE(log[0].starts_with(log_start(75, 60111))) << log[0];
    // The failed return must leave the BBS's own drop file whole, neither cut short nor emptied.
    EXPECT_EQ(dir.read("DOOR.SYS"), kDropFile);
}

}  // namespace

namespace {

// The lines of the guide's table of what a door says when it cannot start,
// each as it stands between its first backquotes.
std::vector<std::string> guide_start_lines() {
    std::ifstream in(SYSOP_GUIDE);
    std::vector<std::string> found;
    bool in_section = false;
    for (std::string line; std::getline(in, line);) {
        // Each third-level heading sets the flag anew, so the next one after the wanted section
        // ends it. The heading's text must match exactly, or nothing is found.
        if (line.starts_with("### ")) in_section = line == "### When the door cannot start";
        if (!in_section || !line.starts_with("| `")) continue;
        // Position 3 is the first character after the opening backquote. In "| `abc` |" the
        // closing one is at 6, so 6 - 3 = 3 characters are taken.
        found.push_back(line.substr(3, line.find('`', 3) - 3));
    }
    return found;
}

// Each search starts again from the beginning of the text, so from must not be empty and to must
// not contain from, or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

// A PCBOARD.SYS record of a caller: the name at 84, the rest blank.
std::string pcboard_sys() { return std::string(84, ' ') + "JOHN SMITH" + std::string(34, ' '); }

// How to make the door say each line: a set-up spoiled the way that gives it.
struct Spoiled {
    // The only field an entry has to give. Program and arguments default to ZILCHO with its own
    // configuration, and entries for the other doors override both.
    std::function<void(FailedStart&)> spoil;
    const char* program = ZILCHO_PROGRAM;
    std::vector<std::string> args = {"ZILCHO.CFG"};
};

// The keys are the guide's lines letter for letter, including its example library path, since the
// test looks them up unchanged. Lines that the door says in the same run share one set-up.
std::map<std::string, Spoiled> ways_to_fail() {
    const Spoiled no_lib{[](FailedStart& t) {
        t.environment.erase("LIB");
        t.environment["PATH"] = t.lib().string() + ":/usr/bin:/bin";
    }};
    const Spoiled bad_port{[](FailedStart& t) { t.dir.write("DOOR.SYS", test::door_sys({{1, "COM7:"}})); }};
    // The drop file's content is the usual one and only its name is different, so what the door
    // refuses here is the name DOOR.DAT.
    const Spoiled unknown_name{[](FailedStart& t) {
        t.dir.write("ZILCHO.CFG", "DOOR.DAT\r\nThe Test Board\r\nSam\r\nSysop\r\n");
        t.dir.write("DOOR.DAT", test::door_sys());
    }};
    auto pcboard = [](std::string dat) {
        // dat is captured by value because the function runs long after pcboard has returned. The
        // other files are the same for both uses, so the content of PCBOARD.DAT alone decides
        // which file the door complains about.
        return Spoiled{[dat](FailedStart& t) {
            t.dir.write("ZILCHO.CFG", "PCBOARD.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n");
            t.dir.write("PCBOARD.SYS", pcboard_sys());
            t.dir.write("PCBOARD.DAT", dat);
            t.dir.write("USERS", "");
        }};
    };
    std::string full_dat;
    for (int item = 1; item <= 110; ++item) full_dat += (item == 29 ? std::string("USERS") : "37") + "\r\n";
    // One line fewer than the configuration SetUp writes, so the door runs out of input while
    // reading it.
    const std::string short_config = "DOOR.SYS\r\nThe Test Board\r\nSam\r\n";
    return {
        {"Environment variable: LIB, missing.  See DOCS.", no_lib},
        {"In AUTOEXEC.BAT do: SET LIB=<LOCATION OF GATKIT37.EXE>", no_lib},
        {"On Linux, in the door's start script: export LIB=<directory of GATKIT37.CFG>", no_lib},
        {"Data element: PROGB$ is empty.  See GateKit.doc.",
         {[](FailedStart& t) { t.environment["POLL_BASE"] = ""; }, POLL_DOOR, {}}},
        {"Data element: PROGB$=LONGDOORNAME., length > 9.  See GateKit.doc.",
         {[](FailedStart& t) { t.environment["POLL_BASE"] = "LONGDOORNAME"; }, POLL_DOOR, {}}},
        {"File: ZILCHO.CFG, is NOT found on the disk!", {[](FailedStart& t) { fs::remove(t.dir.path() / "ZILCHO.CFG"); }}},
        {"File: DOOR.SYS, is NOT found on the disk!", {[](FailedStart& t) { fs::remove(t.dir.path() / "DOOR.SYS"); }}},
        {"File: /BBS/DOORS/ZILCHO\\GATKIT37.CFG, is NOT found on the disk!",
         {[](FailedStart& t) { fs::remove(t.lib() / "GATKIT37.CFG"); }}},
        {"Invalid COM port value in DOOR.SYS.", bad_port},
        {"GK1: Error in INITIALIZE subroutine.", bad_port},
        {"GK14: Unknown error.", bad_port},
        {"GK2: Error in ZILCHO.CFG file.", {[short_config](FailedStart& t) { t.dir.write("ZILCHO.CFG", short_config); }}},
        {"GK3: Error in DOOR.SYS file.", {[](FailedStart& t) { t.dir.write("DOOR.SYS", "COM1:\n"); }}},
        {"GK3: Error in UNKNOWN file.", unknown_name},
        {"GK101: Error reading DOOR.DAT BBS filename", unknown_name},
        {"GK4: Error in PCBOARD.DAT file.", pcboard("1\r\n")},
        {"GK7: Error in USERS file.", pcboard(full_dat)},
        {"GK5: Error in /BBS/DOORS/ZILCHO\\GATKIT37.CFG file.",
         {[](FailedStart& t) { t.dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\n"); }}},
        {"GK6: Error in COM port opening sequences.",
         {[](FailedStart& t) { t.environment["GATKIT_COM1"] = (t.dir.path() / "no-such-tty").string(); }}},
        {"GK8: Error in EXAMPLE.NET file.",
         {[](FailedStart& t) {
              t.dir.write("EXAMPLE.CFG", "DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n");
              // Unlike the directory used in the caller's test, this is an ordinary file, but it
              // holds one line only. Both lead to the same GK8 line.
              t.dir.write("EXAMPLE.NET", "12-22-2026\r\n");
          },
          EXAMPLE_DOOR, {"EXAMPLE.CFG"}}},
    };
}

}  // namespace

// Every line the guide lists for a door that cannot start is what the door
// says on standard error, started as a BBS starts it from a set-up spoiled
// the way that gives the line. The guide's example LIB, /bbs/doors/zilcho,
// stands for the test's library directory.
TEST(Guide, EveryLineForADoorThatCannotStartIsWhatTheDoorSays) {
    const std::vector<std::string> listed = guide_start_lines();
    // Without a lower bound, a renamed heading or a changed table would give an empty list, and
    // the loop would pass without having checked anything.
    ASSERT_GE(listed.size(), 10u) << "the guide's table is not where it was: " << SYSOP_GUIDE;
    const std::map<std::string, Spoiled> ways = ways_to_fail();
    for (const std::string& line : listed) {
        SCOPED_TRACE(line);
        auto way = ways.find(line);
        if (way == ways.end()) {
            // A line added to the guide needs an entry in ways_to_fail. The failure is not fatal,
            // so the remaining lines are still tried in the same run.
            ADD_FAILURE() << "the test knows no set-up that gives this line";
            continue;
        }
        // Every line gets a fresh fixture, so one spoiled set-up cannot affect the next.
        // GoogleTest does not manage this object, so SetUp has to be called by hand, and before
        // spoil.
        FailedStart setup;
        setup.SetUp();
        way->second.spoil(setup);
        const std::string err = setup.run(way->second.args, way->second.program);
        EXPECT_EQ(setup.status, 1) << err;
        const std::string lib = setup.lib().string();
        // Puts the real library path in place of the guide's example, in capitals as the door
        // prints it. Lines without that path come through unchanged.
        const std::string said = replaced(line, "/BBS/DOORS/ZILCHO", upper(lib));
        EXPECT_TRUE(has_line(err, said)) << "--- standard error:\n" << err;
    }
}
