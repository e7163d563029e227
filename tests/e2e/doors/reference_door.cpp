// A door made of the reference's examples about the score table and the
// alias register (generated from the reference at build time): it gives the
// caller a name, records a set of three rounds scoring 42, shows the list
// twice and ends. Like a game's, it runs on several nodes at once.
#include <gatkit37/gatkit37.h>

#include "reference_examples.inc"

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Reference Door";
    GATEKIT_USR.PROGB_S = "REFDOOR";
    GATEKIT_USR.SCORE_TYPE = 1;
    GATEKIT_USR.SCORE_FIELDS = 1;
    GATEKIT_USR.NODE_CHECK = 1;
    INITIALIZE();
    GATEKIT_USR.OUT_TEXT_S = "Playing as [" + display_name() + "]";
    OUT_PUT();
    record_set(42, 3);
    if (!has_news()) show_scores_shared();
    EXITG();
}
