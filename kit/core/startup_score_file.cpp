// Start-up steps 28 and 29: a door that keeps a score table cannot start
// without its score file. When the file is missing the caller is told so and
// an empty table is made, in the layout the score routines read, so that the
// next run starts with it.
#include <cstdio>

#include "base/error.h"
#include "core/startup.h"
#include "base/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "base/numtext.h"

namespace gk::startup {
namespace {

std::string date_text(int month, int day, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

int month_length(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

std::string empty_entry(const std::string& today) {
    std::string entry = "0,No Name";
    for (int16_t with_default : {USR.FIELD1_DEFAULT, USR.FIELD2_DEFAULT, USR.FIELD3_DEFAULT})
        entry += with_default == 1 ? ", 2" : ",";
    return entry + "," + today;
}

// Header, bulletin names, last leader, title, headings, no entries, closing
// line. The table is monthly, keeps ten places and one entry per player; its
// current period ends with this month.
std::vector<std::string> empty_score_table() {
    platform::LocalTime now = platform::local_time();
    int last_month = now.month == 1 ? 12 : now.month - 1;
    int last_year = now.month == 1 ? now.year - 1 : now.year;
    std::string today = date_text(now.month, now.day, now.year);
    std::string header = number_text(10) + "," + number_text(10) + "," + number_text(0) + "," + number_text(0) + "," +
                         number_text(1) + "," + number_text(USR.SCORE_SORT) + "," + number_text(USR.SCORE_FIELDS) +
                         "," + number_text(USR.AT_CODES) + "," + number_text(0) + "," +
                         date_text(now.month, month_length(now.month, now.year), now.year) + "," +
                         date_text(last_month, month_length(last_month, last_year), last_year) + "," +
                         date_text(last_month, 1, last_year);
    return {header,
            "",
            "",
            empty_entry(today),
            "[" + USR.PROG_NAME_S + "]" + USR.SCORE_LABEL_S + " list",
            std::string(18, ' ') + "Name" + std::string(32, ' ') + "Score",
            std::string(18, ' ') + std::string(44, '-'),
            "Scores of " + USR.PROG_NAME_S + " " + USR.PROG_VERSION_S};
}

void write_centred(const std::string& text) {
    USR.FORE_COLOR = 7;
    USR.CENTER_TEXT = 1;
    USR.OUT_TEXT_S = text;
    OUT_PUT();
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
    write_centred("Before you can use " + USR.PROG_NAME_S);
    write_centred("you must setup the " + VAR.SCORE_FILE_S + " file");
    write_centred("(ie. DU37Dore " + VAR.SCORE_FILE_S + " /CREATE).");
    double pause = 4;
    DELAY_TIME(pause);
    create_empty_score_file();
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
