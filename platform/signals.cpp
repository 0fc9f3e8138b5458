// The signals that ask the program to end, turned into a request each pass reports.
#include <SDL.h>
#include <signal.h>

#include <csignal>

#include "platform/platform.h"

namespace {

// Set by the handler, read by the passes: all a handler may safely do.
volatile std::sig_atomic_t caught = 0;

extern "C" void NoteSignal(int signal) {
    caught = signal;
}

}  // namespace

namespace platform {

void CatchTerminateSignals() {
    // SDL would turn SIGINT and SIGTERM into a quit request of its own, and leave SIGHUP to end the
    // program at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // the game's own reads and writes need not see it
        struct sigaction before {};
        // A signal ignored from the start stays ignored: nohup asks that of SIGHUP.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

int TerminateSignal() {
    return caught;
}

}  // namespace platform
