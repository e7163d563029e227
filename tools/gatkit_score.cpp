// gatkit-score: creates a door's empty score table, or prints a table's
// entries.
//
//   gatkit-score create FILE [options]   FILE ends in .SCR (high scores) or
//                                        .LDR (challenge ladder)
//     --door NAME         the door's name in the title and closing line
//     --qualify N         entries held before a new name must beat the last (10)
//     --show N            entries shown in lists and bulletins (10)
//     --fixed-show        the shown count stays as given (else it grows past 9)
//     --several           every score that qualifies is an entry of its own
//                         (else a player has one entry); high scores only
//     --period DAYS       a new period every DAYS days (else every month)
//     --bulletin FILE     bulletin written with every change
//     --ansi-bulletin FILE  its copy with ANSI colours
//   gatkit-score list FILE
//
// An existing file is never replaced.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/error.h"
#include "base/state.h"
#include "core/startup.h"
#include "platform/files.h"
#include "score/new_table.h"
#include "score/score_table.h"

namespace {

constexpr const char* kUsage =
    "usage: gatkit-score create FILE.SCR|FILE.LDR [--door NAME] [--qualify N] [--show N] [--fixed-show]\n"
    "                           [--several] [--period DAYS] [--bulletin FILE] [--ansi-bulletin FILE]\n"
    "       gatkit-score list FILE\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "gatkit-score: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void usage() {
    std::fputs(kUsage, stderr);
    std::exit(2);
}

std::string upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

int16_t count_option(const std::string& option, const std::string& value, int low) {
    char* end = nullptr;
    long number = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || number < low || number > 32767)
        fail(option + " takes a whole number from " + std::to_string(low) + " to 32767, not \"" + value + "\"");
    return static_cast<int16_t>(number);
}

// A name goes into a comma-separated file line by line: it may hold neither.
std::string file_text(const std::string& option, const std::string& value) {
    if (value.find_first_of(",\r\n") != std::string::npos) fail(option + " may not hold a comma or a line end");
    return value;
}

int create(const std::string& file, const std::vector<std::string>& options) {
    std::string kind = file.size() > 4 ? upper(file.substr(file.size() - 4)) : "";
    if (kind != ".SCR" && kind != ".LDR") fail(file + ": a score file's name ends in .SCR or .LDR");
    bool ladder = kind == ".LDR";
    std::size_t slash = file.find_last_of("/\\");
    std::string door = file.substr(slash == std::string::npos ? 0 : slash + 1);
    door = door.substr(0, door.size() - 4);

    gk::score::NewTable table;
    for (std::size_t at = 0; at < options.size(); ++at) {
        const std::string& option = options[at];
        if (option == "--fixed-show") {
            table.fixed_shown = true;
            continue;
        }
        if (option == "--several") {
            // A ladder's players move by their places, one place a player.
            if (ladder) fail("--several: a challenge ladder holds one entry a player");
            table.one_per_player = false;
            continue;
        }
        if (at + 1 >= options.size()) usage();
        const std::string& value = options[++at];
        if (option == "--door") door = file_text(option, value);
        else if (option == "--qualify") table.qualifying_size = count_option(option, value, 0);
        else if (option == "--show") table.shown = count_option(option, value, 0);
        else if (option == "--period") table.period_days = count_option(option, value, 0);
        else if (option == "--bulletin") table.bulletin = file_text(option, value);
        else if (option == "--ansi-bulletin") table.ansi_bulletin = file_text(option, value);
        else usage();
    }
    std::string label = ladder ? " challenge ladder" : " high score";
    table.title = "[" + door + "]" + label + " list";
    table.closing = "Scores of " + door;

    if (gk::platform::file_matches(file)) fail(file + " exists already; it is left as it is");
    gk::USR.SCORE_SORT = ladder ? 0 : 1;
    gk::startup::set_today();
    gk::platform::replace_lines(file, gk::score::new_score_file(table));
    std::printf("%s: an empty%s table of %d places\n", file.c_str(), label.c_str(), table.shown);
    return 0;
}

int list(const std::string& file) {
    gk::score::ScoreTable table = gk::score::parse_score_table(gk::platform::read_lines(file));
    std::printf("%s: %d entries stored, %d shown, a new name must beat the last from %d entries on\n", file.c_str(),
                table.stored, table.shown, table.qualifying_size);
    std::puts(table.unique == 1 ? "one entry a player" : "a player may hold several entries");
    if (table.period_days == 0)
        std::printf("monthly, this month ends %s\n", table.period_end.c_str());
    else
        std::printf("every %d days, this period ends %s\n", table.period_days, table.period_end.c_str());
    for (int n = 1; n <= table.stored; ++n) {
        const std::string& entry = table.entries[static_cast<std::size_t>(n)];
        std::printf("%5d  %-25s %12s  %-11s %-11s %-11s %s\n", n,
                    gk::utf8_from_cp437(gk::score::entry_field(entry, 2)).c_str(), gk::score::entry_field(entry, 1).c_str(),
                    gk::utf8_from_cp437(gk::score::entry_field(entry, 3)).c_str(),
                    gk::utf8_from_cp437(gk::score::entry_field(entry, 4)).c_str(),
                    gk::utf8_from_cp437(gk::score::entry_field(entry, 5)).c_str(),
                    gk::score::entry_field(entry, 6).c_str());
    }
    return 0;
}

std::string failure_text(int16_t number, const std::string& file) {
    switch (number) {
        case 53: return file + ": no such file";
        case 62: return file + ": not a readable score table (short, or a header or entry without its fields)";
        case 61: return file + ": the disk is full";
        default: return file + ": cannot be read or written (error " + std::to_string(number) + ")";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) usage();
    try {
        if (args[0] == "create") return create(args[1], {args.begin() + 2, args.end()});
        if (args[0] == "list" && args.size() == 2) return list(args[1]);
    } catch (const gk::KitError& failure) {
        fail(failure_text(failure.number, args[1]));
    }
    usage();
}
