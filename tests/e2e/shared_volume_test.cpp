// A door directory shared by the nodes of several machines, as a network
// filesystem gives it: one GlusterFS volume (its brick a local directory)
// mounted twice with the FUSE client, eight door processes on each mount
// posting to one score table and registering in one alias register, and
// every door killed with SIGKILL while it works: twice at points of its own,
// and once more when it is caught in the middle of a replacement. Nothing a
// door finished may be lost, no file may be torn, no lock may be left held
// and no killed writer's temporary left behind.
//
// The test runs a glusterd of its own and cleans up after itself; it is
// skipped, with the reason, where GlusterFS cannot run (not root, no FUSE,
// the packages missing, another glusterd on the machine).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "alias/register_lines.h"
#include "base/error.h"
#include "platform/files.h"
#include "score/score_table.h"
#include "support/child_process.h"
#include "support/example_door.h"
#include "support/pty.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMounts = 2;
constexpr int kNodesPerMount = 8;
constexpr int kPlayers = 12;  // a node's players, each a post and an alias
const std::string kPath = "/usr/sbin:/usr/bin:/sbin:/bin";
// The volume options that keep what one client read or looked up for it to
// answer later, which another client's write makes stale.
constexpr const char* kClientCaches[] = {"performance.quick-read", "performance.io-cache", "performance.stat-prefetch",
                                         "performance.read-ahead", "performance.open-behind",
                                         "performance.write-behind", "performance.readdir-ahead"};

std::string program_in_path(const std::string& name) {
    for (const char* directory : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
        if (::access((fs::path(directory) / name).c_str(), X_OK) == 0) return (fs::path(directory) / name).string();
    return "";
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool daemon_running(const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string comm = read_text(entry.path() / "comm");
        if (comm == name + "\n") return true;
    }
    return false;
}

// Why GlusterFS cannot run here; empty when it can.
std::string missing_for_glusterfs() {
    if (::geteuid() != 0) return "GlusterFS needs root to run glusterd and mount its volumes";
    if (!fs::exists("/dev/fuse")) return "no /dev/fuse: this machine has no FUSE for the GlusterFS client";
    for (const char* program : {"glusterd", "gluster", "glusterfs"})
        if (program_in_path(program).empty())
            return std::string(program) + " is not installed (scripts/deps.sh installs glusterfs-server and glusterfs-client)";
    if (daemon_running("glusterd")) return "a glusterd runs on this machine already; the test needs its own";
    return "";
}

// A command's result, cut off after a minute.
test::ProgramResult run(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), {"60", program_in_path(program)});
    return test::run_program("/usr/bin/timeout", args, {{"PATH", kPath}});
}

template <class Test>
bool within(double seconds, Test&& test) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!test()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

bool mounted(const fs::path& point) { return read_text("/proc/mounts").find(" " + point.string() + " fuse") != std::string::npos; }

// A glusterd with its state in `base`, one volume with its brick there, and
// the volume mounted twice; all of it stopped and removed when this goes.
class GlusterVolume {
public:
    explicit GlusterVolume(const fs::path& base) : base_(base), name_("gatkit" + std::to_string(::getpid())) {
        // Two runs of the test on one machine take turns.
        turn_ = ::open("/tmp/gatkit37-glusterfs.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (turn_ < 0 || ::flock(turn_, LOCK_EX) != 0) {
            failure_ = "cannot take /tmp/gatkit37-glusterfs.lock";
            return;
        }
        if (failure_ = missing_for_glusterfs(); !failure_.empty()) return;
        start();
    }

    ~GlusterVolume() {
        for (int n = 0; n < kMounts; ++n) {
            if (!mounted(mount(n))) continue;
            if (::umount2(mount(n).c_str(), 0) != 0) ::umount2(mount(n).c_str(), MNT_DETACH);
        }
        if (created_) {
            run("gluster", {"--mode=script", "volume", "stop", name_, "force"});
            run("gluster", {"--mode=script", "volume", "delete", name_});
        }
        // What the volume's stop missed: its brick and mount processes.
        for (const fs::path& file : pid_files()) {
            pid_t pid = static_cast<pid_t>(std::atoi(read_text(file).c_str()));
            if (pid > 1) ::kill(pid, SIGKILL);
        }
        if (glusterd_) {
            ::kill(glusterd_->pid(), SIGTERM);
            glusterd_->wait(10);
        }
        if (turn_ >= 0) ::close(turn_);
    }

    const std::string& failure() const { return failure_; }
    fs::path mount(int n) const { return base_ / ("mount" + std::to_string(n + 1)); }

private:
    void start() {
        const fs::path state = base_ / "glusterd";
        fs::create_directories(state);
        fs::create_directories(base_ / "brick");
        std::ofstream(base_ / "glusterd.vol") << "volume management\n"
                                                 "    type mgmt/glusterd\n"
                                                 "    option working-directory " << state.string() << "\n"
                                                 "    option transport-type socket\n"
                                                 "    option transport.socket.listen-port 24007\n"
                                                 "    option ping-timeout 0\n"
                                                 "    option event-threads 1\n"
                                                 "end-volume\n";
        glusterd_ = std::make_unique<test::ChildProcess>(
            program_in_path("glusterd"),
            std::vector<std::string>{"-N", "-f", (base_ / "glusterd.vol").string(), "-l", (base_ / "glusterd.log").string()},
            std::map<std::string, std::string>{{"PATH", kPath}}, base_);
        if (!within(30, [] { return run("gluster", {"--mode=script", "volume", "list"}).exit_status == 0; })) {
            failure_ = "glusterd did not start: " + read_text(base_ / "glusterd.log");
            return;
        }
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        // A brick on the root filesystem needs "force". The clients keep no
        // names, attributes or contents of their own, so that what one mount
        // wrote is what the other reads at once.
        std::vector<std::vector<std::string>> steps{
            {"volume", "create", name_, std::string(host) + ":" + (base_ / "brick").string(), "force"}};
        for (const char* cache : kClientCaches) steps.push_back({"volume", "set", name_, cache, "off"});
        steps.push_back({"volume", "start", name_});
        for (const std::vector<std::string>& step : steps) {
            std::vector<std::string> args{"--mode=script"};
            args.insert(args.end(), step.begin(), step.end());
            test::ProgramResult done = run("gluster", args);
            if (done.exit_status != 0) {
                failure_ = "gluster volume " + step[1] + " failed: " + done.out + done.err;
                return;
            }
            created_ = true;
        }
        for (int n = 0; n < kMounts; ++n) {
            fs::create_directories(mount(n));
            const std::string number = std::to_string(n + 1);
            test::ProgramResult done =
                run("glusterfs", {"--volfile-server=localhost", "--volfile-id=" + name_, "--entry-timeout=0",
                                  "--attribute-timeout=0", "--negative-timeout=0",
                                  "--pid-file=" + (base_ / ("mount" + number + ".pid")).string(),
                                  "--log-file=" + (base_ / ("mount" + number + ".log")).string(), mount(n).string()});
            if (done.exit_status != 0 || !within(30, [&] { return mounted(mount(n)); })) {
                failure_ = "the GlusterFS client could not mount the volume: " + done.err +
                           read_text(base_ / ("mount" + number + ".log"));
                return;
            }
        }
    }

    std::vector<fs::path> pid_files() const {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(base_ / "glusterd", ignored))
            if (entry.path().extension() == ".pid") files.push_back(entry.path());
        for (int n = 1; n <= kMounts; ++n)
            if (fs::exists(base_ / ("mount" + std::to_string(n) + ".pid")))
                files.push_back(base_ / ("mount" + std::to_string(n) + ".pid"));
        return files;
    }

    fs::path base_;
    std::string name_;
    int turn_ = -1;
    std::string failure_;
    std::unique_ptr<test::ChildProcess> glusterd_;
    bool created_ = false;
};

// What is missing from `found` and what it has that was not expected.
std::string differences(const std::multiset<std::string>& found, const std::multiset<std::string>& expected) {
    std::vector<std::string> missing, unexpected;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(unexpected));
    std::string text;
    for (const std::string& line : missing) text += "missing: " + line + "\n";
    for (const std::string& line : unexpected) text += "unexpected: " + line + "\n";
    return text;
}

// One node: its caller's line, its door, and what the door says it finished.
struct Node {
    int number = 0;  // from 1
    int mount = 0;
    test::Pty line;
    std::unique_ptr<test::ChildProcess> door;
    fs::path progress, output;
    std::vector<int> kill_at;  // finished steps after which the door is killed
    bool killed_replacing = false;
    int exit_status = -1;
    std::string caller_saw;  // the end of what the door sent its caller

    std::string name() const { return "N" + std::to_string(number); }
    // The steps finished ("score N", "alias N"), in order.
    std::vector<std::string> steps() const {
        std::vector<std::string> lines;
        std::istringstream in(read_text(progress));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The first player whose alias is not known to be registered.
    int next_player() const {
        int next = 1;
        for (const std::string& step : steps())
            if (step.starts_with("alias ")) next = std::atoi(step.c_str() + 6) + 1;
        return next;
    }
};

class SharedVolume : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("LIB/GATKIT37.CFG", "PCBoard\r\nLocal Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n");
        fs::create_symlink(fs::path(KIT_DIRECTORY) / "libgatkit37.so", dir.path() / "LIB" / "libgatkit37.so");
        volume = std::make_unique<GlusterVolume>(dir.path() / "gluster");
    }

    void start(Node& node) {
        std::map<std::string, std::string> environment = {
            {"LIB", (dir.path() / "LIB").string()}, {"NODE", std::to_string(node.number)},
            {"PATH", "/usr/bin:/bin"}, {"GATKIT_COM1", node.line.slave_path()}, {"GATKIT_CONSOLE", "none"},
            {"GATKIT_CONSOLE_DIR", (dir.path() / "run").string()}, {"SHARED_NODE", node.name()},
            {"SHARED_FIRST", std::to_string(node.next_player())}, {"SHARED_LAST", std::to_string(kPlayers)},
            {"SHARED_PAUSE", "0.5"}, {"SHARED_PROGRESS", node.progress.string()}};
        int output = ::open(node.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        node.door = std::make_unique<test::ChildProcess>(SHARED_FILES_DOOR, std::vector<std::string>{"SHARED.CFG"},
                                                         environment, volume->mount(node.mount),
                                                         std::map<int, int>{{1, output}, {2, output}});
        ::close(output);
    }

    static std::vector<std::string> names_in(const fs::path& directory) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
        return names;
    }

    // Temporaries a killed writer left in the shared directory.
    std::size_t temporaries_of(pid_t writer) const {
        std::size_t found = 0;
        const std::string mark = "." + std::to_string(writer) + "-";
        for (const auto& entry : fs::recursive_directory_iterator(volume->mount(0)))
            if (entry.path().filename().string().find(mark) != std::string::npos) ++found;
        return found;
    }

    test::TempDir dir;
    // The doors go after the volume: a door that the filesystem keeps from
    // dying ends once the volume's clients are gone.
    std::vector<std::unique_ptr<Node>> nodes;
    std::unique_ptr<GlusterVolume> volume;
};

TEST_F(SharedVolume, DoorsOnTwoMountsKilledWhileWritingLoseNothing) {
    if (!volume->failure().empty()) GTEST_SKIP() << volume->failure();
    const fs::path shared = volume->mount(0);
    std::ofstream(shared / "SHARED.CFG") << "NODE%NODE%\\DOOR.SYS\r\nThe Test Board\r\nSam\r\nSysop\r\n";
    test::ProgramResult made = test::run_program(SCORE_TOOL, {"create", (shared / "SHARED.SCR").string(), "--qualify", "1000"}, {});
    ASSERT_EQ(made.exit_status, 0) << made.err;

    const auto began = std::chrono::steady_clock::now();
    for (int n = 1; n <= kMounts * kNodesPerMount; ++n) {
        auto node = std::make_unique<Node>();
        node->number = n;
        node->mount = (n - 1) / kNodesPerMount;
        node->progress = dir.path() / ("progress" + std::to_string(n));
        node->output = dir.path() / ("output" + std::to_string(n));
        node->kill_at = {3 + n % 5, 11 + n % 9};
        fs::create_directories(shared / ("NODE" + std::to_string(n)));
        std::ofstream(shared / ("NODE" + std::to_string(n)) / "DOOR.SYS", std::ios::binary) << test::door_sys({{4, std::to_string(n)}});
        start(*node);
        nodes.push_back(std::move(node));
    }

    // Kills sent while the door's temporary stood in the shared directory,
    // and those after which it was left there (the replacement not done).
    int kills = 0, kills_during_a_replacement = 0, temporaries_left = 0;
    auto kill_and_restart = [&](Node& node) {
        const pid_t pid = node.door->pid();
        ::kill(pid, SIGKILL);
        node.door->wait(10);
        ++kills;
        if (temporaries_of(pid) > 0) ++temporaries_left;
        start(node);
    };
    const auto deadline = began + std::chrono::minutes(3);
    for (bool running = true; running && std::chrono::steady_clock::now() < deadline;) {
        running = false;
        const std::vector<std::string> names = names_in(shared);
        for (auto& node : nodes) {
            node->line.drain(0.001);
            node->caller_saw += node->line.take();
            if (node->caller_saw.size() > 2000) node->caller_saw.erase(0, node->caller_saw.size() - 2000);
            if (node->exit_status != -1) continue;
            running = true;
            if (!node->door->running()) {
                node->exit_status = node->door->wait(0);
                continue;
            }
            if (node->next_player() > kPlayers) continue;
            // Once caught with a temporary of its own (the table or the
            // register half replaced), and twice after a number of steps.
            const std::string mark = "." + std::to_string(node->door->pid()) + "-";
            if (!node->killed_replacing && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                    return name.find(mark) != std::string::npos;
                })) {
                node->killed_replacing = true;
                ++kills_during_a_replacement;
                kill_and_restart(*node);
            } else if (!node->kill_at.empty() && node->steps().size() >= static_cast<std::size_t>(node->kill_at.front())) {
                node->kill_at.erase(node->kill_at.begin());
                kill_and_restart(*node);
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    for (auto& node : nodes)
        EXPECT_EQ(node->exit_status, 0) << "node " << node->number << " did not end its door: " << read_text(node->output)
                                        << test::without_sequences(node->caller_saw);
    EXPECT_FALSE(fs::exists(shared / "GKERROR.LOG")) << read_text(shared / "GKERROR.LOG");

    // Every player posted and registered once, read through either mount.
    std::multiset<std::string> expected_entries, expected_registrations;
    for (const auto& node : nodes)
        for (int player = 1; player <= kPlayers; ++player) {
            const std::string number = std::to_string(player);
            expected_entries.insert(std::to_string(player + 1) + "," + node->name() + " P" + number + ",,,");
            expected_registrations.insert(node->name() + ",P" + number + ",A" + node->name() + ",B" + number);
        }
    long posts_kept = 0, aliases_kept = 0;  // read through the last mount
    for (int m = 0; m < kMounts; ++m) {
        const std::string table_file = (volume->mount(m) / "SHARED.SCR").string();
        gk::score::ScoreTable table;
        ASSERT_NO_THROW(table = gk::score::parse_score_table(gk::platform::read_lines(table_file))) << "mount " << m + 1;
        std::multiset<std::string> entries;
        for (int n = 1; n <= table.stored; ++n) {
            const std::string& entry = table.entries[static_cast<std::size_t>(n)];
            entries.insert(entry.substr(0, entry.size() - std::min<std::size_t>(11, entry.size())));
        }
        EXPECT_EQ(differences(entries, expected_entries), "") << "mount " << m + 1;
        posts_kept = std::count_if(expected_entries.begin(), expected_entries.end(),
                                   [&](const std::string& entry) { return entries.count(entry) == 1; });

        std::multiset<std::string> registrations;
        for (const std::string& line : gk::platform::read_lines((volume->mount(m) / "SHARED.ALS").string())) {
            std::optional<gk::alias::Registration> registration = gk::alias::parse_registration(line);
            EXPECT_TRUE(registration) << "a torn line: " << line;
            if (registration)
                registrations.insert(registration->first + "," + registration->last + "," + registration->alias_first +
                                     "," + registration->alias_last);
        }
        EXPECT_EQ(differences(registrations, expected_registrations), "") << "mount " << m + 1;
        aliases_kept = std::count_if(expected_registrations.begin(), expected_registrations.end(),
                                     [&](const std::string& line) { return registrations.count(line) == 1; });

        // No lock is left held, and no killed writer's temporary is left.
        for (const char* file : {"SHARED.SCR", "SHARED.ALS"})
            EXPECT_NO_THROW(gk::platform::FileLock((volume->mount(m) / file).string())) << file << " is still locked";
    }
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".SHARED.") || name.starts_with(".DOOR.SYS.")) << "left behind: " << entry.path();
    }

    std::printf("[ figures  ] %ld of %zu posts and %ld of %zu aliases kept, %d kills (%d during a replacement, "
                "%d leaving its temporary), %.1f s\n",
                posts_kept, expected_entries.size(), aliases_kept, expected_registrations.size(), kills,
                kills_during_a_replacement, temporaries_left, seconds);
}

}  // namespace
