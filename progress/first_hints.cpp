// The steps of the first-time hints, and what each says.
#include "progress/first_hints.h"

#include <algorithm>

#include "platform/translate.h"

void FirstHints::Take(const PassEvents& events) {
    auto mark = [this](HintStep step, bool did) {
        done[static_cast<std::size_t>(step)] = done[static_cast<std::size_t>(step)] || did;
    };
    mark(HintStep::Walk, events.walked);
    mark(HintStep::Jump, events.jumped);
    mark(HintStep::PlaceFan, events.fanPlaced);
    mark(HintStep::AimFan, events.fanAimed.has_value());
}

bool FirstHints::AllDone() const {
    return std::all_of(done.begin(), done.end(), [](bool step) { return step; });
}

const char* FirstHints::Text() const {
    const auto first = std::find(done.begin(), done.end(), false);
    switch (first == done.end() ? std::size_t{HINT_STEPS} : static_cast<std::size_t>(first - done.begin())) {
        case static_cast<std::size_t>(HintStep::Walk):
            return platform::Tr("A and D walk: walk towards the flag");
        case static_cast<std::size_t>(HintStep::Jump):
            return platform::Tr("W jumps: hop over the little block");
        case static_cast<std::size_t>(HintStep::PlaceFan):
            return platform::Tr("A click puts a fan down where you point");
        case static_cast<std::size_t>(HintStep::AimFan):
            return platform::Tr("A second click aims the fan: the further away, the stronger it blows");
        default:
            return "";
    }
}
