// The two blocks of shared data elements that the kit and a door program share.
// Members lie in a fixed order that both deliverables agree on; every element is
// 0 or empty at program start. Texts hold code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Drop-file field texts that have no element of their own: every value read
// from a drop file lands in a text first, and the writer needs the texts again.
struct DropFields {
    std::string SCREEN_DISPLAY_S;   // screen-display flag, Y/N
    std::string PAGE_BELL_S;        // page-bell flag, Y/N
    std::string CALLER_ALARM_S;     // caller-alarm flag, Y/N
    std::string SECURITY_S;
    std::string TIMES_ON_S;
    std::string SECS_LEFT_S;
    std::string MINS_LEFT_S;
    std::string PAGE_LENGTH_S;
    std::string USER_RECORD_S;
    std::string UPLOADS_S;
    std::string DOWNLOADS_S;
    std::string DAY_KBYTES_S;       // K downloaded today
    std::string DAY_LIMIT_K_S;      // daily K limit
    std::string ERROR_CORRECTED_S;  // error-correcting flag, Y/N
    std::string ANSI_IN_NG_S;       // ANSI-in-NG flag, Y/N
    std::string DEFAULT_COLOR_S;
    std::string TIME_CREDITS_S;
    std::string DAY_FILES_MAX_S;    // maximum daily files
    std::string DAY_FILES_S;        // files downloaded today
    std::string UP_KBYTES_S;        // total K uploaded
    std::string DOWN_KBYTES_S;      // total K downloaded
    std::string DOORS_OPENED_S;
    std::string MSGS_LEFT_S;
    std::string MSGS_READ_S;
    int16_t DAY_FILES;              // files downloaded today, kept for the writer
    int16_t READ_THROUGH;           // 1 once GET.BBS.DATA has read the drop file to the end; until then
                                    // the writer has nothing to give back and leaves the BBS's files alone
};

struct GatekitVar {
    std::string ALIAS_FILE_S;  // alias register file name: PROGB$ + "ALS"
    int16_t STATUS_PAGE;  // position in the SysOp's cycle of status-line pages
    std::string GRAPHICS_LETTER_S;  // letter shown for the caller's display: "G" ANSI colour, "A" ANSI codes without colour, "N" plain
    std::vector<std::string> DROP_LINES;  // lines of the drop file kept for the write-back (DROP_LINES[0] is line 1)
    int16_t DROP_LINE_COUNT;  // lines the drop file had when it was read
    std::string DROP_KIND_S;  // work text; after the drop-file search, the bare name of the drop file found, or "UNKNOWN" (quoted by the error trap)
    int16_t SAVED_BACK;  // BACK.COLOR set aside around status-line and clock writes
    int16_t LAST_BACK_COLOR;  // background of the last colour code produced
    int16_t CHAT_ACTIVE;  // -1 while the SysOp chats with the caller, else 0
    double CHAT_SECS;  // seconds of the chat in progress (given back to the caller)
    double CHAT_START_SECS;  // time of day, in seconds, at which the chat in progress began
    double CHAT_TOTAL_SECS;  // seconds of finished chats (given back to the caller; credited to TIME.CREDITS at the end)
    int16_t POS_COL;  // column of the last positioning, used by the centring; 0 after each output
    std::string COM_NAME_S;  // serial device of the caller's line, "COM" + port digit + ":"; "COM0:" = local
    std::string LAST_MINUTE_S;  // hours and minutes of the last per-minute update; empty forces the next update
    int16_t CURSOR_STOP;  // last scan line of the local cursor shape (7, or 13 on a monochrome adapter)
    int16_t CURSOR_ON;  // local cursor visibility used with every cursor move: 0 hidden, 1 shown (during chat)
    int16_t CURSOR_START;  // first scan line of the local cursor shape (7, or 13 on a monochrome adapter)
    std::string KIT_CFG_FILE_S;  // path of the kit configuration file: LIB.DIR$ + its fixed name
    std::string ERROR_LOG_S;  // file name of the error log in LIB.DIR$
    std::string LIB_DIR_S;  // library directory from the LIB environment variable, ending in a backslash
    int16_t UTILITY_MODE;  // door option: -1 = no command line and no status lines
    int16_t CURSOR_COL;  // local cursor column 1-80, as last read
    int16_t VIDEO_MODE;  // video mode, as last read with the cursor
    int16_t CURSOR_ROW;  // local cursor row 1-25, as last read
    double ELAPSED_SECS;  // seconds since the door started (across midnight)
    int16_t TIME_HOLD;  // -1 = the clock update does nothing (while a text file is shown)
    int16_t SAVED_FORE;  // FORE.COLOR set aside around status-line and clock writes
    int16_t LAST_FORE_COLOR;  // foreground of the last colour code produced; -1 forces a new code
    std::string RECORD_LOCKING_S;  // drop-file field passed back unchanged
    int16_t CONSOLE_BUSY;  // 1 while the status lines are drawn or the caller is being sent back to the BBS by the SysOp
    int16_t GET_PLAYER2_REQ;  // -1 while GET.PLAYER2 runs the score routine
    int16_t GET_SCORE_REQ;  // -1 while GET.SCORE runs the score routine
    std::string GRAPHICS_S;  // graphics mode from the drop file: "GR" ANSI, "NG" none, "7E" seven-bit
    int16_t HIGH_SPEED;  // -1 = the UART ran faster than 9600 bps at start
    std::string REMOTE_ECHO_CODES_S;  // colour code for keys echoed to the caller: escape "[0;1;36m" with ANSI, else empty
    std::string LOCAL_ECHO_CODES_S;  // colour code for keys echoed locally
    int16_t INPUT_MODE;  // kind of the next input (line, line without line end, single key with or without echo, poll)
    int16_t IDLE_WARNINGS;  // inactivity bells given since the caller's last key (0-3)
    double LAST_KEY_SECS;  // time of day, in seconds, of the caller's last key
    std::string KEY_S;  // last key read
    std::string TYPE_AHEAD_S;  // local keys typed while output ran; the input path takes them first
    int16_t UART_LCR;  // I/O address of the UART line-control register (base + 3)
    int16_t STATUS_MODE;  // status-line page to draw (2 = caller, the default)
    std::string SCRN_TEXT_S;  // text for the local console half of the output
    std::string STATUS_TEXT_S;  // status-line text written by OUT.NCR.2425
    int16_t LOCAL_COLOR;  // -1 = the local display takes colour codes, 0 = monochrome
    int16_t UART_DATA;  // I/O address of the UART base (data register, divisor low byte)
    int16_t UART_LSR;  // I/O address of the UART line-status register (base + 5)
    int16_t UART_MCR;  // I/O address of the UART modem-control register (base + 4)
    double FREE_MEMORY;  // free memory in bytes, measured for the SysOp's memory display
    double TIME_LIMIT;  // minutes left according to the drop file; written back at the end
    int16_t UART_IER;  // I/O address of base + 1 (divisor high byte while the latch is selected)
    int16_t WARN_LEVEL;  // highest time warning given: 1 none, 2 five minutes, 3 two minutes, 4 one minute, 5 exceeded
    std::string PENDING_MSG_S;  // time warning waiting to be shown
    int16_t UART_MSR;  // I/O address of the UART modem-status register (base + 6)
    std::string NET_FILE_S;  // node-in-use file name: PROGB$ + "NET"
    int16_t CODE_BACK;  // background of the colour from the last @X code
    int16_t CODE_BLINK;  // 1 = the last @X code asked for blinking
    int16_t SAVED_LOCAL_SCREEN;  // LOCAL.SCREEN as the BBS gave it
    int16_t CODE_FORE;  // foreground of the colour from the last @X code
    int16_t CODE_BRIGHT;  // 1 = the last @X code asked for bright
    std::string REMOTE_CODES_S;  // escape codes sent to the caller before the next text
    std::string LOCAL_CODES_S;  // escape codes written to the local console before the next text
    std::string STATUS_CODES_S;  // escape "[0;30;47m": black on white, for status lines
    std::string STATUS_BLINK_CODES_S;  // escape "[0;5;30;47m": blinking black on white
    std::string STATUS_ALERT_CODES_S;  // escape "[0;1;33;41m": bright yellow on red
    std::string DATA_BITS_S;  // data bits of the line as the drop file gives them
    std::string ENTRY_FIELD1_S;  // extra field 1 of the score-table entry last read
    std::string ENTRY_FIELD2_S;  // extra field 2 of the entry last read
    std::string ENTRY_FIELD3_S;  // extra field 3 of the entry last read
    int16_t MSG_PENDING;  // 1 = PENDING.MSG$ holds a warning not yet shown
    std::string PRINTER_S;  // printer toggle from the drop file, passed back
    int16_t PUT_PLAYER2_REQ;  // -1 while PUT.PLAYER2 runs the score routine
    int16_t PUT_SCORE_REQ;  // -1 while PUT.SCORE runs the score routine
    std::string DROP_NAME_S;  // caller's full name exactly as read from the drop file
    std::string SCORE_FILE_S;  // score file name: PROGB$ + "SCR", or + "LDR" for a challenge ladder
    int16_t SCRN_PREPARED;  // 1 while OUT.PUT or OUT.NCR hands over to the local half
    double REMAINING_SECS;  // seconds the caller has left now
    int16_t SHOW_SCORE_REQ;  // -1 while SHOW.SCORE runs the score routine
    std::string STACKED_TEXT_S;  // commands still waiting in the line read by STACKED.IN.PUT
    double START_SECS;  // time of day, in seconds, at which the door started
    int16_t SWAP_PLAYERS_REQ;  // -1 while SWAP.PLAYERS runs the score routine
    std::string SYS_FILE_S;  // PROGB$ + "SYS", a file name offered to the door
    std::string KIT_SYSOP_FIRST_S;  // kit configuration line 3: SysOp first name
    std::string KIT_SYSOP_LAST_S;  // kit configuration line 4: SysOp last name
    int16_t DROP_FILE_SIZE;  // length in bytes of the drop file
    std::string BBS_SYSOP_S;  // SysOp name as the drop file gives it
    std::string SYSOP_NEXT_S;  // "N" = the SysOp wants the line next, a space = not
    int16_t ABNORMAL_END;  // 1 = the door ends after a logged failure, a lost carrier or an expired time
    int16_t MINUTE_TICK;  // 1 = a per-minute update happened since the time check last looked
    double TODAY_JULIAN;  // Julian day number of today, set at start-up
    int16_t WINDOW_BOTTOM;  // last row of the local text window: 23 (25 while the full screen is cleared)
    DropFields DROP_FIELDS;  // further drop-file work texts
};

struct GatekitUsr {
    std::string ALIAS_FIRST_S;  // first word of the caller's alias
    std::string ALIAS_LAST_S;  // rest of the caller's alias
    std::string ALIAS_S;  // caller's alias
    int16_t NEED_POSITIONING;  // door option: 1 = the door needs ANSI cursor positioning
    int16_t NEED_COLOR;  // door option: 1 = the door needs ANSI colour
    int16_t NEED_MUSIC;  // door option: 1 = the door needs ANSI music
    std::string IN_TEXT_S;  // text typed by the caller, result of the input routines; also the work text of NAMEG and CAPS
    std::string BS_S;  // backspace, space, backspace
    std::string CALLER_BAUD_S;  // caller's connect rate text; "Local" in local mode
    std::string PORT_BAUD_S;  // rate at which the BBS opened the port
    std::string BBS_SOFTWARE_S;  // kit configuration line 1: name of the BBS program
    std::string DROP_FILE_S;  // door configuration line 1: path of the drop file
    int16_t BELL;  // 1 = ring the bell with the next output
    int16_t BACK_COLOR;  // background colour number of the next output (0-7)
    std::string BIRTH_DATE_S;  // caller's birth date
    int16_t BLINK;  // 1 = the next output blinks
    double DAY_KBYTES;  // kilobytes downloaded today
    int16_t CALLER_ALARM;  // 1 = caller alarm on
    int16_t CENTER_TEXT;  // 1 = centre the next output
    std::string CITY_S;  // caller's city
    std::string CLS_S;  // escape "[2J" (clear screen)
    int16_t COM_PORT;  // serial port 0 (local), 1 or 2
    int16_t PORT_OPEN;  // -1 once the serial channel is open
    std::string CONFERENCE_S;  // conference the caller came from
    std::string CONFERENCES_S;  // conferences the caller is registered in
    std::string DOOR_CFG_FILE_S;  // door configuration file named on the command line
    std::string CR_S;  // carriage return
    std::string CRLF_S;  // carriage return and line feed
    double DELAY_SECS;  // seconds argument passed to DELAY.TIME by the kit's pauses
    int16_t DEFAULT_COLOR;  // caller's default colour number
    int16_t LOCAL_SCREEN;  // 1 = output is shown on the local screen
    std::string CLOCK_S;  // time of day, hours and minutes, from the last CVTTIME
    int16_t REMAINING_MINS;  // whole minutes the caller has left
    int16_t CARRIER_HANDLED;  // door option (0 by default): non-zero = a lost carrier only sets CARRIER.LOST
    int16_t SCORE_TYPE;  // kind of score table; 3 = challenge ladder
    double DOWNLOADS;  // files downloaded
    int16_t ERR_RETRIES;  // retry counter of the error trap; -1 = failure reported by the door
    int16_t ERR_CONTEXT;  // what the error trap tolerates: 53 missing file, 70 lock conflicts; error number of a failure reported by the door
    int16_t ERROR_CORRECTED;  // 1 = error-correcting connection, 0 = not, -1 = other text
    std::string ESC_S;  // escape character
    std::string EVENT_TIME_S;  // time of the BBS's next event, hours and minutes
    double EVENT_SECS;  // seconds after midnight of the next event, less two minutes
    std::string EXPERT_S;  // expert mode Y/N
    int16_t SCORE_FIELDS;  // number of extra fields (0-3) shown after the score
    std::string SCORE_FIELD1_S;  // player's extra field 1
    int16_t FIELD1_DEFAULT;  // 1 = extra field 1 of an empty entry holds a default
    std::string SCORE_FIELD2_S;  // player's extra field 2
    int16_t FIELD2_DEFAULT;  // the same for field 2
    std::string SCORE_FIELD3_S;  // player's extra field 3
    int16_t FIELD3_DEFAULT;  // the same for field 3
    int16_t FORE_COLOR;  // foreground colour number of the next output (0-7)
    std::string FIRST_NAME_S;  // caller's first name
    std::string GEN_DIR_S;  // BBS directory of general files
    int16_t ANSI;  // 1 = the caller has ANSI graphics
    int16_t HANGUP_REQUEST;  // 1 = hang up when the door ends
    int16_t BRIGHT;  // 1 = bright foreground (default); 2 = one-shot mode of COLOR.CHK
    std::string FF_S;  // form feed (clears the screen of a caller without ANSI)
    std::string HOME_PHONE_S;  // caller's home phone
    int16_t CLOCK_HOUR;  // hour as last read by GETTIME; also whole hours left
    double SCORE;  // player's score
    int16_t SCORE_DECIMALS;  // 1 = scores with two decimals
    int16_t SCORE_MONEY;  // 1 = scores are money
    double CAL_AGE;  // years from a date to today
    int16_t CAL_DAY;  // day of month for the calendar routines
    std::string CAL_MONTH_S;  // English name of CAL.MONTH
    int16_t CAL_MONTH;  // month 1-12 for the calendar routines
    std::string CAL_WEEKDAY_S;  // English name of CAL.WEEKDAY
    int16_t CAL_WEEKDAY;  // day of week, 1 Sunday to 7 Saturday
    int16_t CAL_YEAR;  // four-digit year for the calendar routines
    double CAL_JULIAN;  // Julian day number for the calendar routines
    std::string LAST_NAME_S;  // caller's last name
    std::string LAST_DATE_ON_S;  // date of the caller's last call
    std::string ENTRY_DATE_S;  // date of the score-table entry last read
    std::string NEW_SCAN_DATE_S;  // date of the caller's last new-files scan
    std::string LF_S;  // line feed
    std::string OUT_TEXT_S;  // text that the next OUT.PUT or OUT.NCR writes
    int16_t LOCAL_REQUEST;  // 1 = local mode was asked for
    int16_t MUSIC_ON;  // kit configuration line 7: 1 = tunes also play on the local speaker
    int16_t LOCAL_MODE;  // 1 = no serial port: local mode
    std::string MAIN_DIR_S;  // BBS main directory
    double DAY_FILES_MAX;  // most files per day
    double DAY_LIMIT_K;  // daily download limit in kilobytes
    int16_t TIME_CREDITS;  // time credit in minutes, given back at the end
    int16_t CLOCK_MINUTE;  // minute as last read by GETTIME; also minutes left within the hour
    std::string MUSIC_S;  // text sent to the caller only, ahead of the next OUT.NCR (ANSI music)
    std::string FULL_NAME_S;  // caller's full name
    std::string USER_NAME_S;  // caller's first name, a space and last name, upper-cased
    int16_t MULTI_NODE;  // kit configuration line 5: 1 = network of nodes, shared files locked
    int16_t FORCE_LOCAL_SCREEN;  // door option: 1 = show the door locally even when the BBS display is off
    int16_t NODE_CHECK;  // 0 = guard a single-use door, 1 = no guard (door option), 2 = this node holds NET.FILE$
    int16_t ANSI_CODES;  // 1 = the caller's terminal accepts ANSI screen codes
    int16_t SCORE_UNIQUE;  // 1 = one score-table entry per player
    int16_t PAGE_LENGTH;  // caller's screen page length
    int16_t PAGE_BELL;  // 1 = page bell on
    std::string COMMAND_LINE_S;  // rest of the command line, for the door's own switches
    std::string PASSWORD_S;  // caller's password
    std::string PCB_DAT_FILE_S;  // path of PCBOARD.DAT
    std::string USERS_FILE_S;  // path of the USERS file
    std::string PLAYER2_NAME_S;  // second player's name
    std::string PLAYER2_FIELD1_S;  // second player's extra field 1
    std::string PLAYER2_FIELD2_S;  // second player's extra field 2
    std::string PLAYER2_FIELD3_S;  // second player's extra field 3
    double PLAYER2_SCORE;  // second player's score
    std::string PLAYER2_DATE_S;  // date of the second player's entry
    int16_t PLAYER2_SLOT;  // entry number of the second player
    std::string SCORE_UNITS_S;  // word after scores in leader lines
    std::string USING_FORMAT_S;  // format pattern for PRINT.USING
    std::string PROGB_S;  // door's base file name, 1-8 characters; start-up appends "."
    std::string PROG_NAME_S;  // door's display name, set by the door
    std::string PROTOCOL_S;  // caller's default transfer protocol letter
    std::string PROG_VERSION_S;  // door's version text ("v" put in front when missing)
    double USER_RECORD;  // caller's record number in the BBS user file
    int16_t INPUT_CASE;  // letter case applied to input: -1 lower, 0 as typed, 1 upper (default)
    int16_t PLAYER_SLOT;  // player's entry number in the score table (0 = none)
    std::string SCORE_LABEL_S;  // " high score" or " challenge ladder"
    int16_t CLOCK_SECOND;  // second as last read by GETTIME
    double SECS_LEFT;  // seconds the caller had left when the door started (cut to the next event)
    int16_t SECURITY;  // caller's security level
    int16_t CARRIER_LOST;  // 1 = the carrier is gone and the door handles it
    double NOW_SECS;  // time of day in seconds after midnight, as last read
    int16_t SCORE_SORT;  // 1 = score table sorted by score (default); 0 = entry order
    std::string EXPIRE_DATE_S;  // caller's subscription expiry date
    std::string USING_TYPE_S;  // kind of value that PRINT.USING formats
    std::string SYSOP_FIRST_S;  // door configuration line 3: SysOp first name
    std::string SYSOP_LAST_S;  // door configuration line 4: SysOp last name
    std::string BBS_NAME_S;  // door configuration line 2: name of the BBS
    int16_t SYSOP_CALLER;  // 1 = the caller is the SysOp named in the kit configuration
    std::string COMMENT2_S;  // user comment 2
    int16_t TAB_COL;  // column at which the next output starts, by spaces
    std::string TIME_ON_S;  // time this call began
    std::string LAST_TIME_ON_S;  // time of the caller's last call
    double TIMES_ON;  // number of calls
    double DOORS_OPENED;  // number of doors opened
    double DOWN_KBYTES;  // kilobytes downloaded in all
    double MSGS_LEFT;  // messages left
    double MSGS_READ;  // messages read
    double UP_KBYTES;  // kilobytes uploaded in all
    double UPLOADS;  // files uploaded
    int16_t AT_CODES;  // kit configuration line 6: non-zero = expand @-macros and @X colour codes
    int16_t PC_COLORS;  // door option: 1 = colours are PC attribute numbers, kept after output
    std::string COMMENT1_S;  // user comment 1
    std::string KEY_HIT_S;  // key returned by GET.INKEY and GET.KEYLOOP (empty when none)
    std::string NODE_S;  // node number text
    std::string DATA_PHONE_S;  // caller's data or business phone
    int16_t SCRN_ROW;  // row 1-23 at which the next output starts
    int16_t SCRN_COL;  // column 1-79 at which the next output starts
    int16_t INPUT_LIMIT;  // most characters the next line input takes (0 = no limit of the door's); back to 0 after each line
    int16_t ERR_LINE;  // line of the door's own where a failure it reports happened, logged as its line
};
