// The error trap. Every failure inside a kit routine comes here with its error
// number and the site number of the failing step. Lock conflicts and device
// errors are retried after short pauses, a missing file is passed over when
// the routine asked for that; anything else is reported to the SysOp (and the
// caller, once the port is open) and ends the door, whose exit logs it.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "comm/caller_output.h"
#include "core/door_exit.h"
#include "core/startup.h"
#include "platform/console.h"
#include "base/error.h"
#include "core/error_log.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/wait.h"
#include "base/numtext.h"

namespace gk {
namespace {

// A step may fail this many times in a row (since the last line of output)
// before the failure is reported.
constexpr int16_t kRetryLimit = 75;

Failure in_hand;

// The failure in hand while the door's exit runs; put back if the exit is
// left by unwinding (a test's program end).
class FailureInHand {
public:
    explicit FailureInHand(Failure failure) : saved_(in_hand) { in_hand = failure; }
    ~FailureInHand() { in_hand = saved_; }
    FailureInHand(const FailureInHand&) = delete;
    FailureInHand& operator=(const FailureInHand&) = delete;

private:
    Failure saved_;
};

std::optional<std::string> error_text(int16_t number) {
    switch (number) {
        // Failures of the program's own logic.
        case 1: return "Loop end without its start";
        case 2: return "Malformed statement";
        case 3: return "Return without a call";
        case 4: return "Out of data items";
        case 8: return "Undefined step";
        case 10: return "Duplicate definition";
        case 12: return "Not allowed here";
        case 16: return "Expression too complex";
        case 17: return "Cannot continue";
        case 18: return "Undefined function";
        case 19: return "No way back from an error";
        case 22: return "Missing operand";
        case 26: return "Loop start without its end";
        case 29: return "Condition loop without its end";
        case 30: return "Condition loop end without its start";
        case 39: return "No case matched";
        case 40: return "Variable required";
        case 50: return "Record fields overflow";
        case 51: return "Internal error";
        case 56: return "Record fields in use";
        case 66: return "Unexpected internal state";
        case 73: return "Feature unavailable";
        // File, device, memory and arithmetic failures.
        case 5: return "Illegal function call";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 9: return "Subscript out of range";
        case 11: return "Division by zero";
        case 13: return "Type mismatch";
        case 14: return "Out of string space";
        case 15: return "String too long";
        case 20: return "Device timeout";
        case 24: return "Device fault";
        case 27: return "Out of paper";
        case 52: return "Bad file number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 58: return "File already exists";
        case 59: return "Bad record length";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 63: return "Bad record number";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 69: return "Communications buffer overflow";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 72: return "Disk media error";
        case 74: return "Rename across disks";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        // The kit's own.
        case 101: return "GK101: Error reading " + USR.DROP_FILE_S + " BBS filename";
        case 102: return "GK102: Error writing " + USR.DROP_FILE_S + " BBS filename";
        default: return std::nullopt;
    }
}

// Where the writer puts the caller's USERS record back.
constexpr int32_t kUsersWriteBack = 60114;

bool in_startup(int32_t site) { return site >= 60040 && site <= 60090; }
bool in_drop_file_routines(int32_t site) { return site >= 60101 && site <= 60117; }
bool in_high_score(int32_t site) { return site >= 61000 && site <= 61500; }

// The sites that write to the caller or echo a key, and those that send what
// was gathered (the pauses, the exit's last steps): a device error there is
// usually a line that stalls for a moment.
bool is_output_site(int32_t site) {
    for (int32_t output : {60170, 60200, 60230, 60246, 60260, 60340, 60350, 60470, 60498, 60499, 60420})
        if (site == output) return true;
    return false;
}

void check_hangup_signal() {
    if (USR.CARRIER_LOST == 0 && platform::hangup_signalled()) CHECK_CARRIER();
}

// Counts one more failure in a row; true (after the pause) while the step
// may be tried again. A hang-up or terminate signal before or during the
// pause ends the door through the carrier-loss path at once.
bool another_try(double seconds, void (*pause)(double) = platform::pause_seconds) {
    ++USR.ERR_RETRIES;
    if (USR.ERR_RETRIES >= kRetryLimit) return false;
    check_hangup_signal();
    pause(seconds);
    check_hangup_signal();
    return true;
}

std::string startup_cause(int32_t site) {
    switch (site) {
        case 60041: return "GK2: Error in " + USR.PROGB_S + "CFG file.";
        case 60043: return "GK3: Error in " + VAR.DROP_KIND_S + " file.";
        case 60045: return "GK4: Error in PCBOARD.DAT file.";
        case 60046: return "GK5: Error in " + VAR.KIT_CFG_FILE_S + " file.";
        case 60047: return "GK6: Error in COM port opening sequences.";
        case 60080: return "GK7: Error in USERS file.";
        case 60084: return "GK8: Error in " + VAR.NET_FILE_S + " file.";
        default: return "GK14: Unknown error.";
    }
}

std::vector<std::string> cause_lines(int32_t site) {
    if (in_startup(site)) return {"GK1: Error in INITIALIZE subroutine.", startup_cause(site)};
    if (site == kUsersWriteBack) return {"GK7: Error in USERS file."};
    if (in_drop_file_routines(site)) return {"GK3: Error in " + VAR.DROP_KIND_S + " file."};
    switch (site) {
        case 60144: return {"GK9: Error in @X## color subroutine."};
        case 60145: return {"GK10: Error in @@ macro subroutine."};
        case 60170:
            return {"GK11: Error in OUT.PUT subroutine.", "GK11: Make sure " + USR.PROGB_S + "CFG has the correct paths",
                    "GK11: to your " + USR.BBS_SOFTWARE_S + " system files (ie. " + VAR.DROP_KIND_S + ")!"};
        default: return {"GK14: Unknown error."};
    }
}

// One report line from OUT.TEXT$: to both screens once the port is open,
// else straight to the local screen; and to standard error when no terminal
// shows the local screen.
void write_report_line() {
    platform::copy_to_standard_error(USR.OUT_TEXT_S);
    if (USR.PORT_OPEN == -1) {
        OUT_PUT();
        return;
    }
    platform::local_screen().write(USR.OUT_TEXT_S += "\r\n");
    USR.OUT_TEXT_S.clear();
}

void write_report_line(const std::string& text) {
    USR.OUT_TEXT_S = text;
    write_report_line();
}

std::string notify_sysop_line() { return "Please notify SysOp: Program failure in " + USR.PROG_NAME_S + "."; }

void write_report(int16_t number, int32_t site) {
    write_report_line();
    write_report_line(notify_sysop_line());
    write_report_line("Error" + number_text(number) + " in line" + number_text(site) + ".");
    write_report_line("");
    write_report_line("Type " + error_log_name() + " to see all logged errors.");
    write_report_line("Possible cause(s) ....");
    // The high-score cause waits in OUT.TEXT$: the closing screen shows it first.
    if (in_high_score(site)) {
        USR.OUT_TEXT_S = "GK12: Error in HIGH SCORE subroutine.";
        return;
    }
    for (const std::string& line : cause_lines(site)) write_report_line(line);
}

// A failure while the door starts: the error log names what the step was
// reading (the last cause line), unless the step said so itself.
void name_startup_failure(int16_t number, int32_t site) {
    if (!startup::starting_up() || in_high_score(site) || file_refusal().number != 0) return;
    note_file_refusal({number, site, cause_lines(site).back()});
}

// The report of a start-up failure stays on the local screen; a caller
// already on the line is not left in silence. The line is a courtesy: one
// that fails here is not reported again.
void tell_waiting_caller() {
    try {
        send_to_caller("\r\n" + notify_sysop_line() + "\r\n");
    } catch (const KitError&) {
    }
}

bool ends_without_closing_screen(int16_t number, int32_t site) {
    bool broken_line_or_logic = (number >= 1 && number <= 25) || number == 57 || number == 68 || number == 69;
    return broken_line_or_logic || in_startup(site) || site == 60170 || in_drop_file_routines(site);
}

TrapResult end_door(int16_t number, int32_t site) {
    // A failure in the exit's last steps is logged, and the exit goes on after
    // the step, so that the door still ends.
    if (exit_stage() == ExitStage::final) {
        append_error_log(number, site, false);
        VAR.ABNORMAL_END = 1;
        return TrapResult::resume;
    }
    // A failure during the closing screen skips the rest of it; one while the
    // drop file is written back, or in the carrier-loss exit (which writes it
    // back), goes straight to the last steps.
    if (exit_stage() == ExitStage::closing) end_after_closing_screen();
    bool losing_carrier = USR.CARRIER_LOST == 1 && USR.CARRIER_HANDLED == 0;
    if (exit_stage() == ExitStage::writing || losing_carrier || ends_without_closing_screen(number, site))
        EXITNOMSG();
    else
        EXITG();
    std::abort();  // neither returns
}

}  // namespace

Failure failure_in_hand() { return in_hand; }

TrapResult error_trap(int16_t number, int32_t site) {
    if (number == 53 && USR.ERR_CONTEXT == 53) {
        USR.OUT_TEXT_S.clear();
        USR.ERR_CONTEXT = 1;
        return TrapResult::resume;
    }
    if (number == 24 && another_try(0.1)) return TrapResult::retry;
    if (number == 57 && is_output_site(site) && another_try(0.3)) return TrapResult::retry;
    bool lock_conflict = (number == 63 || number == 70) && USR.ERR_CONTEXT == 70;
    // The pause between lock retries waits for the lock itself.
    if (lock_conflict && another_try(0.1, platform::pause_for_lock)) return TrapResult::retry;

    if (std::optional<std::string> text = error_text(number))
        USR.OUT_TEXT_S = *text + (lock_conflict ? "- File lock error" : "");
    // During start-up the port is not usable yet, and at 60170 the remote
    // write itself is what failed.
    const bool caller_waits = USR.PORT_OPEN == -1 && site > 60040 && site < 60090;
    if ((site > 60040 && site < 60090) || site == 60170) USR.PORT_OPEN = 0;
    // From here the failure is being handled: an exit reached in any way
    // (a carrier lost while the report is written, say) logs it.
    FailureInHand failure({number, site});
    platform::release_file_locks();
    name_startup_failure(number, site);
    write_report(number, site);
    if (caller_waits) tell_waiting_caller();
    return end_door(number, site);
}

}  // namespace gk
