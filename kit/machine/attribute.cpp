// QATTR: the PC text attribute of a foreground and background colour.
#include <gatkit37/gatkit37.h>

extern "C" void QATTR(int16_t& fore, int16_t& back, int16_t& attr) {
    // The foreground is not masked: 8 and above give bright colours, and more
    // is the caller's affair, as it always was.
    attr = static_cast<int16_t>((back & 15) * 16 + fore);
}
