// The two ways a door ends. EXITG says goodbye, gives the caller's time back
// in the drop file and goes on to EXITNOMSG; EXITNOMSG logs a failure, puts
// the line right, hangs up when asked, removes the node-in-use file and ends
// the program. Neither returns.
#include "core/door_exit.h"

#include <cstdlib>
#include <string>

#include "comm/uart.h"
#include "base/error.h"
#include "core/error_log.h"
#include "core/scrambled.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "base/numtext.h"

namespace gk {
namespace {

constexpr Scrambled kKitLine("This door runs on GATKIT37, the door kit for Linux BBSes.");
constexpr Scrambled kKitThanks("Thanks to every SysOp who keeps a board running.");

ExitStage stage = ExitStage::none;
// A failure the door handed over when EXITG began.
int16_t door_failure = 0;

// The stage while one of the exits runs; put back if the exit is left by
// unwinding (a test's program end).
class Stage {
public:
    explicit Stage(ExitStage now) : saved_(stage) { stage = now; }
    ~Stage() { stage = saved_; }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

private:
    ExitStage saved_;
};

void put_line(int16_t color, const std::string& text) {
    USR.FORE_COLOR = color;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
}

void put_text(int16_t color, const std::string& text) {
    USR.FORE_COLOR = color;
    USR.OUT_TEXT_S = text;
    OUT_NCR();
}

void put_centred_line(int16_t color, const std::string& text) {
    USR.CENTER_TEXT = 1;
    put_line(color, text);
    OUT_PUT();
}

void pause_one_second() {
    double second = 1;
    DELAY_TIME(second);
}

void closing_screen() {
    OUT_PUT();  // the pending text: normally nothing, after a high-score failure its cause
    OUT_PUT();

    // A display name longer than 60 characters gets no indent.
    int indent = static_cast<int>(USR.PROG_NAME_S.size()) < 60 ? (60 - static_cast<int>(USR.PROG_NAME_S.size())) / 2 : 0;
    put_text(2, std::string(indent, ' ') + "Thank you for using ");
    put_text(7, USR.PROG_NAME_S);
    put_line(2, "!");
    OUT_PUT();

    put_centred_line(6, kKitLine.text());
    put_centred_line(7, kKitThanks.text());

    put_text(2, "Returning to ");
    put_text(6, USR.BBS_NAME_S);
    put_text(2, ".  Please wait while ");
    put_text(3, USR.BBS_SOFTWARE_S);
    put_text(2, " reloads");
    for (int16_t color : {1, 2, 3}) {
        pause_one_second();
        put_text(color, " .");
    }

    USR.BRIGHT = 0;
    put_line(7, "");
    GETCURSOR();
    RESTORECURSOR();
}

// Finished chats come back to the caller as time credit.
void give_time_back() {
    USR.TIME_CREDITS = to_integer((60.0 * USR.TIME_CREDITS + VAR.CHAT_TOTAL_SECS) / 60.0);
    VAR.TIME_LIMIT = USR.REMAINING_MINS;
    if (USR.FORCE_LOCAL_SCREEN == 1) USR.LOCAL_SCREEN = VAR.SAVED_LOCAL_SCREEN;
}

bool reported_by_door() { return USR.ERR_CONTEXT > 0 && USR.ERR_RETRIES < 0; }

void log_failure() {
    Failure failure = failure_in_hand();
    const FileRefusal& refusal = file_refusal();
    if (failure.number == 0 && refusal.number == 0 && !reported_by_door()) return;
    // The door's own trap hands over only the error number.
    const int16_t door_number = USR.ERR_CONTEXT;
    platform::close_work_file();
    if (failure.number > 0) {
        append_error_log(failure.number, failure.site, false, refusal.words);
    } else if (refusal.number > 0) {
        append_error_log(refusal.number, refusal.site, false, refusal.words);
    } else {
        append_error_log(door_number, 0, true);
    }
    VAR.ABNORMAL_END = 1;
}

void raise_dtr() { uart_out(VAR.UART_MCR, static_cast<int16_t>(uart_in(VAR.UART_MCR) | kMcrDtr)); }

bool carrier_present() { return uart_in(VAR.UART_MSR) & kMsrCarrierDetect; }

void show_carrier_lost() {
    VAR.SCRN_TEXT_S.clear();
    OUT_PUT_SCRN();
    USR.FORE_COLOR = 1;
    USR.BACK_COLOR = 0;
    VAR.SCRN_TEXT_S = "Carrier Lost...... Returning to " + USR.BBS_NAME_S;
    OUT_PUT_SCRN();
    VAR.ABNORMAL_END = 1;
    USR.HANGUP_REQUEST = 1;
}

void remove_node_file() {
    USR.ERR_CONTEXT = 53;  // already gone is as good as removed
    platform::remove_file(VAR.NET_FILE_S);
}

}  // namespace

ExitStage exit_stage() { return stage; }

void end_after_closing_screen() {
    Stage writing(ExitStage::writing);
    at_site(60415, give_time_back);
    PUT_BBS_DATA();
    if (door_failure > 0) {
        USR.ERR_CONTEXT = door_failure;
        USR.ERR_RETRIES = -1;
    }
    EXITNOMSG();
    std::abort();  // EXITNOMSG does not return
}

}  // namespace gk

using namespace gk;

extern "C" void EXITG() {
    Stage closing(ExitStage::closing);
    // Every line of the closing screen sets ERR.RETRIES back to 0: a failure
    // the door handed over is kept for the log.
    door_failure = reported_by_door() ? USR.ERR_CONTEXT : 0;
    platform::close_work_file();
    at_site(60410, closing_screen);
    end_after_closing_screen();
}

extern "C" void EXITNOMSG() {
    Stage final(ExitStage::final);
    at_site(60416, log_failure);
    // The caller gets the last of the output before the line is put right.
    at_site(60420, [] { platform::send_gathered(); });
    if (port_in_use()) {
        at_site(60420, raise_dtr);
        bool carrier = true;
        at_site(60420, [&] { carrier = carrier_present(); });
        if (!carrier) show_carrier_lost();
    }
    if (USR.HANGUP_REQUEST == 1) DISCONNECT();
    if (USR.NODE_CHECK == 2) {
        at_site(60420, remove_node_file);
        USR.ERR_CONTEXT = 0;
    }
    platform::end_program(VAR.ABNORMAL_END == 1 ? 1 : 0);
}
