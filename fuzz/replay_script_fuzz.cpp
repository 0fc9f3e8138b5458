// Any replay script: the parser never crashes, a script it accepts runs forward in time, and read as
// it is played, in pieces of any size, it gives what it gives read whole.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "replay/replay_script.h"
#include "replay/script_feed.h"

namespace {

bool SameEvent(const replay::Event& a, const replay::Event& b) {
    return a.frame == b.frame && a.kind == b.kind && a.key == b.key && a.x == b.x && a.y == b.y;
}

// The script played as it is read, in pieces whose sizes its first byte picks, checked against the
// whole text's reading: the same events, rules and refusal, but for a line after "end", never read.
void CheckFed(std::string_view text, const std::optional<replay::Script>& whole, const std::string& error) {
    const std::size_t size = text.empty() ? 1 : 1 + static_cast<unsigned char>(text.front()) % 97;
    replay::ScriptFeed feed("fuzz.txt", [text, size](std::string_view& piece, std::string&) mutable {
        piece = text.substr(0, std::min(size, text.size()));
        text.remove_prefix(piece.size());
        return true;
    });
    const RuleSet rules = feed.Rules();
    std::vector<replay::Event> events;
    for (const replay::Event* event = feed.Next(); event != nullptr; event = feed.Next()) {
        events.push_back(*event);
        feed.Take();
    }
    if (feed.Refused()) {
        FUZZ_CHECK(!whole && feed.Error() == error);
        return;
    }
    const bool endedEarly = !whole && !events.empty() && events.back().kind == replay::Event::Kind::End;
    FUZZ_CHECK(whole || endedEarly);
    if (whole) {
        FUZZ_CHECK(rules == whole->rules);
        FUZZ_CHECK(
            std::equal(events.begin(), events.end(), whole->events.begin(), whole->events.end(), SameEvent));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<replay::Script> script = replay::ParseScript(text, "fuzz.txt", error);
    CheckFed(text, script, error);
    if (!script) {
        // A refusal names the file and line, so the author can find what to fix.
        FUZZ_CHECK(error.starts_with("fuzz.txt:"));
        // Whatever the script held, the message is printable text.
        for (const char c : error) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
        }
        return 0;
    }
    const auto& events = script->events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const replay::Event& event = events[i];
        FUZZ_CHECK(event.frame >= 0 && event.frame <= replay::MAX_SCRIPT_FRAME);
        FUZZ_CHECK(i == 0 || events[i - 1].frame <= event.frame);
        // "end" closes the script.
        FUZZ_CHECK(event.kind != replay::Event::Kind::End || i + 1 == events.size());
        if (event.kind == replay::Event::Kind::Click) {
            FUZZ_CHECK(event.x >= 0 && event.x <= 65535 && event.y >= 0 && event.y <= 65535);
        }
    }
    FUZZ_CHECK(script->lastFrame == (events.empty() ? -1 : events.back().frame));
    // The mended rules are played only where the script names them.
    FUZZ_CHECK(script->rules == RuleSet::Rules1030 || text.find("mended") != std::string_view::npos);
    return 0;
}
