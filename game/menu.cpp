/*
 * Draws the main menu, reads a choice and runs it, over and over. Each pass starts from a cleared
 * screen, because the choices leave their own screens behind. The answer travels in the kit's
 * shared IN_TEXT_S and KEY_HIT_S, which read_choice() fills and chosen() compares.
 */
#include "menu.h"

#include <gatkit37/gatkit37.h>

#include <exception>
#include <string>

#include "cp437_text.h"
#include "instructions.h"
#include "logo.h"
#include "rounds.h"
#include "score_entry.h"
#include "screen_text.h"

namespace zilcho {
namespace {

constexpr int16_t kFrameCol = 12;
constexpr int16_t kChoiceCol = 16;
constexpr int16_t kPromptRow = 16;

std::string frame_edge(const char* left, const char* right) {
    std::string edge = left;
    // With its two corners an edge is 57 columns wide, 12 to 68.
    for (int i = 0; i < 55; ++i) edge += "═";
    return cp437(edge + right);
}

void draw_menu() {
    CLR_SCRN();
    logo();
    line("                                       v2.0", kWhite);

    place(7, kFrameCol);
    line(frame_edge("╔", "╗"), kBlue);
    place(8, kFrameCol);
    piece(cp437("║"), kBlue);
    piece("                 M A I N    M E N U                    ", kDefault);
    line(cp437("║"), kBlue);
    place(9, kFrameCol);
    line(frame_edge("╚", "╝"), kBlue);

    const std::string exit = "[4]  EXIT back to ";
    const std::string choices[] = {"[1]  Top Scores", "[2]  Instructions", "[3]  Play the Game",
                                   exit + fitting(GATEKIT_USR.BBS_NAME_S, kChoiceCol + exit.size(), kLastCol)};
    int16_t row = 11;
    for (const std::string& choice : choices) {
        place(row++, kChoiceCol);
        checked_line(choice, kCyan);
    }
}

// The caller's choice; an empty answer is read again at the same place.
void read_choice() {
    auto& usr = GATEKIT_USR;
    place(kPromptRow, 21);
    piece("What is your choice ? ", kRed);
    // Both fields are cleared before every read, since a leftover in either would end the loop and
    // be taken as the choice.
    do {
        usr.IN_TEXT_S.clear();
        usr.KEY_HIT_S.clear();
        place(kPromptRow, 43);
        IN_PUT();
    } while (usr.IN_TEXT_S.empty() && usr.KEY_HIT_S.empty());
}

bool chosen(const char* digit) {
    return GATEKIT_USR.IN_TEXT_S == digit || GATEKIT_USR.KEY_HIT_S == digit;
}

[[noreturn]] void leave() {
    CLR_SCRN();
    // Stored before EXITG(), after which nothing here runs.
    store_entry();
    EXITG();
    std::terminate();  // EXITG does not return
}

}  // namespace

// An unknown answer matches no branch and just redraws the menu.
void main_menu() {
    for (;;) {
        draw_menu();
        read_choice();
        if (chosen("1")) top_scores();
        else if (chosen("2")) instructions_screen();
        else if (chosen("3")) play();
        else if (chosen("4")) leave();
    }
}

}  // namespace zilcho
