// The real window's error box: SDL's message box, whose helper process ends with the game.
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/desktop/window_backend.h"

namespace {

// SDL shows its X11 message box from a process it forks for the purpose (so that the box's locale
// is not ours) and waits for; on Wayland it runs zenity the same way. Were the game killed
// meanwhile, that process would stay, its box on the screen with no one to answer it. So a process
// forked while a box is shown asks the kernel to kill it when the game ends.
std::atomic<pid_t> showingFor{0};

void EndWithTheGame() {
    const pid_t game = showingFor.load();
    if (game == 0) {
        return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended before the line above, and then no signal comes.
    if (::getppid() != game) {
        ::_exit(1);
    }
}

}  // namespace

namespace platform {

void ShowError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    static const bool watching = ::pthread_atfork(nullptr, nullptr, EndWithTheGame) == 0;
    if (!watching) {
        std::fprintf(stderr, "driftle: warning: the message box may outlive the game\n");
    }
    showingFor = ::getpid();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), windowed::Window());
    showingFor = 0;
}

}  // namespace platform
