// The slots a door gives PUT.PLAYER2, PUT.SCORE and SWAP.PLAYERS: on the
// table as this node read it they are the door's; only after another node
// changed the table are the players found again by name.
#include <functional>

#include "score/score_fixture.h"
#include "score/score_table.h"

namespace {

using gk::USR;

class Slots : public test::ScoreTable {
public:
    using test::ScoreTable::ladder_entries;

protected:
    void SetUp() override {
        test::ScoreTable::SetUp();
        USR.SCORE_SORT = 0;
        USR.ALIAS_S = "eve kim";
        write_ladder(kFive);
    }

public:
    void write_ladder(const std::vector<std::string>& names) {
        std::vector<std::string> entries;
        for (const std::string& name : names) entries.push_back("1," + name + ",,,,06-01-1994");
        dir.write("ZILCHO.LDR", test::score_file(" 10, 10, " + std::to_string(names.size()) +
                                                     ", 0, 1, 0, 0, 0, 0,06-30-1994,05-31-1994,05-01-1994",
                                                 entries));
    }

    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const std::string& entry : ladder_entries()) names.push_back(gk::score::entry_field(entry, 2));
        return names;
    }

    const std::vector<std::string> kFive{"Ann Lee", "Bob Ray", "Cy Hill", "Dee Fox", "Eve Kim"};
};

// Entry `from` read as the second player and written back at `to`.
void copy_slot(int from, int to) {
    USR.PLAYER2_SLOT = static_cast<int16_t>(from);
    GET_PLAYER2();
    USR.PLAYER2_SLOT = static_cast<int16_t>(to);
    PUT_PLAYER2();
}

struct SlotCase {
    const char* name;
    std::function<void(Slots&)> steps;
    std::vector<std::string> names;
    int player_slot;  // PLAYER.SLOT afterwards (0: not asked)
};

class SlotCases : public Slots, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotCases, LeaveTheNamesInPlace) {
    const SlotCase& c = GetParam();
    c.steps(*this);
    EXPECT_EQ(names(), c.names);
    if (c.player_slot != 0) {
        EXPECT_EQ(USR.PLAYER_SLOT, c.player_slot);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCases,
    ::testing::Values(
        // A ladder door moves the player at 5 up to 2, shifting 2 to 4 down.
        SlotCase{"ShiftFiveToTwo",
                 [](Slots&) {
                     USR.PLAYER2_SLOT = 5;
                     GET_PLAYER2();
                     const std::string moved = USR.PLAYER2_NAME_S;
                     for (int slot = 5; slot > 2; --slot) copy_slot(slot - 1, slot);
                     USR.PLAYER2_NAME_S = moved;
                     USR.PLAYER2_SLOT = 2;
                     PUT_PLAYER2();
                 },
                 {"Ann Lee", "Eve Kim", "Bob Ray", "Cy Hill", "Dee Fox"}, 0},
        SlotCase{"PutPlayer2AtThreeWithTheNameOfOne",
                 [](Slots&) {
                     USR.PLAYER2_SLOT = 3;
                     GET_PLAYER2();
                     USR.PLAYER2_NAME_S = "Ann Lee";
                     PUT_PLAYER2();
                 },
                 {"Ann Lee", "Bob Ray", "Ann Lee", "Dee Fox", "Eve Kim"}, 0},
        // The second player still holds the caller's own entry, read
        // earlier: the two slots the door gives still change places.
        SlotCase{"SwapAtTheDoorsSlotsWhateverTheNames",
                 [](Slots&) {
                     GET_SCORE();
                     USR.PLAYER2_SLOT = 5;
                     GET_PLAYER2();
                     USR.PLAYER2_SLOT = 3;
                     SWAP_PLAYERS();
                 },
                 {"Ann Lee", "Bob Ray", "Eve Kim", "Dee Fox", "Eve Kim"}, 3},
        SlotCase{"PutScoreAtTheDoorsSlot",
                 [](Slots&) {
                     GET_SCORE();
                     USR.PLAYER_SLOT = 2;
                     USR.SCORE = 7;
                     PUT_SCORE();
                 },
                 {"Ann Lee", "Eve Kim", "Cy Hill", "Dee Fox", "Eve Kim"}, 2},
        // Another node entered a player at the top between this node's read
        // and its write: the second player is found again by name.
        SlotCase{"AfterAnotherNodesChangeByName",
                 [](Slots& slots) {
                     USR.PLAYER2_SLOT = 3;
                     GET_PLAYER2();
                     slots.write_ladder({"Max Fox", "Ann Lee", "Bob Ray", "Cy Hill", "Dee Fox", "Eve Kim"});
                     USR.PLAYER2_SCORE = 9;
                     PUT_PLAYER2();
                     EXPECT_EQ(slots.ladder_entries()[3], "9,Cy Hill,,,,06-15-1994");
                 },
                 {"Max Fox", "Ann Lee", "Bob Ray", "Cy Hill", "Dee Fox", "Eve Kim"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
