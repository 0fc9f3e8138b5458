// Replay scripts: one scripted event per line, read and checked before the game starts.
#include "tools/replay/script.h"

#include <charconv>
#include <sstream>

#include "app/game_keys.h"

namespace replay {

namespace {

bool ParseInteger(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, status] = std::from_chars(first, last, value);
    return status == std::errc() && end == last && value >= low && value <= high;
}

bool KeyCode(const std::string& name, Key& code) {
    for (const GameKey& key : GAME_KEYS) {
        if (name == key.name) {
            code = key.code;
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Script> ParseScript(std::istream& in, const std::string& fileName, std::string& error) {
    Script script;
    std::string line;
    int lineNumber = 0;
    bool ended = false;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty() || parts[0][0] == '#') {
            continue;
        }
        if (ended) {
            return fail("nothing may follow \"end\"");
        }
        Event event;
        if (!ParseInteger(parts[0], 0, INT64_MAX / 2, event.frame)) {
            return fail("the frame must be a whole number from 0 on, not \"" + parts[0] + "\"");
        }
        if (!script.events.empty() && event.frame < script.events.back().frame) {
            return fail("frame " + parts[0] + " comes before the frame of the line above");
        }
        if (parts.size() < 2) {
            return fail("a command must follow the frame (down, up, click or end)");
        }
        const std::string& command = parts[1];
        std::size_t expected = 2;
        if (command == "down" || command == "up") {
            expected = 3;
            event.kind = command == "down" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
            if (parts.size() < 3 || !KeyCode(parts[2], event.key)) {
                return fail("\"" + command + "\" takes one key: A, D, W, S, ENTER or ESCAPE");
            }
        } else if (command == "click") {
            expected = 4;
            event.kind = Event::Kind::Click;
            std::int64_t x = 0;
            std::int64_t y = 0;
            if (parts.size() < 4 || !ParseInteger(parts[2], 0, 65535, x) ||
                !ParseInteger(parts[3], 0, 65535, y)) {
                return fail("\"click\" takes two whole numbers X Y from 0 to 65535");
            }
            event.x = static_cast<int>(x);
            event.y = static_cast<int>(y);
        } else if (command == "end") {
            event.kind = Event::Kind::End;
            ended = true;
        } else {
            return fail("unknown command \"" + command + "\" (down, up, click or end)");
        }
        if (parts.size() != expected) {
            return fail("too many words after \"" + command + "\"");
        }
        script.events.push_back(event);
        script.lastFrame = event.frame;
    }
    if (in.bad()) {
        lineNumber = 0;
        return fail("cannot be read");
    }
    return script;
}

std::optional<platform::PassInput> ScriptInput::Next(std::int64_t frame) {
    if (frame > script_.lastFrame) {
        return std::nullopt;
    }
    for (; next_ < script_.events.size() && script_.events[next_].frame == frame; ++next_) {
        const Event& event = script_.events[next_];
        switch (event.kind) {
            case Event::Kind::KeyDown:
            case Event::Kind::KeyUp:
                held_.Set(event.key, event.kind == Event::Kind::KeyDown);
                break;
            case Event::Kind::Click:
                clicks_.push_back(platform::Click{event.x, event.y});
                break;
            case Event::Kind::End:
                break;
        }
    }
    platform::PassInput input;
    input.keys = held_;
    if (!clicks_.empty()) {
        input.click = clicks_.front();
        clicks_.pop_front();
    }
    return input;
}

}  // namespace replay
