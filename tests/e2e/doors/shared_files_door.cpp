// A door for the tests of a shared door directory: for each of a run of
// players it posts a score and registers an alias, and after each step it
// appends what it finished to a progress file of its own, so that a test that
// kills it knows what it may not lose. Its environment gives:
//   SHARED_NODE      the node's name in the players' names
//   SHARED_FIRST, SHARED_LAST   the players' numbers
//   SHARED_PAUSE     seconds between two players
//   SHARED_PROGRESS  the progress file: lines "score N" and "alias N"
// Player N of node X is "X P<N>" with the score N + 1, and the alias
// "A<X> B<N>".
#include <gatkit37/gatkit37.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void record(const std::string& progress, const char* step, int player) {
    std::FILE* file = std::fopen(progress.c_str(), "a");
    if (!file) std::abort();
    std::fprintf(file, "%s %d\n", step, player);
    std::fclose(file);
}

}  // namespace

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Shared Door";
    GATEKIT_USR.PROGB_S = "SHARED";
    GATEKIT_USR.NODE_CHECK = 1;
    GATEKIT_USR.SCORE_TYPE = 1;
    INITIALIZE();
    const std::string node = setting("SHARED_NODE"), progress = setting("SHARED_PROGRESS");
    double pause = std::atof(setting("SHARED_PAUSE").c_str());
    for (int player = std::atoi(setting("SHARED_FIRST").c_str()); player <= std::atoi(setting("SHARED_LAST").c_str());
         ++player) {
        const std::string number = std::to_string(player);
        GATEKIT_USR.ALIAS_S.clear();
        GATEKIT_USR.FULL_NAME_S = node + " P" + number;
        GATEKIT_USR.SCORE = 0;
        GET_SCORE();
        GATEKIT_USR.SCORE = player + 1;
        PUT_SCORE();
        record(progress, "score", player);

        GATEKIT_USR.FIRST_NAME_S = node;
        GATEKIT_USR.LAST_NAME_S = "P" + number;
        GATEKIT_USR.ALIAS_S = "A" + node + " B" + number;
        int16_t taken = 0;
        CHECK_ALIAS(taken);
        if (taken != -1) {
            GATEKIT_USR.ALIAS_FIRST_S = "A" + node;
            GATEKIT_USR.ALIAS_LAST_S = "B" + number;
            PUT_ALIAS();
        }
        record(progress, "alias", player);
        DELAY_TIME(pause);
    }
    EXITG();
}
