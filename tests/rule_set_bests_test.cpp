// Bests kept per rule set: a profile written before there was a choice holds 1030's, and is still
// written so for 1030; the mended bests and best runs stand apart in the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/game.h"
#include "progress/profile.h"
#include "progress/profile_text.h"
#include "progress/progress.h"
#include "tests/game_probe.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

const std::string kPack = PackKey("the bytes of a pack played under both sets");

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("rule_set_bests/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

Profile LoadedFrom(const fs::path& folder) {
    Profile profile;
    profile.folder = folder.string();
    std::string warning;
    profile.Load(warning);
    EXPECT_EQ(warning, "");
    return profile;
}

// As every game before the choice wrote it.
const std::string kOldFile =
    "; Driftle's progress: written by the game, read back at start.\n[driftle]\nversion = 1\n"
    "\n[pack " +
    kPack +
    "]\nname = more\nlevel1 = cleared passes=700 fans=2 points=2682\n"
    "level2 = cleared passes=900 fans=1 points=500\n";

TEST(RuleSetBests, AnOlderFileHolds1030BestsAndAMendedClearIsKeptApart) {
    const fs::path folder = FreshFolder("old_file");
    testing_support::WriteFile(folder / "profile.ini", kOldFile);
    Profile profile = LoadedFrom(folder);
    EXPECT_EQ(profile.Find(kPack, 0, RuleSet::Rules1030), (LevelRecord{true, 700, 2, 2682}));
    EXPECT_EQ(profile.Find(kPack, 0, RuleSet::Mended), std::nullopt);

    // Slower than the 1030 best, yet the first under mended; and 1030's stays as it was.
    std::string error;
    EXPECT_EQ(profile.RecordClear(kPack, "more", 0, RuleSet::Mended, {800, 3, 100}, nullptr, error),
              (NewBests{true, false, false, false}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(profile.RecordClear(kPack, "more", 0, RuleSet::Mended, {750, 3, 90}, nullptr, error),
              (NewBests{false, true, false, false}));
    EXPECT_EQ(profile.Find(kPack, 0, RuleSet::Rules1030), (LevelRecord{true, 700, 2, 2682}));
    EXPECT_EQ(profile.Find(kPack, 0, RuleSet::Mended), (LevelRecord{true, 750, 3, 100}));
    ASSERT_TRUE(profile.Save(error)) << error;

    // The 1030 bests are written to the byte as before, so an older game reads them; the mended
    // ones follow under their own keys.
    EXPECT_EQ(ReadAll((folder / "profile.ini").string()),
              kOldFile + "mended-level1 = cleared passes=750 fans=3 points=100\n");
    const Profile loaded = LoadedFrom(folder);
    EXPECT_EQ(loaded.packs, profile.packs);
}

// Two games saved over each other, one under each set and one under both: each set keeps its own
// best of every figure.
TEST(RuleSetBests, MergingTwoSavesKeepsEachSetsBest) {
    const fs::path folder = FreshFolder("merge");
    Profile first = LoadedFrom(folder);
    Profile second = LoadedFrom(folder);
    std::string error;
    first.RecordClear(kPack, "more", 0, RuleSet::Rules1030, {500, 3, 100}, nullptr, error);
    first.RecordClear(kPack, "more", 0, RuleSet::Mended, {600, 1, 300}, nullptr, error);
    ASSERT_TRUE(first.Save(error)) << error;
    // As the second game held it before the first saved.
    second.packs[kPack] = PackRecord{"more",
                                     {LevelRecord{true, 650, 2, 50}},
                                     {LevelRecord{true, 450, 4, 200}, LevelRecord{true, 90, 0, 9}}};
    ASSERT_TRUE(second.Save(error)) << error;
    const PackRecord merged{"more",
                            {LevelRecord{true, 500, 2, 100}},
                            {LevelRecord{true, 450, 1, 300}, LevelRecord{true, 90, 0, 9}}};
    EXPECT_EQ(second.packs.at(kPack), merged);
    EXPECT_EQ(LoadedFrom(folder).packs.at(kPack), merged);
}

TEST(RuleSetBests, EachSetKeepsItsOwnBestRunAndTheOldOneIs1030s) {
    const fs::path folder = FreshFolder("best_runs");
    Profile profile = LoadedFrom(folder);
    const BestRun classic{"rules 1030\n0 down D\n9 end\n", {{1, 2}}};
    const BestRun mended{"rules mended\n0 down A\n9 end\n", {{3, 4}}};
    std::string error;
    profile.RecordClear(kPack, "more", 1, RuleSet::Rules1030, {90, 1, 5}, &classic, error);
    profile.RecordClear(kPack, "more", 1, RuleSet::Mended, {95, 1, 5}, &mended, error);
    ASSERT_EQ(error, "");
    const fs::path runs = folder / "runs" / kPack;
    EXPECT_EQ(profile.BestRunPath(kPack, 1, RuleSet::Rules1030), (runs / "level-2.txt").string());
    EXPECT_EQ(profile.BestRunPath(kPack, 1, RuleSet::Mended), (runs / "level-2-mended.txt").string());
    EXPECT_EQ(ReadAll((runs / "level-2.txt").string()), classic.script);
    EXPECT_EQ(ReadAll((runs / "level-2-mended.txt").string()), mended.script);
    EXPECT_TRUE(fs::exists(runs / "level-2-mended.ghost"));
    EXPECT_EQ(profile.FindBestRun(kPack, 1, RuleSet::Mended)->script, mended.script);
    // A faster clear of one set with no run to keep takes only that set's run away.
    profile.RecordClear(kPack, "more", 1, RuleSet::Mended, {80, 1, 5}, nullptr, error);
    EXPECT_EQ(profile.FindBestRun(kPack, 1, RuleSet::Mended), std::nullopt);
    EXPECT_EQ(profile.FindBestRun(kPack, 1, RuleSet::Rules1030)->script, classic.script);
}

// A player's way through a pack is theirs whichever rules they cleared a level under.
TEST(RuleSetBests, ALevelOpensByAClearUnderEitherSet) {
    Profile profile;
    std::string error;
    profile.RecordClear(kPack, "more", 0, RuleSet::Mended, {90, 1, 5}, nullptr, error);
    profile.RecordClear(kPack, "more", 3, RuleSet::Rules1030, {90, 1, 5}, nullptr, error);
    const struct {
        int index;
        bool open;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOpen(profile, kPack, c.index, false), c.open) << "level " << c.index + 1;
    }
}

// The rules the player chose take the game only while it waits in its main menu, before a game
// starts: never a level under way, paused or finished.
TEST(RuleSetBests, TheNextRulesTakeTheGameOnlyBeforeItStarts) {
    Game game;
    Progress progress;
    progress.nextRules = [] { return RuleSet::Mended; };
    const struct {
        GameState state;
        RuleSet rules;
    } cases[] = {{STATE_PLAYING, RuleSet::Rules1030},
                 {STATE_PAUSED, RuleSet::Rules1030},
                 {STATE_END_SCREEN, RuleSet::Rules1030},
                 {STATE_MAIN_MENU, RuleSet::Mended}};
    for (const auto& c : cases) {
        game.UseRules(RuleSet::Rules1030);
        GameProbe::State(game) = c.state;
        progress.AfterPass(game, platform::PassInput{}, PassEvents{});
        EXPECT_EQ(game.Rules(), c.rules) << "state " << static_cast<int>(c.state);
    }
}

// The mended keys are read as strictly as the 1030 ones.
TEST(RuleSetBests, ABadMendedLineIsDamage) {
    const std::string head = "[driftle]\nversion = 1\n[pack " + kPack + "]\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {head + "mended-level0 = cleared passes=1 fans=0 points=0\n",
         "line 4: mended-level0 is not a level from mended-level1 to mended-level1000"},
        {head + "mended-level1001 = cleared passes=1 fans=0 points=0\n",
         "line 4: mended-level1001 is not a level from mended-level1 to mended-level1000"},
        {head + "mended-level1 = cleared passes=1 fans=0\n",
         "line 4: mended-level1 is \"cleared passes=1 fans=0\", not \"cleared passes=N fans=N points=N\" "
         "with "
         "whole numbers of 0 or more"},
        {head + "mended-level1 = cleared passes=1 fans=0 points=0\nmended-level1 = cleared passes=1 fans=0 "
                "points=0\n",
         "line 5: mended-level1 comes twice in [pack " + kPack + "]"},
    };
    for (const auto& c : cases) {
        std::map<std::string, PackRecord> packs;
        std::string error;
        EXPECT_FALSE(ReadProfileText(c.text, packs, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // A later game's key that only starts like one is passed over, as any other.
    std::map<std::string, PackRecord> packs;
    std::string error;
    EXPECT_TRUE(ReadProfileText(head + "mended-levels = 3\nmended = yes\n", packs, error)) << error;
}

}  // namespace
