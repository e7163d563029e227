/* EXAMPLE: the example door written in C. It greets the caller on a title
   screen, shows what the BBS told it about the caller, reads words at a
   prompt and says them back, and returns the caller to the BBS. */
#include <gatkit37/gatkit37_c.h>

#include <stdio.h>
#include <string.h>

/* A text element as a string ending in a zero byte; empty when it does not fit. */
static const char* text(int element, char* buffer, size_t size) {
    size_t length = 0;
    if (GKC_GET_TEXT(element, buffer, size - 1, &length) != GKC_OK) length = 0;
    buffer[length] = '\0';
    return buffer;
}

/* One line in a colour (0-7), optionally centred. */
static void show(const char* line, int colour, int centred) {
    GKC_SET_NUMBER(GK_USR_FORE_COLOR, colour);
    GKC_SET_NUMBER(GK_USR_CENTER_TEXT, centred);
    GKC_SET_STRING(GK_USR_OUT_TEXT_S, line);
    OUT_PUT();
}

static void blank_lines(int16_t count) { OUT_PUTS(&count); }

static void title_screen(void) {
    char line[256], a[100], b[100];
    /* A rule of the double line of code page 437 (byte CD hexadecimal). */
    char rule[31];
    memset(rule, 0xCD, 30);
    rule[30] = '\0';
    CLR_SCRN();
    blank_lines(6);
    snprintf(line, sizeof line, "%s %s", text(GK_USR_PROG_NAME_S, a, sizeof a), text(GK_USR_PROG_VERSION_S, b, sizeof b));
    show(line, 6, 1);
    show(rule, 6, 1);
    snprintf(line, sizeof line, "A door for %s", text(GK_USR_BBS_NAME_S, a, sizeof a));
    show(line, 2, 1);
    snprintf(line, sizeof line, "run by %s %s", text(GK_USR_SYSOP_FIRST_S, a, sizeof a),
             text(GK_USR_SYSOP_LAST_S, b, sizeof b));
    show(line, 2, 1);
    blank_lines(6);
    ENTER();
}

static void time_left(void) {
    char line[80];
    double minutes = 0;
    GKC_GET_NUMBER(GK_USR_REMAINING_MINS, &minutes);
    snprintf(line, sizeof line, "You have %.0f minutes left.", minutes);
    show(line, 7, 0);
}

static void caller_screen(void) {
    char line[256], a[100], b[100];
    CLR_SCRN();
    snprintf(line, sizeof line, "Hello, %s!", text(GK_USR_FIRST_NAME_S, a, sizeof a));
    show(line, 3, 0);
    blank_lines(1);
    snprintf(line, sizeof line, "You are on node %s at %s.", text(GK_USR_NODE_S, a, sizeof a),
             text(GK_USR_CALLER_BAUD_S, b, sizeof b));
    show(line, 7, 0);
    time_left();
    blank_lines(1);
}

/* Reads words until the caller types Q; T shows the time left. */
static void word_prompt(void) {
    char typed[200], line[256];
    for (;;) {
        GKC_SET_NUMBER(GK_USR_FORE_COLOR, 2);
        GKC_SET_STRING(GK_USR_OUT_TEXT_S, "Type a word (T for your time, Q to quit): ");
        IN_PUT();
        text(GK_USR_IN_TEXT_S, typed, sizeof typed);
        if (strcmp(typed, "Q") == 0) return;
        if (strcmp(typed, "T") == 0) {
            time_left();
            continue;
        }
        snprintf(line, sizeof line, "You typed: %s", typed);
        show(line, 7, 0);
    }
}

int main(void) {
    gatkit37_bind_kit(NULL);
    GKC_SET_STRING(GK_USR_PROG_NAME_S, "Example Door");
    GKC_SET_STRING(GK_USR_PROG_VERSION_S, "1.0");
    GKC_SET_STRING(GK_USR_PROGB_S, "EXAMPLE");
    INITIALIZE();
    title_screen();
    caller_screen();
    word_prompt();
    EXITG();
    return 0;
}
