// Recording a run as a replay script.
#include "replay/recorder.h"

#include "game/game_keys.h"

bool Recorder::Open(const std::string& path, RuleSet rules, const std::string& header, std::string& error) {
    if (!out.Open(path, error)) {
        return false;
    }
    out.Write(std::string("rules ") + RuleSetName(rules) + "\n" + header);
    out.EndPass();
    return true;
}

void Recorder::Pass(std::int64_t frame, const KeySet& keys, const std::optional<platform::Click>& click) {
    const std::string at = std::to_string(frame) + " ";
    for (const GameKey& key : GAME_KEYS) {
        const bool down = keys.Has(key.code);
        if (down != held_.Has(key.code)) {
            out.Write(at + (down ? "down " : "up ") + key.name + "\n");
            held_.Set(key.code, down);
        }
    }
    if (click) {
        out.Write(at + "click " + std::to_string(click->x) + " " + std::to_string(click->y) + "\n");
    }
    out.EndPass(frame);
    // Any line the next passes write is longer than this one, so it covers it whole.
    if ((frame + 1) % PASSES_PER_SECOND == 0) {
        out.WriteProvisional(at + "end\n");
    }
}

void Recorder::End(std::int64_t frame) {
    out.Write(std::to_string(frame) + " end\n");
    out.Close();
}
