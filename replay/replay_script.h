// Replay scripts: one scripted event per line, checked line by line as they are read; the game
// watches them in its window, read whole before it starts, and the replay program plays them
// headless as they are read (script_feed.h).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/rule_set.h"
#include "platform/core.h"
#include "platform/platform.h"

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
    // What its "rules" line names; a script without one was made before there was a choice.
    RuleSet rules = RuleSet::Rules1030;
};

// A day of play at 60 passes a second is more than any run: a later frame is a mistake, not a plan.
inline constexpr std::int64_t MAX_SCRIPT_FRAME = 24LL * 60 * 60 * PASSES_PER_SECOND - 1;
// No line of a script needs more; a longer one is refused before it is split into words.
inline constexpr std::size_t MAX_SCRIPT_LINE = 4096;

// The lines of a script checked one at a time as its bytes come, each event handed on as its line
// ends: what it keeps is the line under way, never more of it than a line may be, and what the next
// line is checked against.
class ScriptLines {
public:
    explicit ScriptLines(std::string fileName);
    // Takes the bytes of piece up to the end of the first line that holds an event, or all of them
    // when none does, and says how many it took; that line's event goes into event. Once the script
    // is refused it takes nothing more.
    std::size_t Take(std::string_view piece, std::optional<Event>& event);
    // After the last byte: the event of a last line that had no line feed.
    std::optional<Event> Finish();
    bool Refused() const { return !error_.empty(); }
    // "FILE:LINE: what is wrong", once refused.
    const std::string& Error() const { return error_; }
    // What the "rules" line named, once read (else the rules of a script without one).
    RuleSet Rules() const { return rules_; }

private:
    bool Line(std::string_view line, std::optional<Event>& event);
    bool RulesLine(const std::vector<std::string>& parts);
    bool Fail(const std::string& what);

    std::string fileName_;
    std::string line_;
    int lineNumber_ = 0;
    bool ended_ = false;
    bool rulesRead_ = false;
    std::optional<std::int64_t> lastFrame_;  // of the last event, which the next may not come before
    RuleSet rules_ = RuleSet::Rules1030;
    std::string error_;
};

// Reads a script a piece at a time, as it comes from its file: what it keeps is the events and the
// line under way, never more of a line than a line may be. Keeping nothing, it only checks the
// script: what it gives then is its rules and last frame, with no events.
class ScriptReader {
public:
    enum class Keep { Events, Nothing };
    explicit ScriptReader(std::string fileName, Keep keep = Keep::Events);
    // The next bytes of the file. False once the script is refused.
    bool Take(std::string_view piece);
    // After the last piece: the script, or none when it was refused.
    std::optional<Script> Finish();
    // "FILE:LINE: what is wrong", once refused.
    const std::string& Error() const { return lines_.Error(); }

private:
    void Add(const Event& event);

    ScriptLines lines_;
    Keep keep_;
    Script script_;
};

// Parses a whole script at once; on failure returns nothing and sets error to "FILE:LINE: what is
// wrong".
std::optional<Script> ParseScript(std::string_view text, const std::string& fileName, std::string& error);

// The input of each pass as the script gives it: the keys held from the events so far (on the
// keyboard keys of the starting bindings, StartingKeyboardKey), and the clicks in file order, one a pass as
// the window system hands them out, so two clicks of one frame reach the game in that pass and the next.
class ScriptInput {
public:
    explicit ScriptInput(const Script& script) : script_(script) {}
    // The input of pass frame, after every event of that frame; none past the script's last pass.
    std::optional<platform::PassInput> Next(std::int64_t frame);

private:
    const Script& script_;
    std::size_t next_ = 0;
    KeySet held_;
    std::deque<platform::Click> clicks_;
};

}  // namespace replay
