/* The floor: what a door costs with nothing but the system under it. On its
 * standard input and output (the caller's pty, put in raw mode):
 *   floor_door lines N [SIZE]   N coloured lines, then ends
 *   floor_door prompt           a prompt, then each key echoed until Q
 * Output goes through stdio's buffer (SIZE bytes, 4096 unless given), sent
 * whenever it is full or the door waits for a key. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static void put(const char *bytes, size_t size) {
    fwrite(bytes, 1, size, stdout);
}

int main(int argc, char **argv) {
    struct termios raw;
    if (tcgetattr(STDIN_FILENO, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "lines") == 0) {
        long count = atol(argv[2]);
        size_t buffer_size = argc == 4 ? (size_t)atol(argv[3]) : 4096;
        setvbuf(stdout, malloc(buffer_size), _IOFBF, buffer_size);
        char line[128];
        for (long i = 0; i < count; ++i) {
            int size = snprintf(line, sizeof line, "\x1b[0;1;%dm%06ld The quick brown fox jumps over the lazy dog %07ld\r\n",
                                31 + (int)(i % 7), i, i * 7);
            put(line, (size_t)size);
        }
        return 0;
    }
    put("Type a word (Q to quit): ", 25);
    char key;
    for (;;) {
        fflush(stdout);
        if (read(STDIN_FILENO, &key, 1) != 1 || key == 'Q') break;
        put(&key, 1);
    }
    return 0;
}
