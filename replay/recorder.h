// Recording a run as a replay script: the key downs and ups of the game's six keys and the clicks
// in game pixels, each at the pass the game saw it, and "end" at the last pass. Written as it goes,
// so a crash or a closed window loses at most the pass under way; and every second an "end" where
// the game got stands at the end of the file until the next line covers it, so a killed recording
// still replays to within a second of where the game got.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/pass_writer.h"
#include "game/rule_set.h"
#include "platform/core.h"
#include "platform/platform.h"

class Recorder {
public:
    PassWriter out;

    // The script opens with its rules line, then header: comment lines (each ending in a line feed),
    // flushed at once. False, with why in error, when the file cannot be opened; a file opened that
    // takes none of those lines is told by out.Failure(), as a failure at any later write is.
    bool Open(const std::string& path, RuleSet rules, const std::string& header, std::string& error);
    // What pass frame saw: the keys the game read, and the click it handled, if any.
    void Pass(std::int64_t frame, const KeySet& keys, const std::optional<platform::Click>& click);
    void End(std::int64_t frame);

private:
    KeySet held_;
};
