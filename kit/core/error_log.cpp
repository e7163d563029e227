/*
 * Turns a failure's number and site into one dated line and appends it to the log in the library
 * directory. The directory is settled first, so without one nothing is formatted or written. Both
 * the exit's logging step and the error trap come through here.
 */
#include "core/error_log.h"

#include <cstdio>

#include "base/error.h"
#include "core/scrambled.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "base/numtext.h"

namespace gk {
namespace {

constexpr Scrambled kLogName("GKERROR.LOG");
constexpr int32_t kFirstKitSite = 60000;

std::string door_base_name() {
    // PROGB$ keeps its trailing dot so that "CFG" can be added directly; "DOOR." gives "DOOR"
    // here.
    std::string base = USR.PROGB_S;
    if (!base.empty() && base.back() == '.') base.pop_back();
    return base;
}

std::string today() {
    platform::LocalTime now = platform::local_time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
    return text;
}

// LIB as the environment spells it, ending in a backslash; empty without it.
std::string library_from_environment() {
    for (const std::string& entry : platform::environment_entries()) {
        // Only this copy is upper-cased, so "Lib=" matches while the directory keeps its own
        // spelling.
        std::string name = entry.substr(0, 4);
        UCONV(name);
        if (name != "LIB=") continue;
        std::string dir = entry.substr(4);
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        return dir;
    }
    return "";
}

}  // namespace

const std::string& error_log_name() {
    static const std::string name = kLogName.text();
    VAR.ERROR_LOG_S = name;
    return name;
}

std::string error_log_line(int16_t number, int32_t site, bool reported_by_door) {
    // Site 60170 gives GATKIT37; a door's own report comes with site 0 and gives the door's base
    // name.
    std::string origin = site >= kFirstKitSite && !reported_by_door ? "GATKIT37" : door_base_name();
    CVTTIME();
    return USR.PROG_NAME_S + " " + origin + " Error" + number_text(number) + " at Line" + number_text(site) +
           " on Node #" + USR.NODE_S + " on " + today() + " at " + USR.CLOCK_S + ".";
}

void append_error_log(int16_t number, int32_t site, bool reported_by_door, const std::string& words) {
    const std::string dir = VAR.LIB_DIR_S.empty() ? library_from_environment() : VAR.LIB_DIR_S;
    if (dir.empty()) return;
    std::string line = error_log_line(number, site, reported_by_door);
    if (!words.empty()) line += " " + words;
    // The error trap itself calls this during the final stage, so a KitError must not escape.
    try {
        platform::append_line(dir + error_log_name(), line);
    } catch (const KitError&) {
    }
}

}  // namespace gk
