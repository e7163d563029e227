// A device error where output goes to the caller (a line that stalls for a
// moment) is retried after 0.3 seconds, at every such site; elsewhere it ends
// the door at once.
#include <gtest/gtest.h>

#include "base/error.h"
#include "support/door_test.h"

namespace {

class OutputRetry : public test::DoorTest {
protected:
    // The pauses before a step that fails once with 57 at `site` went on.
    std::vector<double> pauses_of_one_stall(int32_t site) {
        pauses.clear();
        int failures = 1;
        gk::at_site(site, [&] {
            if (failures-- > 0) gk::raise_error(57);
        });
        return pauses;
    }
};

TEST_F(OutputRetry, EveryOutputEchoAndSendSiteRetries) {
    // OUT.PUT, OUT.NCR, IN.PUT, the key echo and its read, PRINT.MSG,
    // CHECK.BACKSPACE, 60470, the two pauses and the exit's last send.
    for (int32_t site : {60170, 60200, 60230, 60246, 60260, 60340, 60350, 60470, 60498, 60499, 60420})
        EXPECT_EQ(pauses_of_one_stall(site), std::vector<double>{0.3}) << site;
}

TEST_F(OutputRetry, AnyOtherSiteEndsTheDoor) {
    EXPECT_EQ(test::ended_status([&] { pauses_of_one_stall(60245); }), 1);
    EXPECT_TRUE(pauses.empty());
}

}  // namespace
