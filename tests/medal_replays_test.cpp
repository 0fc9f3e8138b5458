// Every level's medal targets are within reach: each pack's committed replays, played through, clear
// every level they reach with gold, and every level that sets targets is cleared by one of them. The
// clears are the game's own pass events, each at the pass its committed trace finishes a level in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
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
#include "progress/progress.h"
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

std::optional<replay::Script> ScriptAt(const fs::path& path) {
    std::string error;
    std::optional<replay::Script> script = replay::ParseScript(ReadAll(path.string()), path.string(), error);
    EXPECT_TRUE(script) << error;
    return script;
}

// A game on pack from level first, by the script's rules, as the replay program starts one.
void StartGame(Game& game, const std::string& pack, long first, const replay::Script& script) {
    headless::SetPass(0);
    testing_support::OpenScreen();
    game.UseRules(script.rules);
    EXPECT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    game.mapsPath = pack;
    EXPECT_EQ(ChooseFirstLevel(game, first), "");
    EXPECT_TRUE(game.CheckMapFile());
}

// The script played on game, as the replay program plays it, each pass's input and events told.
void Play(Game& game, const replay::Script& script,
          const std::function<void(std::int64_t, const platform::PassInput&, const PassEvents&)>& told) {
    headless::ReleaseAllKeys();
    headless::DiscardPendingEvents();
    headless::SetPictureCapture(false);
    std::size_t next = 0;
    for (std::int64_t frame = 0; frame <= script.lastFrame && game.Running(); ++frame) {
        for (; next < script.events.size() && script.events[next].frame == frame; ++next) {
            const replay::Event& event = script.events[next];
            if (event.kind == replay::Event::Kind::KeyDown || event.kind == replay::Event::Kind::KeyUp) {
                headless::HoldKey(StartingKeyboardKey(event.key), event.kind == replay::Event::Kind::KeyDown);
            } else if (event.kind == replay::Event::Kind::Click) {
                headless::PostClick(event.x, event.y);
            }
        }
        headless::SetPass(frame);
        const platform::PassInput input = platform::BeginPass();
        told(frame, input, game.Pass(input));
    }
    headless::ReleaseAllKeys();
    headless::SetPictureCapture(true);
}

struct Clear {
    std::int64_t pass = 0;
    LevelResult result;
};

// Every clear of the script played on pack from level first.
std::vector<Clear> ClearsOf(const std::string& pack, long first, const fs::path& path) {
    const std::optional<replay::Script> script = ScriptAt(path);
    if (!script) {
        return {};
    }
    Game game;
    StartGame(game, pack, first, *script);
    game.LoadGame();
    std::vector<Clear> clears;
    Play(game, *script, [&clears](std::int64_t pass, const platform::PassInput&, const PassEvents& events) {
        if (events.cleared) {
            clears.push_back({pass, *events.cleared});
        }
    });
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
                const MedalTargets targets =
                    level < names.targets.size() ? names.targets[level] : MedalTargets{};
                if (!targets.Any()) {
                    continue;
                }
                EXPECT_EQ(MedalOf(targets, clear.result.passes, clear.result.fans), Medal::Gold)
                    << "level " << level + 1 << " cleared in " << PassesAsTime(clear.result.passes)
                    << " with " << clear.result.fans << " fans";
                cleared[level] = true;
            }
        }
        for (std::size_t level = 0; level < names.targets.size(); ++level) {
            EXPECT_TRUE(cleared[level] || !names.targets[level].Any())
                << "level " << level + 1 << " sets targets no replay clears it at";
        }
    }
}

// The game's own levels in a folder of their own, with names that set the targets given.
std::string OwnLevelsWith(const std::string& name, const std::string& names) {
    const std::string pack = testing_support::WriteTempFile(
        "medal_replays/" + name + "/maps.txt", ReadAll(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt"));
    testing_support::WriteFile(PackNamesPath(pack), names);
    return pack;
}

struct PlayedToTheEnd {
    std::string firstBanner;  // the banner of level 1's clear
    LevelRecord record;       // level 1's, as the profile keeps it
    Medal shown = Medal::None;
    Medal tabled = Medal::None;
    headless::Picture endScreen;
};

// The committed run through the game's own three levels, played on pack with its progress kept in
// folder, to the end screen.
PlayedToTheEnd PlayToTheEnd(const std::string& pack, const fs::path& folder) {
    PlayedToTheEnd played;
    const std::optional<replay::Script> script =
        ScriptAt(fs::path(DRIFTLE_SOURCE_DIR) / "tests" / "replays" / "level3.txt");
    if (!script) {
        return played;
    }
    Game game;
    StartGame(game, pack, 1, *script);
    game.LoadGame();
    Progress progress;
    progress.profile.folder = folder.string();
    progress.Start(game);
    Play(game, *script, [&](std::int64_t, const platform::PassInput& input, const PassEvents& events) {
        progress.AfterPass(game, input, events);
        if (events.cleared && events.cleared->level == 0) {
            played.firstBanner = game.Info().banner;
        }
    });
    EXPECT_EQ(game.State(), STATE_END_SCREEN);
    if (const auto record = progress.profile.Find(progress.pack.key, 0, game.Rules())) {
        played.record = *record;
    }
    played.shown = game.Info().levels.at(0).bestMedal;
    if (!game.Results().empty()) {
        played.tabled = ResultMedal(game.Info(), game.Results().front());
    }
    played.endScreen = testing_support::DrawFrame([&game] { game.Draw(); });
    return played;
}

// Level 1's committed clear, 0:04.53 with one fan, against a target time it misses: silver, told in
// the banner's last line, kept in the profile, shown in the strip and in the end screen's table.
TEST(MedalReplays, AClearIsToldKeptAndTabledWithItsMedal) {
    const std::string aimed =
        OwnLevelsWith("aimed", "First breeze | 0:04.00 1\nOver the wall\nThe long climb\n");
    const fs::path folder = fs::path(aimed).parent_path() / "profile";
    fs::remove_all(folder);
    const PlayedToTheEnd silver = PlayToTheEnd(aimed, folder);
    const std::string banner = silver.firstBanner;
    EXPECT_EQ(banner.substr(banner.rfind('\n') + 1), "Silver: fans met  \u00b7  gold needs 0:04.00 or faster")
        << banner;
    EXPECT_EQ(silver.record.bestMedal, Medal::Silver);
    EXPECT_EQ(silver.shown, Medal::Silver);
    EXPECT_EQ(silver.tabled, Medal::Silver);
    EXPECT_NE(ReadAll((folder / "profile.ini").string()).find("\nmedal-level1 = silver\n"),
              std::string::npos);

    // Without targets: no medal anywhere, and the table's medal cell of level 1 stays empty.
    const std::string plain = OwnLevelsWith("plain", "First breeze\nOver the wall\nThe long climb\n");
    fs::remove_all(fs::path(plain).parent_path() / "profile");
    const PlayedToTheEnd none = PlayToTheEnd(plain, fs::path(plain).parent_path() / "profile");
    EXPECT_EQ(none.firstBanner.find("Silver"), std::string::npos) << none.firstBanner;
    EXPECT_EQ(none.record.bestMedal, Medal::None);
    EXPECT_EQ(none.tabled, Medal::None);
    // The first row of the table: its medal's cell differs, the name's beside it does not.
    const Rect medalCell{520, 286, 620, 316};
    const Rect nameCell{140, 286, 520, 316};
    auto differences = [&](const Rect& box) {
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                count += silver.endScreen.At(x, y) != none.endScreen.At(x, y);
            }
        }
        return count;
    };
    EXPECT_GT(differences(medalCell), 0) << "the medal is not in the table";
    EXPECT_EQ(differences(nameCell), 0);
}

}  // namespace
