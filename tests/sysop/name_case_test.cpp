/*
 * Puts typed names through NAMEG from a freshly reset state and compares the text it leaves in the
 * field it read.
 */
#include <gtest/gtest.h>

#include "base/state.h"
#include "support/kit_state.h"

namespace {

TEST(NameCase, CapitalInitials) {
    struct Case { const char* typed; const char* name; };
    // A letter in the last place is lowered even after a space, except when it is also the first.
    for (const Case& c : {Case{"JOHN O'BRIEN", "John O'Brien"}, Case{"mary ann smith", "Mary Ann Smith"},
                          Case{"A B C D", "A B C d"}, Case{"SMITH", "Smith"}, Case{"", ""},
                          Case{"  bob   jones  ", "Bob jones"}, Case{"x", "X"}, Case{"ann d'", "Ann D'"},
                          Case{"\x8e" "DIE", "\x8e" "die"}}) {
        test::reset_kit_state();
        GATEKIT_USR.IN_TEXT_S = c.typed;
        NAMEG();
        EXPECT_EQ(GATEKIT_USR.IN_TEXT_S, c.name) << '"' << c.typed << '"';
    }
}

}  // namespace
