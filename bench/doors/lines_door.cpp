// A door that writes a long listing: N lines of about 60 characters, each in
// the next of seven colours, then returns the caller to the BBS. The
// benchmark's measure of the output path as a door author uses it. The count
// is the door's own switch, written the DOS way after the configuration file:
//   linesdoor CONFIG /N
#include <gatkit37/gatkit37.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 || argv[2][0] != '/') {
        std::fprintf(stderr, "usage: linesdoor CONFIG /LINES\n");
        return 2;
    }
    long count = std::atol(argv[2] + 1);
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Lines Door";
    GATEKIT_USR.PROG_VERSION_S = "1.0";
    GATEKIT_USR.PROGB_S = "LINES";
    INITIALIZE();
    char line[96];
    for (long i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%06ld The quick brown fox jumps over the lazy dog %07ld", i, i * 7);
        GATEKIT_USR.FORE_COLOR = static_cast<int16_t>(1 + i % 7);
        GATEKIT_USR.OUT_TEXT_S = line;
        OUT_PUT();
    }
    EXITG();
}
