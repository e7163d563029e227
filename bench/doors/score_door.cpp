// A door for the score benchmark: one node posting SCORE_POSTS players of
// its own (SCORE_NODE names them) to the shared high-score table, with no
// pause between posts. Each post is a GET.SCORE (a new entry) and a
// PUT.SCORE; the longest of those calls, the lock's wait included, is
// written to standard output at the end.
#include <gatkit37/gatkit37.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double timed_ms(void (*call)()) {
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Score Door";
    GATEKIT_USR.PROGB_S = "SCOREDOR";
    GATEKIT_USR.SCORE_TYPE = 1;
    GATEKIT_USR.NODE_CHECK = 1;  // every node may run it at once
    INITIALIZE();
    const int node = std::atoi(std::getenv("SCORE_NODE"));
    const int posts = std::atoi(std::getenv("SCORE_POSTS"));
    double longest = 0;
    for (int n = 0; n < posts; ++n) {
        GATEKIT_USR.ALIAS_S.clear();
        GATEKIT_USR.FULL_NAME_S = "Node " + std::to_string(node) + " Player " + std::to_string(n);
        GATEKIT_USR.SCORE = 0;
        longest = std::max(longest, timed_ms(GET_SCORE));
        GATEKIT_USR.SCORE = node * posts + n + 1;
        longest = std::max(longest, timed_ms(PUT_SCORE));
    }
    std::printf("longest call %.1f ms\n", longest);
    std::fflush(stdout);
    EXITNOMSG();
}
