// Every level's medal targets are within reach: each pack's committed replays, played through, clear
// every level they reach with gold, and every level that sets targets is cleared by one of them. The
// clears are the game's own pass events, each at the pass its committed trace finishes a level in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "game/game_keys.h"
#include "game/game_screen.h"
#include "level/medal.h"
#include "level/pack_names.h"
#include "platform/headless/headless.h"
#include "replay/replay_script.h"
#include "tests/test_support.h"
#include "ui/game_state.h"
#include "ui/pass_time.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

// A pack's committed replays: each played from level first (0 for the game's own, which start at its
// first level and play on; a named pack's levelNN.txt plays level NN).
struct PackReplays {
    std::string pack;
    std::vector<fs::path> scripts;
    bool fromFileNumber = false;
};

std::vector<fs::path> LevelScripts(const fs::path& folder) {
    std::vector<fs::path> scripts;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("level", 0) == 0 && it->path().extension() == ".txt") {
            scripts.push_back(it->path());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// The game's own levels with their replays under either rule set, and every pack installed with it
// with the replays in the folder of its name.
std::vector<PackReplays> CommittedPacks() {
    const fs::path replays = fs::path(DRIFTLE_SOURCE_DIR) / "tests" / "replays";
    PackReplays own{std::string(DRIFTLE_ASSET_DIR) + "/maps.txt", LevelScripts(replays), false};
    for (const fs::path& mended : LevelScripts(replays / "mended")) {
        own.scripts.push_back(mended);
    }
    std::vector<PackReplays> packs{own};
    std::vector<fs::path> installed;
    for (const auto& entry : fs::directory_iterator(fs::path(DRIFTLE_ASSET_DIR) / "packs")) {
        if (entry.path().extension() == ".txt") {
            installed.push_back(entry.path());
        }
    }
    std::sort(installed.begin(), installed.end());
    for (const fs::path& pack : installed) {
        packs.push_back({pack.string(), LevelScripts(replays / pack.stem()), true});
    }
    return packs;
}

// The passes at which the committed trace moves on from a level: to the next, or to the end screen.
std::vector<std::int64_t> FinishingPasses(const fs::path& trace) {
    std::istringstream rows(ReadAll(trace.string()));
    std::string row;
    std::getline(rows, row);  // the header: frame,state,level,...
    std::vector<std::int64_t> passes;
    std::optional<long> state;
    long level = 0;
    while (std::getline(rows, row)) {
        std::vector<std::string> fields(1);
        for (const char c : row) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        if (fields.size() < 3) {
            ADD_FAILURE() << trace << ": a short row: " << row;
            break;
        }
        const long nowState = std::stol(fields[1]);
        const long nowLevel = std::stol(fields[2]);
        const long end = static_cast<long>(STATE_END_SCREEN);
        if (state && (nowLevel > level || (nowState == end && *state != end))) {
            passes.push_back(std::stoll(fields[0]));
        }
        state = nowState;
        level = nowLevel;
    }
    return passes;
}

struct Clear {
    std::int64_t pass = 0;
    LevelResult result;
};

// The script played on pack from level first, as the replay program plays it; every clear in it.
std::vector<Clear> ClearsOf(const std::string& pack, long first, const fs::path& path) {
    std::string error;
    const std::optional<replay::Script> script = replay::ParseScript(ReadAll(path.string()), path.string(), error);
    EXPECT_TRUE(script) << error;
    if (!script) {
        return {};
    }
    headless::SetPass(0);
    testing_support::OpenScreen();
    headless::ReleaseAllKeys();
    headless::DiscardPendingEvents();
    headless::SetPictureCapture(false);
    Game game;
    game.UseRules(script->rules);
    EXPECT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    game.mapsPath = pack;
    EXPECT_EQ(ChooseFirstLevel(game, first), "");
    EXPECT_TRUE(game.CheckMapFile());
    game.LoadGame();
    std::vector<Clear> clears;
    std::size_t next = 0;
    for (std::int64_t frame = 0; frame <= script->lastFrame && game.Running(); ++frame) {
        for (; next < script->events.size() && script->events[next].frame == frame; ++next) {
            const replay::Event& event = script->events[next];
            if (event.kind == replay::Event::Kind::KeyDown || event.kind == replay::Event::Kind::KeyUp) {
                headless::HoldKey(StartingKeyboardKey(event.key), event.kind == replay::Event::Kind::KeyDown);
            } else if (event.kind == replay::Event::Kind::Click) {
                headless::PostClick(event.x, event.y);
            }
        }
        headless::SetPass(frame);
        const PassEvents events = game.Pass(platform::BeginPass());
        if (events.cleared) {
            clears.push_back({frame, *events.cleared});
        }
    }
    headless::ReleaseAllKeys();
    headless::SetPictureCapture(true);
    return clears;
}

TEST(MedalReplays, EachPacksReplaysClearEveryLevelWithTargetsAtGold) {
    const std::vector<PackReplays> packs = CommittedPacks();
    ASSERT_GE(packs.size(), 2u) << "the game's own levels and the installed packs";
    for (const PackReplays& pack : packs) {
        SCOPED_TRACE(pack.pack);
        const PackNames names = ReadPackNames(pack.pack);
        EXPECT_EQ(names.problems, std::vector<std::string>{}) << "its names file reads cleanly";
        std::vector<bool> cleared(names.targets.size(), false);
        ASSERT_FALSE(pack.scripts.empty()) << "a pack with no replays";
        for (const fs::path& script : pack.scripts) {
            SCOPED_TRACE(script.filename().string());
            const long first = pack.fromFileNumber ? std::stol(script.stem().string().substr(5)) : 1;
            const std::vector<Clear> clears = ClearsOf(pack.pack, first, script);
            fs::path trace = script;
            trace.replace_extension(".trace.csv");
            std::vector<std::int64_t> passes;
            for (const Clear& clear : clears) {
                passes.push_back(clear.pass);
            }
            EXPECT_EQ(passes, FinishingPasses(trace)) << "not played as the replay program plays it";
            EXPECT_FALSE(clears.empty()) << "it clears no level";
            for (const Clear& clear : clears) {
                const auto level = static_cast<std::size_t>(clear.result.level);
                const MedalTargets targets = level < names.targets.size() ? names.targets[level] : MedalTargets{};
                if (!targets.Any()) {
                    continue;
                }
                EXPECT_EQ(MedalOf(targets, clear.result.passes, clear.result.fans), Medal::Gold)
                    << "level " << level + 1 << " cleared in " << PassesAsTime(clear.result.passes) << " with "
                    << clear.result.fans << " fans";
                cleared[level] = true;
            }
        }
        for (std::size_t level = 0; level < names.targets.size(); ++level) {
            EXPECT_TRUE(cleared[level] || !names.targets[level].Any())
                << "level " << level + 1 << " sets targets no replay clears it at";
        }
    }
}

}  // namespace
