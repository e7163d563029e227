/*
 * Checks file access by DOS names on a Linux disk: lookup without regard to letter case, line
 * files, whole-file replacement, fixed-length records, wildcards, locks and DOS error numbers. The
 * tests share a fixture that resets the kit's state and holds a temporary directory; files are set
 * up there under their Linux names, reached through relative DOS names, then checked on the disk
 * again. That works only while the temporary directory is the current one. Failures are compared
 * as numbers, 0 meaning that the step went through. Steps that change user, limits or the file
 * store for a whole process run in a forked child, which reports through its exit status.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "support/error_of.h"
#include "support/kit_state.h"
#include "support/temp_dir.h"

namespace {

using gk::platform::FileLock;
using test::error_of;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for every test, so no test sees files another one left behind.
// The parameterized classes below derive from it and get the same directory and reset.
class Files : public ::testing::Test {
protected:
    void SetUp() override { test::reset_kit_state(); }

    // Lists one directory without going into those below it. Hidden names and subdirectories are
    // included, which is how the tests notice a leftover temporary or lock file. The set is
    // sorted, and a name starting with a dot comes before one starting with a letter.
    std::set<std::string> names_in(const std::string& relative = ".") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / relative)) names.insert(entry.path().filename());
        return names;
    }

    test::TempDir dir;
};

// Turns a Linux path into what a DOS program would pass: slashes become backslashes and a to z
// lose 32, so 'a' (97) becomes 'A' (65) and "/tmp/x" becomes "\TMP\X". The drive letter is added
// by the caller.
std::string dos_form(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](char c) { return c == '/' ? '\\' : c >= 'a' && c <= 'z' ? c - 32 : c; });
    return path;
}

TEST_F(Files, DosNamesFindFilesOfAnyLetterCase) {
    dir.write("bbs/Data/zilcho.scr", "x");
    EXPECT_EQ(gk::platform::linux_path("BBS\\DATA\\ZILCHO.SCR"), "bbs/Data/zilcho.scr");
    // A trailing backslash stays as a trailing slash, so the caller can append a file name to the
    // result.
    EXPECT_EQ(gk::platform::linux_path("BBS\\DATA\\"), "bbs/Data/");
    // A whole upper-cased path with a drive letter, the way a drop-file path arrives.
    std::string absolute = (dir.path() / "bbs/Data/zilcho.scr").string();
    // Here the directories above the temporary one are upper-cased too, so the lookup has to
    // recover the letter case of the path from the root down.
    EXPECT_EQ(gk::platform::linux_path("C:" + dos_form(absolute)), absolute);
    EXPECT_EQ(gk::platform::read_file("C:" + dos_form(absolute)), "x");
    // With no backslash after the drive letter the rest is a relative path, and the answer stays
    // relative.
    EXPECT_EQ(gk::platform::linux_path("C:BBS\\DATA\\ZILCHO.SCR"), "bbs/Data/zilcho.scr");
}

// A directory found once by letter case is not taken again once it is gone.
TEST_F(Files, DirectoryFoundByLetterCaseFollowsARename) {
    dir.write("Node/door.sys", "1");
    const std::string dos = "C:" + dos_form((dir.path() / "node/door.sys").string());
    EXPECT_EQ(gk::platform::linux_path(dos), (dir.path() / "Node/door.sys").string());
    // Only the letter case changes, so the same DOS name still fits, but the spelling found by the
    // first lookup no longer exists on the disk.
    fs::rename(dir.path() / "Node", dir.path() / "NoDe");
    EXPECT_EQ(gk::platform::linux_path(dos), (dir.path() / "NoDe/door.sys").string());
    EXPECT_EQ(gk::platform::read_file(dos), "1");
}

TEST_F(Files, NewFileKeepsItsNameUnlessOneOfAnotherCaseExists) {
    dir.write("bbs/old.txt", "old\r\n");
    gk::platform::replace_lines("BBS\\NEW.TXT", {"new"});
    gk::platform::replace_lines("BBS\\OLD.TXT", {"replaced"});
    // NEW.TXT has no counterpart and is created as given. OLD.TXT goes into the existing old.txt,
    // as a second file differing only in case would make later lookups ambiguous.
    EXPECT_EQ(names_in("bbs"), (std::set<std::string>{"NEW.TXT", "old.txt"}));
    EXPECT_EQ(dir.read("bbs/old.txt"), "replaced\r\n");
}

TEST_F(Files, ReadsLinesWithAnyLineEnd) {
    struct Case { std::string bytes; std::vector<std::string> lines; std::string end; };
    // A last line without a line end still counts, and an empty file has no lines. Where no line
    // end is found, CR LF is reported. In "a\n\rb\r\n" the LF and the CR each end a line, giving
    // an empty one between, and the end reported is CR LF, not the LF that came first. A 0x1A as
    // the last byte is dropped, while one inside the text is kept.
    for (const Case& c : {Case{"a\r\nb\r\n", {"a", "b"}, "\r\n"}, Case{"a\nb\n", {"a", "b"}, "\n"},
                          Case{"a\rb\r", {"a", "b"}, "\r"}, Case{"a\r\nb", {"a", "b"}, "\r\n"},
                          Case{"a\r\n\r\nc", {"a", "", "c"}, "\r\n"}, Case{"a\n\rb\r\n", {"a", "", "b"}, "\r\n"},
                          Case{"a\n\nb", {"a", "", "b"}, "\n"}, Case{"", {}, "\r\n"}, Case{"a", {"a"}, "\r\n"},
                          Case{"a\r\n\x1a", {"a"}, "\r\n"}, Case{"a\r\nb\x1a", {"a", "b"}, "\r\n"},
                          Case{"x\x1ay\n", {"x\x1ay"}, "\n"}}) {
        dir.write("t.txt", c.bytes);
        std::string end;
        EXPECT_EQ(gk::platform::read_lines("T.TXT", &end), c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(end, c.end) << testing::PrintToString(c.bytes);
    }
}

TEST_F(Files, WritesCrLfAndAppends) {
    gk::platform::replace_lines("LOG.TXT", {"one", ""});
    gk::platform::append_line("LOG.TXT", "two");
    // Appending to a file that does not exist creates it.
    gk::platform::append_line("NEW.TXT", "first");
    EXPECT_EQ(dir.read("LOG.TXT"), "one\r\n\r\ntwo\r\n");
    EXPECT_EQ(dir.read("NEW.TXT"), "first\r\n");
    EXPECT_EQ(gk::platform::file_size("log.txt"), 12);
}

TEST_F(Files, ReplacementLeavesNoTemporaryAndKeepsThePermissions) {
    dir.write("score.scr", "old");
    // The mode is set explicitly so that the check below shows it was carried over from the old
    // file, not taken from the defaults for a new one.
    fs::permissions(dir.path() / "score.scr", fs::perms(0640));
    gk::platform::replace_file("SCORE.SCR", "new contents");
    EXPECT_EQ(names_in(), std::set<std::string>{"score.scr"});
    EXPECT_EQ(dir.read("score.scr"), "new contents");
    EXPECT_EQ(fs::status(dir.path() / "score.scr").permissions(), fs::perms(0640));
}

// A link the SysOp made stays a link: the file it leads to is replaced in its
// own directory, keeps its mode, and carries the lock of every name for it.
struct LinkCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it leads to
    // When false the link dangles at first: the replacement has to create the file the link leads
    // to, and there is no earlier mode to compare.
    bool target_exists;
};

class LinkedFile : public Files, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedFile, IsReplacedWhereItLives) {
    const LinkCase& c = GetParam();
    fs::create_directories(dir.path() / "door");
    fs::create_directories(dir.path() / "shared");
    if (c.target_exists) {
        dir.write("shared/real.ldr", "old");
        fs::permissions(dir.path() / "shared/real.ldr", fs::perms(0640));
    }
    // A target with a leading slash is put under the temporary directory and becomes an absolute
    // link. Other targets are stored as written, so the system resolves them from the directory
    // the link is in: "../shared/real.ldr" in door leads to shared.
    for (const auto& [name, target] : c.links)
        fs::create_symlink(target.front() == '/' ? (dir.path() / target.substr(1)).string() : target, dir.path() / name);

    {
        // The lock is taken by the link's name and refused by the target's, which works only if
        // both names lead to one lock. The block ends before the checks below, so they see the
        // directories after the release.
        FileLock held("DOOR\\ZILCHO.LDR");
        EXPECT_EQ(error_of([] { FileLock again("SHARED\\REAL.LDR"); }), 70) << c.what;
        gk::platform::replace_file("DOOR\\ZILCHO.LDR", "new");
    }
    // is_symlink looks at the name itself. Renaming a new file over the link would leave an
    // ordinary file here and the shared file unchanged.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "door/ZILCHO.LDR")) << c.what;
    EXPECT_EQ(dir.read("shared/real.ldr"), "new") << c.what;
    EXPECT_EQ(dir.read("door/ZILCHO.LDR"), "new") << c.what;
    if (c.target_exists) {
        EXPECT_EQ(fs::status(dir.path() / "shared/real.ldr").permissions(), fs::perms(0640)) << c.what;
    }
    // The door directory may hold just the links made above, with "door/" (5 characters) cut off.
    // A temporary or lock file beside the link would show up as an extra name.
    std::set<std::string> in_door;
    for (const auto& [name, target] : c.links)
        if (name.starts_with("door/")) in_door.insert(name.substr(5));
    EXPECT_EQ(names_in("door"), in_door) << c.what;
    // The lock file lies beside the real file, not beside the link, and remains after the lock is
    // released.
    EXPECT_EQ(names_in("shared"), (std::set<std::string>{"real.ldr", "real.ldr.LCK"})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFile,
    ::testing::Values(LinkCase{"relative link", {{"door/ZILCHO.LDR", "../shared/real.ldr"}}, true},
                      LinkCase{"absolute link", {{"door/ZILCHO.LDR", "/shared/real.ldr"}}, true},
                      LinkCase{"link to a link", {{"door/ZILCHO.LDR", "SHARED.LDR"}, {"door/SHARED.LDR", "../shared/real.ldr"}},
                               true},
                      LinkCase{"link to a file not made yet", {{"door/ZILCHO.LDR", "../shared/real.ldr"}}, false}));

// The SysOp gave the file two names: both keep showing the same file.
TEST_F(Files, HardLinkedFileIsRewrittenInPlace) {
    dir.write("zilcho.ldr", "old contents");
    fs::create_hard_link(dir.path() / "zilcho.ldr", dir.path() / "other.ldr");
    gk::platform::replace_file("ZILCHO.LDR", "new");
    // Renaming a new file over zilcho.ldr would leave "old contents" under the other name. The new
    // text is also shorter than the old, so the rewrite has to cut the file to its new length.
    EXPECT_EQ(dir.read("other.ldr"), "new");
    EXPECT_EQ(fs::hard_link_count(dir.path() / "zilcho.ldr"), 2u);
    EXPECT_EQ(names_in(), (std::set<std::string>{"zilcho.ldr", "other.ldr"}));
}

// Follows links, as stat does. If the call fails, the test is marked as failed but goes on with a
// zeroed structure.
struct stat status_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST_F(Files, ReplacementKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
    dir.write("zilcho.ldr", "old");
    ASSERT_EQ(::chown((dir.path() / "zilcho.ldr").c_str(), 1234, 5678), 0);
    fs::permissions(dir.path() / "zilcho.ldr", fs::perms(0640));
    const struct stat before = status_of(dir.path() / "zilcho.ldr");
    gk::platform::replace_file("ZILCHO.LDR", "new");
    const struct stat after = status_of(dir.path() / "zilcho.ldr");
    // A different inode shows that a new file took the name. Owner, group and mode therefore had
    // to be copied to it, where a rewrite in place would have kept them anyway.
    EXPECT_NE(after.st_ino, before.st_ino) << "not replaced by a new file";
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
    // The mask drops the file type bits that st_mode also carries and leaves the permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("zilcho.ldr"), "new");
}

// A door running as another user than the file's owner, or in a directory it
// may not add files to, rewrites the file it may write in place.
struct InPlaceCase {
    const char* what;
    fs::perms directory_mode;
    // Used as the group as well. In the first case the door owns the file but cannot add another
    // beside it. In the second it could add one, but that file would belong to the door's user
    // instead of user 0.
    uid_t owner;
};

class InPlace : public Files, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlace, KeepsTheFileAndItsOwner) {
    const InPlaceCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to set the files up and run the door as another user";
    constexpr uid_t kDoorUser = 65534;
    // The door's user needs search permission here to reach the door directory below.
    fs::permissions(dir.path(), fs::perms(0755));
    // Forty bytes against the three written later, so old bytes left behind the new text would
    // fail the comparison.
    dir.write("door/zilcho.ldr", std::string(40, 'o'));
    fs::permissions(dir.path() / "door/zilcho.ldr", fs::perms(0666));
    ASSERT_EQ(::chown((dir.path() / "door/zilcho.ldr").c_str(), c.owner, c.owner), 0);
    fs::permissions(dir.path() / "door", c.directory_mode);
    const struct stat before = status_of(dir.path() / "door/zilcho.ldr");
    // Giving up root cannot be undone in the process that does it, so the child does it and the
    // parent stays root for the checks.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it. Status 100 tells a failed setup from the error numbers expected in these
        // tests.
        if (::setgid(kDoorUser) != 0 || ::setuid(kDoorUser) != 0) ::_exit(100);
        ::_exit(error_of([] { gk::platform::replace_file("DOOR\\ZILCHO.LDR", "new"); }));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    const struct stat after = status_of(dir.path() / "door/zilcho.ldr");
    // The same inode means the file was written in place, the reverse of what the replacement test
    // above expects.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_uid, c.owner) << c.what;
    EXPECT_EQ(dir.read("door/zilcho.ldr"), "new") << c.what;
    EXPECT_EQ(names_in("door"), std::set<std::string>{"zilcho.ldr"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Doors, InPlace,
                         ::testing::Values(InPlaceCase{"directory closed to the door", fs::perms(0555), 65534},
                                           InPlaceCase{"file of another owner", fs::perms(0777), 0}));

// The fuzz targets' files: in memory, with what the disk's files do, and
// nothing on the disk. Run in a child, since they stay in memory for the
// rest of its run.
TEST_F(Files, KeptInMemoryTheyActAsOnTheDiskWithoutIt) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        using namespace gk::platform;
        keep_files_in_memory();
        // A failed GoogleTest check in the child would not reach the parent, so failures are
        // counted here and handed back as the exit status.
        int failures = 0;
        auto check = [&](bool holds) { failures += holds ? 0 : 1; };
        replace_lines("NODE1\\DOOR.SYS", {"COM1:", "38400"});
        check(read_lines("node1/door.sys") == std::vector<std::string>{"COM1:", "38400"});
        // Five characters and CR LF on both lines: 7 + 7 = 14.
        check(file_size("NODE1\\DOOR.SYS") == 14);
        // A pattern without a directory looks only in the current one, so "*.SYS" does not find
        // the file in NODE1.
        check(file_matches("NODE1\\*.SYS") && file_matches("NODE1\\DOOR.SYS") && !file_matches("*.SYS"));
        append_line("LOG.TXT", "one");
        // Creating a file that is already there keeps its contents, so "one" is still in front of
        // "two" below.
        create_file("LOG.TXT");
        append_line("LOG.TXT", "two");
        check(read_file("LOG.TXT") == "one\r\ntwo\r\n");
        // Writing record 3 into a file that does not exist yet fills records 1 and 2 with zero
        // bytes and makes record 4 the first one past the end.
        write_record("USERS", 4, 3, "cccc");
        check(read_record("USERS", 4, 3) == "cccc" && read_record("USERS", 4, 1) == std::string(4, '\0'));
        check(error_of([] { read_record("USERS", 4, 4); }) == 62);
        check(error_of([] { read_file("MISSING.TXT"); }) == 53);
        remove_file("LOG.TXT");
        check(error_of([] { remove_file("LOG.TXT"); }) == 53);
        {
            FileLock held("SCORE.SCR");
            check(error_of([] { FileLock again("score.scr"); }) == 70);
        }
        check(error_of([] { FileLock free("SCORE.SCR"); }) == 0);
        // A second call starts again with an empty store, so USERS is gone.
        keep_files_in_memory();
        check(!file_matches("USERS"));
        ::_exit(failures);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks that failed";
    EXPECT_EQ(names_in(), std::set<std::string>{});
}

TEST_F(Files, FullDiskLeavesTheOldFileAndNoTemporary) {
    dir.write("score.scr", "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit stands in for a full disk: writes past it fail.
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, writing 100 bytes against a limit of 10 fails with an error
        // instead of killing the child. The limit holds for the whole process, so it is set only
        // in the child.
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(error_of([] { gk::platform::replace_file("SCORE.SCR", std::string(100, 'x')); }));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 61 is also the number for ENOSPC, so a caller sees the size limit and a full disk alike.
    EXPECT_EQ(WEXITSTATUS(status), 61);
    EXPECT_EQ(names_in(), std::set<std::string>{"score.scr"});
    EXPECT_EQ(dir.read("score.scr"), "old");
}

// A writer killed in the middle of a replacement leaves its hidden temporary;
// the next replacement in the directory removes it, but not the temporary of
// a writer that is still running, nor one written on another machine that
// shares the directory (its process number means nothing here).
TEST_F(Files, TemporaryOfAKilledWriterIsRemovedByTheNextReplacement) {
    dir.write("score.scr", "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the file size limit kills the writer with SIGXFSZ.
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        gk::platform::replace_file("SCORE.SCR", std::string(100, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGXFSZ keeps its default action here, so the child dies inside the replacement and runs no
    // cleanup. Had it survived, its _exit(0) would fail this check.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::set<std::string> names = names_in();
    ASSERT_EQ(names.size(), 2u);
    // The dot sorts before the letters, so the first name is the temporary. It carries the
    // target's name and the writer's process number, here the number of the child that has just
    // been reaped.
    EXPECT_EQ(names.begin()->rfind(".score.scr." + std::to_string(child) + "-", 0), 0u) << *names.begin();
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    // This test's own process number stands for a writer that is still running.
    const std::string running = ".score.scr." + std::to_string(::getpid()) + "-7@" + host;
    // The process number is the dead child's, but the host name differs, so only the host part can
    // keep this one from being removed.
    const std::string other_machine = ".score.scr." + std::to_string(child) + "-1@" + host + "-other";
    dir.write(running, "x");
    dir.write(other_machine, "x");

    // Replacing a different file shows that the cleanup covers the directory, not just temporaries
    // of the file being written.
    gk::platform::replace_file("OTHER.TXT", "new");
    EXPECT_EQ(names_in(), (std::set<std::string>{"OTHER.TXT", "score.scr", running, other_machine}));
    EXPECT_EQ(dir.read("score.scr"), "old");
}

TEST_F(Files, FailuresBecomeDosErrorNumbers) {
    dir.write("here.txt", "abc");
    dir.write("sub/x.txt", "");
    struct Case { const char* what; std::function<void()> step; int16_t number; };
    // A missing file in an existing directory gives 53, a missing directory 76. "SUB" names a
    // directory and gives 75, while "SUB\" names no file at all and gives 64. Record 2 of length 2
    // starts at byte 2 of "abc" and finds one byte where it needs two, so it counts as past the
    // end. Three bytes do not fit a record length of 2, which gives 59.
    const Case cases[] = {
        {"read missing file", [] { gk::platform::read_lines("MISSING.TXT"); }, 53},
        {"read in missing directory", [] { gk::platform::read_lines("NODIR\\X.TXT"); }, 76},
        {"size of missing file", [] { gk::platform::file_size("MISSING.TXT"); }, 53},
        {"remove missing file", [] { gk::platform::remove_file("SUB\\MISSING.TXT"); }, 53},
        {"write in missing directory", [] { gk::platform::replace_file("NODIR\\X.TXT", "x"); }, 76},
        {"append in missing directory", [] { gk::platform::append_line("NODIR\\X.TXT", "x"); }, 76},
        {"file used as directory", [] { gk::platform::read_file("HERE.TXT\\X"); }, 76},
        {"directory read as file", [] { gk::platform::read_file("SUB"); }, 75},
        {"directory given as file", [] { gk::platform::read_file("SUB\\"); }, 64},
        {"name too long", [] { gk::platform::read_file(std::string(300, 'A')); }, 64},
        {"record past the end", [] { gk::platform::read_record("HERE.TXT", 2, 2); }, 62},
        {"record 0", [] { gk::platform::read_record("HERE.TXT", 2, 0); }, 63},
        {"record of another length", [] { gk::platform::write_record("HERE.TXT", 2, 1, "abc"); }, 59},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.step), c.number) << c.what;
}

TEST_F(Files, OperatingSystemErrorsWithoutAPathMap) {
    struct Case { int error; int16_t number; };
    // Several system errors share one DOS number: a full disk and a used-up quota both give 61,
    // and the three kinds of refused access give 75.
    for (const Case& c : {Case{ENOSPC, 61}, Case{EDQUOT, 61}, Case{EACCES, 75}, Case{EPERM, 75}, Case{EROFS, 75},
                          Case{EMFILE, 67}, Case{EIO, 57}, Case{ENOTDIR, 76}, Case{ENAMETOOLONG, 64},
                          Case{EEXIST, 58}, Case{EXDEV, 74}}) {
        EXPECT_EQ(gk::platform::dos_error(c.error), c.number) << c.error;
    }
}

TEST_F(Files, RefusedAccessIs75) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is never refused";
    dir.write("closed.txt", "x");
    fs::permissions(dir.path() / "closed.txt", fs::perms::none);
    EXPECT_EQ(error_of([] { gk::platform::read_file("CLOSED.TXT"); }), 75);
}

TEST_F(Files, FixedLengthRecordsNumberedFromOne) {
    gk::platform::write_record("USERS", 4, 1, "aaaa");
    gk::platform::write_record("USERS", 4, 3, "cccc");
    // Record n starts at byte (n - 1) * 4, so this overwrites bytes 0 to 3 and must leave record 3
    // at bytes 8 to 11 alone. Record 2 was skipped and reads as zero bytes.
    gk::platform::write_record("USERS", 4, 1, "AAAA");
    EXPECT_EQ(gk::platform::read_record("USERS", 4, 1), "AAAA");
    EXPECT_EQ(gk::platform::read_record("USERS", 4, 2), std::string(4, '\0'));
    EXPECT_EQ(gk::platform::read_record("USERS", 4, 3), "cccc");
    EXPECT_EQ(error_of([] { gk::platform::read_record("USERS", 4, 4); }), 62);
    EXPECT_EQ(gk::platform::file_size("USERS"), 12);
}

TEST_F(Files, WildcardsMatchOrdinaryFilesTheDosWay) {
    for (const char* name : {"zilcho.scr", "readme", "notes.txt", "sub.dir/only.txt"}) dir.write(name, "");
    struct Case { const char* pattern; bool matches; };
    for (const Case& c : {Case{"ZILCHO.SCR", true}, Case{"zilcho.SCR", true}, Case{"ZILCHO.*", true},
                          Case{"*.SCR", true}, Case{"Z?LCHO.SCR", true}, Case{"ZILCHO??.SC?", true},
                          Case{"ZILCH.SCR", false}, Case{"ZILCHO.SC", false}, Case{"*.BAK", false},
                          Case{"SUB.DIR", false}, Case{"*.DIR", false}, Case{"README", true},
                          Case{"SUB.DIR\\*", false}, Case{"SUB.DIR\\*.*", true}, Case{"SUB.DIR\\ONLY.TXT", true},
                          Case{"NODIR\\*.*", false}, Case{"", false}, Case{"SUB.DIR\\", false}}) {
        EXPECT_EQ(gk::platform::file_matches(c.pattern), c.matches) << c.pattern;
    }
}

TEST_F(Files, LockConflictsAcrossOpenFilesAndLetterCase) {
    dir.write("zilcho.scr", "");
    {
        FileLock held("ZILCHO.SCR");
        // Both locks are in one process, so the lock has to belong to the open file. Classic fcntl
        // record locks belong to the process and would let the second one through.
        EXPECT_EQ(error_of([] { FileLock again("zilcho.scr"); }), 70);
        gk::platform::replace_file("ZILCHO.SCR", "rewritten");  // the lock holds across the replacement
        EXPECT_EQ(error_of([] { FileLock again("ZILCHO.SCR"); }), 70);
        EXPECT_EQ(error_of([] { FileLock other("ALIAS.ALS"); }), 0);
    }
    EXPECT_EQ(error_of([] { FileLock free("ZILCHO.SCR"); }), 0);
}

TEST_F(Files, LockHeldByAnotherProcessIs70) {
    // The child writes to ready once it holds the lock and keeps it until the parent writes to
    // done, so the order does not depend on timing.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            FileLock held("SHARED.DAT");
            char c = 'x';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(done[0], &c, 1);
        }
        ::_exit(0);
    }
    char c;
    // Blocks until the child holds the lock. Trying earlier could win the lock and fail the check
    // for 70.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(error_of([] { FileLock mine("SHARED.DAT"); }), 70);
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has released the lock and ended by now, so the same name can be locked again even
    // though another process used it before.
    EXPECT_EQ(error_of([] { FileLock mine("SHARED.DAT"); }), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
