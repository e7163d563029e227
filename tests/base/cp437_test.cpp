// Code page 437: the glyph of every byte above 127, in order.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace {

TEST(Cp437, UpperHalfShowsTheCodePagesGlyphsInOrder) {
    std::string upper;
    for (int byte = 128; byte <= 255; ++byte) upper += static_cast<char>(byte);
    EXPECT_EQ(gk::utf8_from_cp437(upper),
              "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
              "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
              "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0");
}

}  // namespace
