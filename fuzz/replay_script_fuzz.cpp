// Any replay script: the parser never crashes, and a script it accepts runs forward in time.
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "replay/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<replay::Script> script = replay::ParseScript(text, "fuzz.txt", error);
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
