// Replay scripts: one scripted event per line, checked line by line as they are read.
#include "replay/replay_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "game/game_keys.h"
#include "platform/key_names.h"
#include "platform/translate.h"
#include "ui/shown_text.h"

namespace replay {

namespace {

bool ParseInteger(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, status] = std::from_chars(first, last, value);
    return status == std::errc() && end == last && value >= low && value <= high;
}

// The line's words, split at blanks as the stream operator splits them.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) == 0) {
            ++at;
        }
        if (at > start) {
            words.emplace_back(line.substr(start, at - start));
        }
    }
    return words;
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

ScriptLines::ScriptLines(std::string fileName) : fileName_(std::move(fileName)) {}

bool ScriptLines::Fail(const std::string& what) {
    error_ = fileName_ + ":" + std::to_string(lineNumber_) + ": " + what;
    return false;
}

std::size_t ScriptLines::Take(std::string_view piece, std::optional<Event>& event) {
    event.reset();
    std::size_t used = 0;
    while (error_.empty() && used < piece.size()) {
        const std::string_view rest = piece.substr(used);
        const std::size_t feed = rest.find('\n');
        const std::string_view part = rest.substr(0, feed);
        // Never more of a line than a line may be: one past it tells it is too long.
        line_.append(part.substr(0, MAX_SCRIPT_LINE + 1 - std::min(line_.size(), MAX_SCRIPT_LINE + 1)));
        if (line_.size() > MAX_SCRIPT_LINE) {
            ++lineNumber_;
            Fail(platform::Fill(platform::Tr("the line is longer than {1} characters"),
                                {std::to_string(MAX_SCRIPT_LINE)}));
            return used;
        }
        if (feed == std::string_view::npos) {
            return piece.size();
        }
        used += feed + 1;
        ++lineNumber_;
        const bool good = Line(line_, event);
        line_.clear();
        if (!good || event) {
            return used;
        }
    }
    return used;
}

std::optional<Event> ScriptLines::Finish() {
    std::optional<Event> event;
    if (error_.empty() && !line_.empty()) {
        ++lineNumber_;
        Line(line_, event);
        line_.clear();
    }
    return error_.empty() ? event : std::nullopt;
}

bool ScriptLines::Line(std::string_view line, std::optional<Event>& found) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string> parts = Words(line);
    if (parts.empty() || parts[0][0] == '#') {
        return true;
    }
    if (ended_) {
        return Fail(platform::Tr("nothing may follow \"end\""));
    }
    if (parts[0] == "rules") {
        return RulesLine(parts);
    }
    Event event;
    if (!ParseInteger(parts[0], 0, MAX_SCRIPT_FRAME, event.frame)) {
        return Fail(platform::Fill(
            platform::Tr("the frame must be a whole number from 0 to {1} (a day of passes), not \"{2}\""),
            {std::to_string(MAX_SCRIPT_FRAME), ShownText(parts[0])}));
    }
    if (lastFrame_ && event.frame < *lastFrame_) {
        return Fail(
            platform::Fill(platform::Tr("frame {1} comes before the frame of the line above"), {parts[0]}));
    }
    if (parts.size() < 2) {
        return Fail(platform::Tr("a command must follow the frame (down, up, click or end)"));
    }
    const std::string& command = parts[1];
    std::size_t expected = 2;
    if (command == "down" || command == "up") {
        expected = 3;
        event.kind = command == "down" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
        if (parts.size() < 3 || !KeyCode(parts[2], event.key)) {
            return Fail(platform::Fill(platform::Tr("\"{1}\" takes one key: A, D, W, S, ENTER or ESCAPE"),
                                       {command}));
        }
    } else if (command == "click") {
        expected = 4;
        event.kind = Event::Kind::Click;
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (parts.size() < 4 || !ParseInteger(parts[2], 0, 65535, x) ||
            !ParseInteger(parts[3], 0, 65535, y)) {
            return Fail(platform::Tr("\"click\" takes two whole numbers X Y from 0 to 65535"));
        }
        event.x = static_cast<int>(x);
        event.y = static_cast<int>(y);
    } else if (command == "end") {
        event.kind = Event::Kind::End;
        ended_ = true;
    } else {
        return Fail(platform::Fill(platform::Tr("unknown command \"{1}\" (down, up, click or end)"),
                                   {ShownText(command)}));
    }
    if (parts.size() != expected) {
        return Fail(platform::Fill(platform::Tr("too many words after \"{1}\""), {command}));
    }
    lastFrame_ = event.frame;
    found = event;
    return true;
}

// The rules hold from the first pass on: once an event has come, it is too late to name them.
bool ScriptLines::RulesLine(const std::vector<std::string>& parts) {
    if (lastFrame_ || rulesRead_) {
        return Fail(platform::Tr("\"rules\" comes once, before the first event"));
    }
    const std::optional<RuleSet> rules = parts.size() == 2 ? RuleSetNamed(parts[1]) : std::nullopt;
    if (!rules) {
        return Fail(platform::Tr("\"rules\" takes one name: 1030 or mended"));
    }
    rules_ = *rules;
    rulesRead_ = true;
    return true;
}

ScriptReader::ScriptReader(std::string fileName, Keep keep) : lines_(std::move(fileName)), keep_(keep) {}

void ScriptReader::Add(const Event& event) {
    if (keep_ == Keep::Events) {
        script_.events.push_back(event);
    }
    script_.lastFrame = event.frame;
}

bool ScriptReader::Take(std::string_view piece) {
    while (!piece.empty() && !lines_.Refused()) {
        std::optional<Event> event;
        piece.remove_prefix(lines_.Take(piece, event));
        if (event) {
            Add(*event);
        }
    }
    return !lines_.Refused();
}

std::optional<Script> ScriptReader::Finish() {
    if (const std::optional<Event> event = lines_.Finish()) {
        Add(*event);
    }
    if (lines_.Refused()) {
        return std::nullopt;
    }
    script_.rules = lines_.Rules();
    return std::move(script_);
}

std::optional<Script> ParseScript(std::string_view text, const std::string& fileName, std::string& error) {
    ScriptReader reader(fileName);
    reader.Take(text);
    std::optional<Script> script = reader.Finish();
    error = reader.Error();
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
    // The keys held on the keyboard keys a game without the player's bindings reads them from, as a
    // replay holds them in the headless backend: the game reads the very keys the script names.
    platform::PassInput input;
    for (const GameKey& key : GAME_KEYS) {
        input.keyboard.Set(platform::KeyCode(key.keyboardKey), held_.Has(key.code));
    }
    if (!clicks_.empty()) {
        input.click = clicks_.front();
        clicks_.pop_front();
    }
    return input;
}

}  // namespace replay
