// A script played as it is read, a piece at a time.
#include "replay/script_feed.h"

#include <utility>

namespace replay {

ScriptFeed::ScriptFeed(std::string fileName, Source source)
    : fileName_(fileName), source_(std::move(source)), lines_(std::move(fileName)) {}

const Event* ScriptFeed::Next() {
    while (!next_ && !drained_) {
        if (piece_.empty()) {
            std::string why;
            if (!source_(piece_, why)) {
                error_ = fileName_ + ":0: " + why;
                drained_ = true;
                break;
            }
            if (piece_.empty()) {
                next_ = lines_.Finish();
                drained_ = true;
                break;
            }
        }
        piece_.remove_prefix(lines_.Take(piece_, next_));
        drained_ = lines_.Refused();
    }
    if (Refused()) {
        next_.reset();
    }
    return next_ ? &*next_ : nullptr;
}

void ScriptFeed::Take() {
    if (!next_) {
        return;
    }
    lastFrame_ = next_->frame;
    // Nothing may follow "end": what does is never needed, and a stream may go on for ever.
    drained_ = drained_ || next_->kind == Event::Kind::End;
    next_.reset();
}

RuleSet ScriptFeed::Rules() {
    Next();
    return lines_.Rules();
}

bool ScriptFeed::Pass(std::int64_t frame, const std::function<void(const Event&)>& apply) {
    const Event* event = Next();
    for (; event != nullptr && event->frame <= frame; event = Next()) {
        apply(*event);
        Take();
    }
    if (Refused()) {
        return false;
    }
    // An event still to come is of a later pass; with none, the script ran up to its last event's.
    return event != nullptr || frame <= lastFrame_;
}

}  // namespace replay
