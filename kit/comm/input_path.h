// The input path's own pieces, shared by its files: writing a key to either
// screen, the line-wrap and chat rules, and the filter that keeps the
// caller's terminal sequences out of the text.
#pragma once

#include <string>
#include <string_view>

namespace gk::input {

// True when a caller is on the line and the carrier is there (checked).
bool caller_connected();

// Bytes straight to the local console, and to the caller when connected.
void write_local(std::string_view bytes);
void write_caller(std::string_view bytes, int site);

// Restarts the inactivity clock.
void note_activity();

// Appends to IN.TEXT$ within the text limit of 32767 bytes; false when the
// text is full.
bool room_for(std::string_view key);
void append_key(std::string_view key);

// The key in KEY$ as CHECK.KEY handles it, from the local keyboard or the
// caller.
void handle_key();

// The chat echo of the key in KEY$; false when it took the key whole (a
// carriage return, or a blank that started a new line).
bool chat_echo();
void start_chat_line();

// A byte from the caller that belongs to a terminal sequence (the escape
// character starts one; "[" or "O" and what follows up to the final byte
// continue it) is not a key. The escape character itself is an ignored
// control character; `now` is the time of day in seconds. Nor is the NUL
// of a telnet client's CR NUL, on whatever line it comes.
class SequenceFilter {
public:
    // True when the byte is part of a sequence and is not a key.
    bool swallow(unsigned char byte, double now);

private:
    enum class State { text, escape, csi, ss3 };
    State state_ = State::text;
    double started_ = 0;
    bool after_cr_ = false;
};

SequenceFilter& caller_sequences();

// Set when a poll took a key from either source.
bool& key_taken();

// Passes of GET.INKEY and GET.KEYLOOP in a row that found nothing to take or
// send: from the second on, a pass sleeps a little first.
int& empty_polls();

}  // namespace gk::input
