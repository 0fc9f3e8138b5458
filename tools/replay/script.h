// Replay scripts: one scripted event per line, read and checked before the game starts.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core.h"

namespace replay {

struct Event {
    enum class Kind { KeyDown, KeyUp, Click, End };
    std::int64_t frame = 0;
    Kind kind = Kind::End;
    Key key = KEY_A;  // for key events
    int x = 0;
    int y = 0;
};

struct Script {
    std::vector<Event> events;  // in file order; frames never decrease
    // The last pass to run: the frame of "end", else that of the last event (-1 for none).
    std::int64_t lastFrame = -1;
};

// Parses a script; on failure returns nothing and sets error to "FILE:LINE: what is wrong".
std::optional<Script> ParseScript(std::istream& in, const std::string& fileName, std::string& error);

}  // namespace replay
