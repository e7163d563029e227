// Start-up steps 28 and 29: a door that keeps a score table cannot start
// without its score file. When the file is missing the caller is told so (and
// the BBS, on standard error without a local terminal, and the error log), and
// an empty monthly table of ten places is made, so that the next run starts
// with it.
#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "score/new_table.h"

namespace gk::startup {
namespace {

std::vector<std::string> empty_score_table() {
    score::NewTable table;
    table.title = "[" + USR.PROG_NAME_S + "]" + USR.SCORE_LABEL_S + " list";
    table.closing = "Scores of " + USR.PROG_NAME_S + " " + USR.PROG_VERSION_S;
    return score::new_score_file(table);
}

void write_centred(const std::string& text) {
    USR.FORE_COLOR = 7;
    USR.CENTER_TEXT = 1;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
    platform::copy_to_standard_error(text);
}

void create_empty_score_file() {
    if (USR.MULTI_NODE != 1) {
        platform::replace_lines(VAR.SCORE_FILE_S, empty_score_table());
        return;
    }
    USR.ERR_CONTEXT = 70;
    USR.ERR_RETRIES = 0;
    at_site(60086, [] {
        platform::FileLock lock(VAR.SCORE_FILE_S);
        platform::replace_lines(VAR.SCORE_FILE_S, empty_score_table());
    });
    USR.ERR_CONTEXT = 0;
}

void refuse_without_score_file() {
    CLR_SCRN();
    int16_t lines = 10;
    OUT_PUTS(lines);
    const std::string setup = "you must setup the " + VAR.SCORE_FILE_S + " file";
    write_centred("Before you can use " + USR.PROG_NAME_S);
    write_centred(setup);
    write_centred("(ie. DU37Dore " + VAR.SCORE_FILE_S + " /CREATE).");
    double pause = 4;
    DELAY_TIME(pause);
    create_empty_score_file();
    note_file_refusal({53, 60086, setup});
    EXITNOMSG();
}

}  // namespace

void check_score_file() {
    if (USR.SCORE_TYPE == 0) return;
    int16_t kept = USR.SCORE_TYPE;
    if (platform::file_matches(VAR.SCORE_FILE_S) && USR.SCORE_TYPE > 3) {
        USR.SCORE_TYPE = 3;
        VAR.SCORE_FILE_S = USR.PROGB_S + "LDR";
    }
    if (!platform::file_matches(VAR.SCORE_FILE_S)) refuse_without_score_file();
    USR.SCORE_TYPE = kept;
}

}  // namespace gk::startup
