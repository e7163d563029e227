// F8: the SysOp sends the caller back to the BBS, through the door's normal
// end, so the drop file is written back. It is no failure, lost carrier or
// expired time: ABNORMAL.END stays 0 and the BBS gets exit status 0.
#include "base/error.h"
#include "base/state.h"
#include "sysop/console_keys.h"
#include "sysop/console_text.h"

namespace gk::sysop {

void return_to_bbs() {
    at_site(60210, [] {
        VAR.CONSOLE_BUSY = 1;  // no second F8, no shell and no status redraw meanwhile
        VAR.REMOTE_CODES_S.clear();
        CLR_SCRN();
        say_line(kWhite, "");
        say(kCyan, USR.SYSOP_FIRST_S);
        say(kYellow, " has requested that you ");
        say(kRed, "return ");
        say(kYellow, "to ");
        say_line(kWhite, USR.BBS_NAME_S + " . . .");
    });
    EXITG();
    VAR.CONSOLE_BUSY = 0;
}

}  // namespace gk::sysop
