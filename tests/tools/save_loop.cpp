// For the save-kill test: opens level 1 of a level file and saves it over and over, each time with
// one cell changed back or forth, until it is killed. With --open-only it opens the file (which
// clears what killed saves left behind) and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[1], "--open-only") == 0)) {
        std::fprintf(stderr, "usage: save_loop [--open-only] FILE\n");
        return 2;
    }
    Editor editor;
    std::string error;
    if (!editor.Open(argv[argc - 1], 1, error)) {
        std::fprintf(stderr, "save_loop: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        return 0;
    }
    const char old = editor.rows[5][5];
    for (long saves = 0;; ++saves) {
        editor.Paint(5, 5, saves % 2 == 0 ? TILE_PASSABLE : old);
        if (!editor.Save()) {
            std::fprintf(stderr, "save_loop: %s\n", editor.message.c_str());
            return 1;
        }
        if (saves == 0) {
            std::fputs("saving\n", stdout);  // the first save is done: the test may start killing
            std::fflush(stdout);
        }
    }
}
