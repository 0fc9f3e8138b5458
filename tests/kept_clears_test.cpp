// Clears the game could not keep, played through the game's own first level: what the banner and the
// level select tell the player, and that the profile and the best runs on disk still agree; the best
// runs of a damaged profile set aside with it; an older game's profile, whose runs are still raced;
// and what a game stopped in the middle of a save leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "game/game_keys.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "progress/ghost.h"
#include "progress/level_select_screen.h"
#include "progress/profile_text.h"
#include "progress/progress.h"
#include "replay/replay_script.h"
#include "tests/test_support.h"
#include "ui/pass_time.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteFile;

constexpr RuleSet kClassic = RuleSet::Rules1030;

std::string OwnPackKey() {
    return PackKey(ReadAll(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt"));
}

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("kept/" + name + "/.made", "")).parent_path();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Every file under folder, by its path there, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(folder).string()] = ReadAll(entry.path().string());
        }
    }
    return files;
}

// What is wrong between the profile on disk and the best runs beside it; empty when they agree:
// every best run in its place is the one its level's record vouches for, none waits beside its place
// (unless waitingAllowed: left by a game stopped in its save, when the run it beat may still stand
// in its place), and every run a record names is there.
std::string Disagreement(const fs::path& folder, bool waitingAllowed = false) {
    Profile profile;
    profile.folder = folder.string();
    std::string warning;
    profile.Load(warning);
    if (!warning.empty()) {
        return "the profile did not load: " + warning;
    }
    std::string wrong;
    std::error_code failed;
    if (!fs::is_directory(folder / "runs", failed)) {
        return {};
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder / "runs")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string key = entry.path().parent_path().filename().string();
        const std::string name = entry.path().filename().string();
        const bool mended = name.find("-mended") != std::string::npos;
        const int level = std::atoi(name.c_str() + 6);  // "level-N..."
        const std::string stable = profile.BestRunPath(key, level - 1, mended ? RuleSet::Mended : kClassic);
        const std::string ghost = stable.substr(0, stable.size() - 4) + ".ghost";
        if (entry.path() != stable && entry.path() != ghost) {
            if (!waitingAllowed) {
                wrong += " " + name + " waits beside its place;";
            }
            continue;
        }
        const auto run = profile.FindBestRun(key, level - 1, mended ? RuleSet::Mended : kClassic);
        std::string ghostText;
        std::string why;
        if (!run) {
            wrong += " " + name + " is no run its profile vouches for;";
        } else if (entry.path() == stable
                       ? ReadAll(stable) != run->script
                       : !GhostText(run->ghost, ghostText, why) || ReadAll(ghost) != ghostText) {
            // Only while the one named waits to take its place.
            if (!waitingAllowed) {
                wrong += " " + name + " is not the run its profile vouches for;";
            }
        }
    }
    for (const auto& [slot, seal] : profile.seals) {
        if (!profile.FindBestRun(slot.key, slot.index, slot.rules)) {
            wrong += " level " + std::to_string(slot.index + 1) + "'s run is named but not there;";
        }
    }
    return wrong;
}

// The game on its own levels, its progress kept in folder, as start-up leaves it.
void StartGame(Game& game, Progress& progress, const fs::path& folder) {
    headless::SetPass(0);  // the clock each game starts at, as a replay's: its points are its own
    testing_support::OpenScreen();
    ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    game.mapsPath = DefaultMapsPath();
    ASSERT_TRUE(game.CheckMapFile());
    game.LoadGame();
    progress.profile.folder = folder.string();
    progress.profile.lockWait = std::chrono::milliseconds(20);
    progress.Start(game);
}

// The updates the committed run through level 1 clears it in.
constexpr std::int64_t kLevel1Passes = 272;

// Plays the committed run through level 1 (a clear with a best run to keep), each
// pass's events to the progress as the game's screen gives them; the banner after it.
std::string PlayLevel1(Game& game, Progress& progress) {
    std::string error;
    const std::string path = std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/level1.txt";
    const std::optional<replay::Script> script = replay::ParseScript(ReadAll(path), path, error);
    EXPECT_TRUE(script) << error;
    if (!script) {
        return {};
    }
    headless::ReleaseAllKeys();
    headless::DiscardPendingEvents();
    headless::SetPictureCapture(false);
    std::size_t next = 0;
    for (std::int64_t frame = 0; frame <= script->lastFrame; ++frame) {
        for (; next < script->events.size() && script->events[next].frame == frame; ++next) {
            const replay::Event& event = script->events[next];
            if (event.kind == replay::Event::Kind::KeyDown || event.kind == replay::Event::Kind::KeyUp) {
                headless::HoldKey(StartingKeyboardKey(event.key), event.kind == replay::Event::Kind::KeyDown);
            } else if (event.kind == replay::Event::Kind::Click) {
                headless::PostClick(event.x, event.y);
            }
        }
        headless::SetPass(frame);
        const platform::PassInput input = platform::BeginPass();
        const PassEvents events = game.Pass(input);
        progress.AfterPass(game, input, events);
    }
    headless::ReleaseAllKeys();
    headless::SetPictureCapture(true);
    EXPECT_FALSE(game.Results().empty()) << "level 1 was not cleared";
    return game.Info().banner;
}

// The banner's second line alone: the medal's line may follow it.
std::string SecondLine(const std::string& banner) {
    const std::size_t end = banner.find('\n');
    if (end == std::string::npos) {
        return {};
    }
    const std::size_t next = banner.find('\n', end + 1);
    return banner.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
}

// A slower clear of level 1 with a run of its own, kept as the game keeps one.
const BestRun kOldRun{"rules 1030\n0 down D\n99998 end\n", {{1, 2}, {3, 4}}};
void KeepASlowerRun(const fs::path& folder) {
    Profile seed;
    seed.folder = folder.string();
    std::string error;
    seed.Load(error);
    seed.RecordClear(OwnPackKey(), "Driftle", 0, kClassic, {99999, 9, 1}, &kOldRun, error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(seed.Save(error)) << error;
}

// The file size limit of the process, for a while: a write past it fails ("File too large") as on a
// full disk, even for root, where a full file system cannot be had.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t most) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = most;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

void SetMode(const fs::path& path, fs::perms mode) {
    fs::permissions(path, mode);
}

// Each way a save fails, played through: the banner says the clear was not kept and why, in place of
// its celebration; the level select says so until a save goes through; the files on disk are as
// they were (or, where only the run could not be written, the record is kept without one), and the
// profile and its runs agree.
TEST(KeptClears, ASaveThatFailsIsToldAndLeavesTheProfileAndItsRunsAgreeing) {
    struct Failure {
        const char* label;
        bool meaninglessAsRoot;
        std::function<void(const fs::path&)> block;
        std::function<void(const fs::path&)> unblock;
        std::string bannerLine;  // the banner's second line
        std::string notKept;     // what the level select says
        bool onlyTheRun;         // the record is kept, its run is not
        bool forTheSession;      // the level select says it until the game starts again
    };
    const std::string runs = "runs/" + OwnPackKey();
    std::unique_ptr<platform::FileLock> otherGame;
    std::unique_ptr<FileSizeLimit> full;
    const Failure failures[] = {
        {"the folders are read-only", true,
         [&](const fs::path& folder) {
             for (const fs::path& path : {folder / runs, folder / "runs", folder}) {
                 SetMode(path, fs::perms::owner_read | fs::perms::owner_exec);
             }
         },
         [&](const fs::path& folder) {
             for (const fs::path& path : {folder, folder / "runs", folder / runs}) {
                 SetMode(path, fs::perms::owner_all);
             }
         },
         "Not saved: permission denied", "The last clear was not saved: permission denied", false, false},
        // The run can be written beside its place, the profile naming it cannot: the run goes again.
        {"only the profile's folder is read-only", true,
         [&](const fs::path& folder) { SetMode(folder, fs::perms::owner_read | fs::perms::owner_exec); },
         [&](const fs::path& folder) { SetMode(folder, fs::perms::owner_all); },
         "Not saved: permission denied", "The last clear was not saved: permission denied", false, false},
        {"a folder stands where the profile is written first", false,
         [&](const fs::path& folder) {
             fs::create_directory(folder / (".profile.ini." + std::to_string(::getpid()) + ".saving"));
         },
         [&](const fs::path& folder) {
             fs::remove(folder / (".profile.ini." + std::to_string(::getpid()) + ".saving"));
         },
         "Not saved: something is in the way", "The last clear was not saved: something is in the way", false,
         false},
        {"the file system is full", false,
         [&](const fs::path&) { full = std::make_unique<FileSizeLimit>(0); },
         [&](const fs::path&) { full.reset(); }, "Not saved: file too large",
         "The last clear was not saved: file too large", false, false},
        {"another game holds the folder's lock", false,
         [&](const fs::path& folder) {
             otherGame = std::make_unique<platform::FileLock>((folder / "profile.ini.lock").string(),
                                                              std::chrono::milliseconds(0));
             ASSERT_TRUE(otherGame->Held());
         },
         [&](const fs::path&) { otherGame.reset(); }, "Not saved: another game is saving",
         "The last clear was not saved: another game is saving", false, false},
        {"a folder stands where the profile goes", false,
         [&](const fs::path& folder) {
             fs::rename(folder / "profile.ini", folder / "kept.ini");
             WriteFile(folder / "profile.ini" / "inside", "the player's own");
         },
         [&](const fs::path& folder) {
             fs::remove_all(folder / "profile.ini");
             fs::rename(folder / "kept.ini", folder / "profile.ini");
         },
         "Not saved: something else stands where the profile goes",
         "Progress is not being kept: something else stands where the profile goes", false, true},
        {"a file stands where the runs go", false,
         [&](const fs::path& folder) {
             fs::remove_all(folder / "runs");
             WriteFile(folder / "runs", "a file");
         },
         [&](const fs::path& folder) { fs::remove(folder / "runs"); },
         "Best run not kept: a file stands where a folder goes",
         "The last best run was not kept: a file stands where a folder goes", true, false},
    };
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    ASSERT_GT(platform::TextWidth(font, "x"), 0) << "no font to measure with";
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.label);
        if (failure.meaninglessAsRoot && ::geteuid() == 0) {
            std::printf("skipped (root writes whatever the mode): %s\n", failure.label);
            continue;
        }
        const fs::path folder = FreshFolder("failing");
        KeepASlowerRun(folder);
        const std::map<std::string, std::string> before = FilesIn(folder);
        failure.block(folder);
        Game game;
        Progress progress;
        StartGame(game, progress, folder);
        EXPECT_EQ(progress.NotKept(), failure.forTheSession ? failure.notKept : "");
        const std::string banner = PlayLevel1(game, progress);
        failure.unblock(folder);

        EXPECT_EQ(SecondLine(banner), failure.bannerLine) << banner;
        EXPECT_EQ(progress.NotKept(), failure.notKept);
        // Both fit where they are drawn, in the font they are drawn in.
        EXPECT_LE(platform::TextWidth(font, banner.substr(0, banner.find('\n'))),
                  BANNER_TEXT_BOX.right - BANNER_TEXT_BOX.left);
        EXPECT_LE(platform::TextWidth(font, SecondLine(banner)),
                  BANNER_TEXT_BOX.right - BANNER_TEXT_BOX.left);
        EXPECT_LE(platform::TextWidth(font, progress.NotKept()), NOT_KEPT_BOX.right - NOT_KEPT_BOX.left);
        // ... and the level select draws it there.
        LevelSelectScreen select(game, progress, FindPacks("", ""));
        const headless::Picture& picture = testing_support::DrawFrame([&select] { select.Draw(); });
        int lit = 0;
        for (int y = NOT_KEPT_BOX.top; y < NOT_KEPT_BOX.bottom; ++y) {
            for (int x = NOT_KEPT_BOX.left; x < NOT_KEPT_BOX.right; ++x) {
                lit += (picture.At(x, y) & 0xFFFFFFu) != (select.Background() & 0xFFFFFFu);
            }
        }
        EXPECT_GT(lit, 0) << "the level select does not say it";

        if (failure.onlyTheRun) {
            Profile kept;
            kept.folder = folder.string();
            std::string warning;
            kept.Load(warning);
            ASSERT_TRUE(kept.Find(OwnPackKey(), 0, kClassic));
            EXPECT_EQ(kept.Find(OwnPackKey(), 0, kClassic)->bestPasses, kLevel1Passes);
            EXPECT_EQ(kept.FindBestRun(OwnPackKey(), 0, kClassic), std::nullopt);
        } else {
            EXPECT_EQ(FilesIn(folder), before) << "a file changed though nothing could be kept";
        }
        EXPECT_EQ(Disagreement(folder), "");

        // Once the way is clear, the next save goes through, and the level select says no more.
        Game again;
        StartGame(again, progress, folder);
        const std::string next = PlayLevel1(again, progress);
        EXPECT_EQ(progress.NotKept(), "");
        EXPECT_EQ(SecondLine(next).find("not"), std::string::npos) << next;
        EXPECT_EQ(Disagreement(folder), "");
    }
}

// A damaged profile goes aside with the best runs it vouched for, under the same suffix: the fresh
// start neither races them nor writes over them, and keeps runs of its own.
TEST(KeptClears, ADamagedProfileTakesItsBestRunsAsideWithIt) {
    const fs::path folder = FreshFolder("damaged");
    const std::string runs = "runs/" + OwnPackKey();
    for (const std::string suffix : {".damaged", ".damaged-2"}) {
        SCOPED_TRACE(suffix);
        KeepASlowerRun(folder);
        const std::map<std::string, std::string> kept = FilesIn(folder / "runs");
        WriteFile(folder / "profile.ini", "this is no profile [[[\n");
        Game game;
        Progress progress;
        StartGame(game, progress, folder);
        EXPECT_FALSE(fs::exists(folder / "runs"));
        EXPECT_EQ(ReadAll((folder / ("profile.ini" + suffix)).string()), "this is no profile [[[\n");
        EXPECT_EQ(FilesIn(folder / ("runs" + suffix)), kept);
        EXPECT_EQ(progress.profile.FindBestRun(OwnPackKey(), 0, kClassic), std::nullopt);
        EXPECT_EQ(progress.NotKept(), "");

        EXPECT_EQ(SecondLine(PlayLevel1(game, progress)), "First clear!");
        EXPECT_EQ(FilesIn(folder / ("runs" + suffix)), kept) << "the runs set aside were written over";
        const auto run = progress.profile.FindBestRun(OwnPackKey(), 0, kClassic);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->ghost.size(), static_cast<std::size_t>(kLevel1Passes));
        EXPECT_EQ(ReadAll((folder / runs / "level-1.txt").string()), run->script);
        EXPECT_EQ(Disagreement(folder), "");
        fs::remove_all(folder / "runs");
        fs::remove(folder / "profile.ini");
    }
}

// A profile an older game wrote names no runs: each is still raced as it was, while it is of its
// record's best time (an older game may have kept a run whose record it then failed to save); a new
// best run of it is named.
TEST(KeptClears, AnOlderGamesProfileStillRacesItsRuns) {
    const fs::path played = FreshFolder("played");
    {
        Game game;
        Progress progress;
        StartGame(game, progress, played);
        PlayLevel1(game, progress);
    }
    const std::string newer = ReadAll((played / "profile.ini").string());
    const std::string runLine = "run-level1 = ";
    ASSERT_NE(newer.find(runLine), std::string::npos) << newer;
    const std::string older =
        newer.substr(0, newer.find(runLine)) + newer.substr(newer.find('\n', newer.find(runLine)) + 1);
    const struct {
        const char* label;
        std::string text;
        bool raced;
    } cases[] = {
        {"its record's run", older, true},
        {"a run of another time",
         [&] {
             std::string text = older;
             text.replace(text.find("passes=272"), 10, "passes=300");
             return text;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("older");
        fs::copy(played / "runs", folder / "runs", fs::copy_options::recursive);
        WriteFile(folder / "profile.ini", c.text);
        Game game;
        Progress progress;
        StartGame(game, progress, folder);
        EXPECT_EQ(progress.profile.FindBestRun(OwnPackKey(), 0, kClassic).has_value(), c.raced);
        EXPECT_TRUE(progress.profile.seals.empty());
        // Saved again without a new best, it still names none, and its run stays.
        std::string error;
        ASSERT_TRUE(progress.profile.Save(error)) << error;
        EXPECT_EQ(progress.profile.FindBestRun(OwnPackKey(), 0, kClassic).has_value(), c.raced);
        if (!c.raced) {
            // Beaten, the run is named from then on.
            EXPECT_EQ(SecondLine(PlayLevel1(game, progress)), "New best time!");
            EXPECT_NE(ReadAll((folder / "profile.ini").string()).find(runLine), std::string::npos);
            EXPECT_TRUE(progress.profile.FindBestRun(OwnPackKey(), 0, kClassic));
        }
        EXPECT_EQ(Disagreement(folder), "");
    }
}

// Wherever a game is stopped in a save, what is on disk is one profile and its runs: a run written
// and not yet named is not raced, and one named before it took its place is read where it waits,
// until the next save puts it there.
TEST(KeptClears, AGameStoppedInTheMiddleOfASaveLeavesTheNamedRunRaced) {
    const BestRun newRun{"rules 1030\n0 down A\n49 end\n", {{5, 6}, {7, 8}, {9, 10}}};
    std::string ghostText;
    std::string error;
    ASSERT_TRUE(GhostText(newRun.ghost, ghostText, error));
    const RunSeal newSeal{RunScriptHash(newRun.script), platform::ContentHash(ghostText)};
    enum class Stop { Written, Named, HalfInPlace };
    const struct {
        const char* label;
        Stop stop;
    } cases[] = {
        {"written beside their places, the profile not yet saved", Stop::Written},
        {"the profile saved, the run not yet in its place", Stop::Named},
        {"the script in its place, the ghost not yet", Stop::HalfInPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("stopped");
        KeepASlowerRun(folder);
        Profile before;
        before.folder = folder.string();
        before.Load(error);
        const std::string script = before.BestRunPath(OwnPackKey(), 0, kClassic);
        const std::string ghost = script.substr(0, script.size() - 4) + ".ghost";
        WriteFile(Profile::WaitingPath(script, newSeal.script), newRun.script);
        WriteFile(Profile::WaitingPath(ghost, newSeal.ghost), ghostText);
        if (c.stop != Stop::Written) {
            Profile named = before;
            named.packs[OwnPackKey()].levels[0].bestPasses = 3;
            named.seals[LevelSlot{OwnPackKey(), kClassic, 0}] = newSeal;
            std::string text;
            ASSERT_TRUE(ProfileText(named.packs, named.seals, text, error)) << error;
            WriteFile(folder / "profile.ini", text);
        }
        if (c.stop == Stop::HalfInPlace) {
            fs::rename(Profile::WaitingPath(script, newSeal.script), script);
        }
        Profile after;
        after.folder = folder.string();
        after.Load(error);
        EXPECT_EQ(error, "");
        const auto raced = after.FindBestRun(OwnPackKey(), 0, kClassic);
        ASSERT_TRUE(raced);
        EXPECT_EQ(raced->script, c.stop == Stop::Written ? kOldRun.script : newRun.script);
        EXPECT_EQ(Disagreement(folder, true), "");
        // The next save puts a named run in its place, and leaves one never named where it is.
        ASSERT_TRUE(after.Save(error)) << error;
        EXPECT_EQ(ReadAll(script), c.stop == Stop::Written ? kOldRun.script : newRun.script);
        EXPECT_EQ(fs::exists(Profile::WaitingPath(script, newSeal.script)), c.stop == Stop::Written);
        EXPECT_EQ(Disagreement(folder, c.stop == Stop::Written), "");
    }
}

}  // namespace

namespace {

// The banner of a clear that beats no best time tells the time still to beat; one that sets it, or a
// first clear, has none to tell.
TEST(KeptClears, TheBannerTellsTheBestTimeStillToBeat) {
    const fs::path played = FreshFolder("best to beat");
    {
        Game game;
        Progress progress;
        StartGame(game, progress, played);
        EXPECT_EQ(SecondLine(PlayLevel1(game, progress)), "First clear!");
    }
    const std::string kept = ReadAll((played / "profile.ini").string());
    ASSERT_NE(kept.find("passes=272"), std::string::npos) << kept;
    const struct {
        const char* label;
        const char* passes;  // the best time kept before the run
        std::string secondLine;
    } cases[] = {
        {"the same time again", "passes=272", "Best: " + PassesAsTime(kLevel1Passes)},
        {"slower than the best", "passes=200", "Best: " + PassesAsTime(200)},
        {"faster than the best", "passes=300", "New best time!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("best to beat");
        std::string text = kept;
        const std::size_t record = text.find("passes=272");
        text.replace(record, 10, c.passes);
        // Points no run of the level reaches, so that only its time is raced.
        const std::size_t points = text.find("points=", record) + 7;
        text.replace(points, text.find_first_not_of("0123456789", points) - points, "999999");
        WriteFile(folder / "profile.ini", text);
        Game game;
        Progress progress;
        StartGame(game, progress, folder);
        EXPECT_EQ(SecondLine(PlayLevel1(game, progress)), c.secondLine);
    }
}

}  // namespace
