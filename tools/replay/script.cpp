// Replay scripts: one scripted event per line, read and checked before the game starts.
#include "tools/replay/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "app/game_keys.h"

namespace replay {

namespace {

// Accepts only a word that is a number to its last character: from_chars skips no blanks and takes
// no plus sign, so "+5", "5x" and an empty word fail. The value may have been written even when
// the range check then fails, so callers use it only after true.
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
        // The cast matters: isspace is undefined for a negative char, which a byte above 0x7F can
        // be.
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) == 0) {
            ++at;
        }
        // Blanks at the end of a line leave nothing between start and at. Skipping that keeps
        // every word non-empty, which ParseScript relies on when it reads parts[0][0].
        if (at > start) {
            words.emplace_back(line.substr(start, at - start));
        }
    }
    return words;
}

// A word of the script as a message may show it: bytes that are not printable as \xNN, and a long
// word cut, so a garbage script cannot write raw bytes to the terminal.
std::string Shown(const std::string& word) {
    // Counts bytes of the word, not characters shown: 40 unprintable bytes come out as 160
    // characters.
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (std::size_t i = 0; i < word.size() && i < kLongest; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The backslash is escaped as well, as \x5C, so an escape in a message always stands for a
        // byte and never for the same text typed in the script.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return word.size() > kLongest ? shown + "..." : shown;
}

// Names match exactly, capitals included, and code is left alone when none does.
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

// Stops at the first mistake, giving file:line: and the reason in error and no script at all. An
// accepted script has its events in frame order with "end", if there is one, last;
// ScriptInput::Next depends on that order.
std::optional<Script> ParseScript(std::string_view text, const std::string& fileName, std::string& error) {
    Script script;
    int lineNumber = 0;
    bool ended = false;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    for (std::size_t begin = 0; begin < text.size();) {
        // A last line without a line feed makes find return npos, which min turns into the end of
        // the text. A feed at the very end starts no further line: for "a\n" begin becomes 2, the
        // size, and the loop ends.
        const std::size_t feed = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, feed - begin);
        begin = feed + 1;
        ++lineNumber;
        if (line.size() > MAX_SCRIPT_LINE) {
            return fail("the line is longer than " + std::to_string(MAX_SCRIPT_LINE) + " characters");
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string> parts = Words(line);
        // Skipped before the check on ended, so blank lines and comments may still follow "end".
        if (parts.empty() || parts[0][0] == '#') {
            continue;
        }
        if (ended) {
            return fail("nothing may follow \"end\"");
        }
        Event event;
        if (!ParseInteger(parts[0], 0, MAX_SCRIPT_FRAME, event.frame)) {
            return fail("the frame must be a whole number from 0 to " + std::to_string(MAX_SCRIPT_FRAME) +
                        " (a day of passes), not \"" + Shown(parts[0]) + "\"");
        }
        // Equal frames are allowed, which is how several things happen in one pass.
        if (!script.events.empty() && event.frame < script.events.back().frame) {
            return fail("frame " + parts[0] + " comes before the frame of the line above");
        }
        if (parts.size() < 2) {
            return fail("a command must follow the frame (down, up, click or end)");
        }
        const std::string& command = parts[1];
        // The branches catch too few words and this count catches too many: "5 down A D" has 4
        // words where 3 are expected.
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
            return fail("unknown command \"" + Shown(command) + "\" (down, up, click or end)");
        }
        if (parts.size() != expected) {
            return fail("too many words after \"" + command + "\"");
        }
        script.events.push_back(event);
        // The last event's frame is the last pass played, so "300 end" keeps the game running
        // through pass 300 even if nothing else happens after pass 20.
        script.lastFrame = event.frame;
    }
    return script;
}

// Has to be called with frame 0, 1, 2 and so on, skipping none: next_ moves only past events of
// exactly this frame, so a missed one would hold back all that follow. Keys stay held between
// calls until their "up". A key put down and up in the same frame shows only its final state.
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
    // A pass carries at most one click, so others wait their turn: two clicks at frame 10 go out
    // in passes 10 and 11.
    if (!clicks_.empty()) {
        input.click = clicks_.front();
        clicks_.pop_front();
    }
    return input;
}

}  // namespace replay
