// ZILCHO, the three-digit number-guessing door.
#include <gatkit37/gatkit37.h>

int main() {
    gatkit37::bind_kit();
    return 0;
}
