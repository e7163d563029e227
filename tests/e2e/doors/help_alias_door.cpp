// A door for end-to-end tests of text files and aliases: it shows HELP.ANS
// or HELP.TXT, gives the caller an alias and says which, and ends.
#include <gatkit37/gatkit37.h>

#include <string>

int main() {
    gatkit37::bind_kit();
    GATEKIT_USR.PROG_NAME_S = "Help Door";
    GATEKIT_USR.PROG_VERSION_S = "1.0";
    GATEKIT_USR.PROGB_S = "HELPDOOR";
    INITIALIZE();
    std::string colour = "HELP.ANS", plain = "HELP.TXT";
    READ_TXT(colour, plain);
    ALIAS();
    GATEKIT_USR.OUT_TEXT_S = "Playing as [" + GATEKIT_USR.ALIAS_S + "]";
    OUT_PUT();
    EXITG();
}
