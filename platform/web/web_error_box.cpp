// The browser's error message: no modal box (it would stop the page), but a line on the page
// under the game, and the same on the console.
#include <emscripten.h>

#include <cstdio>

#include "platform/desktop/window_backend.h"

namespace {

EM_JS(void, ShowOnPage, (const char* text), {
    if (Module.showMessage) {
        Module.showMessage(UTF8ToString(text));
    }
});

}  // namespace

namespace platform {

void ShowError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    ShowOnPage((caption + ": " + text).c_str());
}

}  // namespace platform
