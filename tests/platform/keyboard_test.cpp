/*
 * Feeds KeyDecoder the bytes terminals send for keys, whole or split, and checks the DOS keys that
 * come out. Bytes go in through feed(), next_key() is called until it returns an empty string, and
 * expire() plays the short pause that settles an unfinished sequence. A table drives one
 * parameterised test; two more compare four terminals with one key table and follow pending() and
 * key_ready() through a split key.
 */
#include "platform/keyboard.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using gk::platform::KeyDecoder;

// An extended DOS key is two characters, a zero and then the scan code: ext(72), Up, is NUL
// followed by 'H'. With parentheses instead of braces the zero would be taken as a length and the
// string would be empty.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kEsc(1, '\x1b');

struct KeyCase {
    const char* what;
    std::vector<std::string> pieces;  // arriving one after the other
    std::vector<std::string> keys;    // DOS keys, in order
    // While this is false expire() is not called, so a case can show that a lone Esc gives no key
    // until the pause has passed.
    bool pause_at_end = false;        // the short pause passes after the last piece
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

// Uses ext() and kEsc during start-up, so both must be defined above it. A literal is split where
// a hex digit follows a hex escape: "\x1b" "A" is Esc and A, but joined, the A would become part
// of the escape.
const KeyCase kCases[] = {
    {"ordinary characters", {"aZ9 \r"}, {"a", "Z", "9", " ", "\r"}},
    {"control characters", {"\x03\x08\t"}, {"\x03", "\b", "\t"}},
    {"Backspace key's DEL is character 8", {"\x7f"}, {"\b"}},
    {"Ctrl-@ is character 0 and 3", {std::string(1, '\0')}, {ext(3)}},
    {"UTF-8 letter as its CP437 byte", {"\xc3\xa9\xe2\x96\x91"}, {"\x82", "\xb0"}},
    {"UTF-8 letter split", {"\xc3", "\xa9"}, {"\x82"}},
    {"stray UTF-8 bytes dropped", {"\x80" "a\xc3" "b"}, {"a", "b"}},
    {"xterm F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {ext(59), ext(60), ext(61), ext(62)}},
    {"xterm F5-F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
     {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"older xterm and rxvt F1-F4", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {ext(59), ext(60), ext(61), ext(62)}},
    {"Linux console F1-F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"Linux console F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, {ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"arrows", {"\x1b[A\x1b[B\x1b[D\x1b[C"}, {ext(72), ext(80), ext(75), ext(77)}},
    {"arrows in application mode", {"\x1bOA\x1bOB\x1bOD\x1bOC"}, {ext(72), ext(80), ext(75), ext(77)}},
    {"Home and End, three forms", {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
     {ext(71), ext(79), ext(71), ext(79), ext(71), ext(79), ext(71), ext(79)}},
    {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {ext(82), ext(83), ext(73), ext(81)}},
    {"Alt-H, Alt-X, Alt-N", {"\x1bh\x1bx\x1bn"}, {ext(35), ext(45), ext(49)}},
    {"Alt with capitals and the ends of the alphabet", {"\x1b" "A\x1bZ\x1bq\x1bm"}, {ext(30), ext(44), ext(16), ext(50)}},
    {"lone Esc after the pause", {"\x1b"}, {kEsc}, true},
    {"nothing before the pause", {"\x1b"}, {}},
    {"Esc Esc", {"\x1b\x1b"}, {kEsc, kEsc}, true},
    {"Esc then a digit", {"\x1b" "1"}, {kEsc, "1"}},
    {"Esc then [ alone after the pause", {"\x1b["}, {kEsc, "["}, true},
    {"Esc then O alone after the pause is Alt-O", {"\x1bO"}, {ext(24)}, true},
    {"an unfinished sequence after the pause is dropped", {"\x1b[1", }, {}, true},
    {"keys before an unfinished one come first", {"ab\x1b"}, {"a", "b", kEsc}, true},
    {"F1 split byte by byte", {"\x1b", "O", "P"}, {ext(59)}},
    {"F10 split", {"\x1b[2", "1", "~x"}, {ext(68), "x"}},
    {"Linux F3 split", {"\x1b[", "[", "C"}, {ext(61)}},
    {"unknown sequences dropped whole", {"\x1b[99~a\x1b[1;5A\x1b[?1;2cb\x1bOZc\x1b[[Zd"}, {"a", "b", "c", "d"}},
    {"a broken sequence is dropped, its breaker kept", {"\x1b[1\r"}, {"\r"}},
    {"a long sequence is dropped whole", {"\x1b[" + std::string(40, '1') + "~z"}, {"z"}},
    {"an endless one is dropped at the pause", {"\x1b[" + std::string(40, '1')}, {}, true},
};

class KeyDecoding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, TerminalSequenceInDosKeysOut) {
    const KeyCase& c = GetParam();
    KeyDecoder decoder;
    std::vector<std::string> keys;
    auto take_keys = [&] {
        // Empty means no key is ready; character 0 cannot end the loop early, as it arrives as
        // ext(3).
        for (std::string key = decoder.next_key(); !key.empty(); key = decoder.next_key()) keys.push_back(key);
    };
    for (const std::string& piece : c.pieces) {
        // The decoder must carry unfinished bytes from one piece to the next: of Esc [ 2, then 1,
        // then ~x, the first two give no key and the third gives ext(68) and x.
        decoder.feed(piece);
        take_keys();
    }
    if (c.pause_at_end) {
        // A single call has to settle all that is left: two Escs become two keys, and Esc [
        // becomes Esc and then [.
        decoder.expire();
        take_keys();
    }
    EXPECT_EQ(keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoding, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Every key of the SysOp's table, as each terminal a SysOp sits at sends it:
// Alt-H, Alt-X, Alt-N, F1 to F10, Up, Down.
TEST(SysOpKeys, EveryTerminalGivesTheWholeTable) {
    // Keys are compared in order, so each terminal's string must send its 15 keys in the order of
    // this table.
    const std::vector<std::string> table = {ext(35), ext(45), ext(49), ext(59), ext(60), ext(61), ext(62), ext(63),
                                            ext(64), ext(65), ext(66), ext(67), ext(68), ext(72), ext(80)};
    struct Terminal { const char* name; std::string keys; };
    for (const Terminal& t :
         {Terminal{"xterm", "\x1bh\x1bx\x1bn\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
                            "\x1b[A\x1b[B"},
          Terminal{"Linux console", "\x1bh\x1bx\x1bn\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E\x1b[17~\x1b[18~\x1b[19~"
                                    "\x1b[20~\x1b[21~\x1b[A\x1b[B"},
          // As tmux 3.3 sends them to the program in its pane (send-keys M-h ... Down).
          Terminal{"tmux", "\x1bh\x1bx\x1bn\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
                           "\x1b[A\x1b[B"},
          Terminal{"rxvt", "\x1bh\x1bx\x1bn\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~"
                           "\x1b[21~\x1b[A\x1b[B"}}) {
        KeyDecoder decoder;
        // The whole string goes in at once and expire() is not called, so each sequence must be
        // recognised by its own bytes.
        decoder.feed(t.keys);
        std::vector<std::string> keys;
        for (std::string key = decoder.next_key(); !key.empty(); key = decoder.next_key()) keys.push_back(key);
        EXPECT_EQ(keys, table) << t.name;
    }
}

TEST(KeyDecoderWaiting, PendingOnlyWhileAKeyIsUnfinished) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    decoder.feed("a\x1b[");
    EXPECT_TRUE(decoder.key_ready());
    // Esc [ is already unfinished here, but a finished key comes first: pending() turns true only
    // once "a" has been taken.
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.next_key(), "a");
    EXPECT_TRUE(decoder.pending());
    EXPECT_FALSE(decoder.key_ready());
    // Completes the held Esc [ to Esc [ A, which is Up.
    decoder.feed("A");
    EXPECT_FALSE(decoder.pending());
    EXPECT_TRUE(decoder.key_ready());
    EXPECT_EQ(decoder.next_key(), ext(72));
    decoder.expire();  // nothing unfinished: nothing happens
    EXPECT_EQ(decoder.next_key(), "");
}

}  // namespace
