// A script played as it is read: its bytes are pulled a piece at a time as the passes need its
// events, so that what a run holds of its script is a piece, a line and an event, however long the
// script, and one that never ends is read only as far as the passes run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/rule_set.h"
#include "replay/replay_script.h"

namespace replay {

class ScriptFeed {
public:
    // Puts the script's next bytes into piece, empty at its end; false, with why in error as the end
    // of a sentence that names the file (platform::CannotRead), when they cannot be read.
    using Source = std::function<bool(std::string_view& piece, std::string& error)>;

    // Every line is checked as ScriptReader checks it, under the name fileName.
    ScriptFeed(std::string fileName, Source source);

    // The next event, read if need be: none at the end of the script, once its "end" has been taken
    // (what follows is never read) and once it is refused. Valid until Take.
    const Event* Next();
    // Goes past the event Next gave.
    void Take();
    // Reads as far as the first event, before which a "rules" line must come: the set it names.
    RuleSet Rules();

    // Hands apply the events of frame (and of any frame before it not yet taken), in file order, and
    // says whether pass frame is one of the script's: false once it is past the script's last pass,
    // as ScriptReader's lastFrame tells it, or the script is refused.
    bool Pass(std::int64_t frame, const std::function<void(const Event&)>& apply);

    bool Refused() const { return !error_.empty() || lines_.Refused(); }
    // "FILE:LINE: what is wrong", once refused; LINE is 0 when the file could not be read.
    const std::string& Error() const { return error_.empty() ? lines_.Error() : error_; }

private:
    std::string fileName_;
    Source source_;
    ScriptLines lines_;
    std::string_view piece_;
    std::optional<Event> next_;
    bool drained_ = false;         // nothing more is read: the script ended, or was refused
    std::int64_t lastFrame_ = -1;  // of the last event taken
    std::string error_;
};

}  // namespace replay
