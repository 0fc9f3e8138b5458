// Medals: the targets a names file sets, what a clear earns against them and how the game words it;
// the best medal kept in the profile beside the bests; a clear's banner and the level select's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "level/medal.h"
#include "level/pack_names.h"
#include "progress/profile.h"
#include "progress/profile_text.h"
#include "progress/progress.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

MedalTargets Targets(std::optional<std::int64_t> hundredths, std::optional<int> fans) {
    return MedalTargets{hundredths, fans};
}

// 60 passes a second: 300 passes show 0:05.00, 301 show 0:05.01.
TEST(Medal, AClearEarnsByTheTargetsItMeetsAsItsTimeIsShown) {
    const struct {
        const char* label;
        MedalTargets targets;
        std::int64_t passes;
        int fans;
        Medal medal;
    } cases[] = {
        {"both met", Targets(500, 1), 300, 1, Medal::Gold},
        {"both met with room", Targets(500, 1), 200, 0, Medal::Gold},
        {"the time a pass over", Targets(500, 1), 301, 1, Medal::Silver},
        {"a fan over", Targets(500, 1), 300, 2, Medal::Silver},
        {"neither", Targets(500, 1), 301, 2, Medal::Bronze},
        // A pass under a hundredth more is shown as the same time, and meets it.
        {"the time cut as shown", Targets(501, 1), 301, 1, Medal::Gold},
        {"no fans asked, none used", Targets(500, 0), 300, 0, Medal::Gold},
        {"no fans asked, one used", Targets(500, 0), 300, 1, Medal::Silver},
        {"a time alone, met", Targets(500, std::nullopt), 300, 9, Medal::Gold},
        {"a time alone, missed", Targets(500, std::nullopt), 301, 0, Medal::Bronze},
        {"fans alone, met", Targets(std::nullopt, 2), 99999, 2, Medal::Gold},
        {"fans alone, missed", Targets(std::nullopt, 2), 1, 3, Medal::Bronze},
        {"no targets", Targets(std::nullopt, std::nullopt), 1, 0, Medal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MedalOf(c.targets, c.passes, c.fans), c.medal);
    }
}

TEST(Medal, TargetsReadAsTheGameShowsTimesOrNotAtAll) {
    const struct {
        const char* text;
        std::optional<MedalTargets> targets;  // none: refused
    } cases[] = {
        {"0:09.50 1", Targets(950, 1)},
        {"  0:09.50 \t 0  ", Targets(950, 0)},
        {"12:00.01 999", Targets(72001, 999)},
        {"- 2", Targets(std::nullopt, 2)},
        {"0:09.50 -", Targets(950, std::nullopt)},
        {"- -", Targets(std::nullopt, std::nullopt)},
        {"", std::nullopt},
        {"0:09.50", std::nullopt},
        {"0:09.50 1 2", std::nullopt},
        {"9.50 1", std::nullopt},
        {"0:9.50 1", std::nullopt},
        {"0:09.5 1", std::nullopt},
        {"0:60.00 1", std::nullopt},
        {"0:09,50 1", std::nullopt},
        {"0:09.50x 1", std::nullopt},
        {"1000:00.00 1", std::nullopt},
        {"0:00.00 1", std::nullopt},
        {"0:09.50 -1", std::nullopt},
        {"0:09.50 +1", std::nullopt},
        {"0:09.50 1000", std::nullopt},
        {"0:09.50 one", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MedalTargets targets = Targets(1, 1);
        std::string error;
        EXPECT_EQ(ReadMedalTargets(c.text, targets, error), c.targets.has_value());
        if (c.targets) {
            EXPECT_EQ(targets, *c.targets);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(targets, Targets(1, 1)) << "left as it was";
            EXPECT_NE(error, "");
        }
    }
}

TEST(Medal, ANamesLineEndsWithItsTargetsAndABadOneIsAProblemNeverTheName) {
    const struct {
        const char* label;
        std::string bytes;
        std::vector<std::string> levels;
        std::vector<MedalTargets> targets;
        std::vector<std::string> problems;
    } cases[] = {
        {"an old file", "First\nSecond\n", {"First", "Second"}, {{}, {}}, {}},
        {"targets on one line of two",
         "Stepping stones | 0:09.50 1\nChimney\n",
         {"Stepping stones", "Chimney"},
         {Targets(950, 1), {}},
         {}},
        {"blanks before the bar and a line end of another system",
         "First   | - 2\r\n",
         {"First"},
         {Targets(std::nullopt, 2)},
         {}},
        {"the last bar parts them", "Here | there | 0:01.00 0\n", {"Here | there"}, {Targets(100, 0)}, {}},
        {"a bar without blanks is the name's", "Here|0:01.00 0\n", {"Here|0:01.00 0"}, {{}}, {}},
        {"a level with targets and no name", " | 0:01.00 0\n", {""}, {Targets(100, 0)}, {}},
        {"a bad suffix keeps the name and counts the title's line",
         "# title: Aims\nFirst | 0:01.00 0\nSecond | soon\n",
         {"First", "Second"},
         {Targets(100, 0), {}},
         {"line 3: the targets \"soon\" are not a time and a count of fans (such as \"0:09.50 1\", either - "
          "for "
          "none)"}},
        {"a bad fan count",
         "First | 0:01.00 x\n",
         {"First"},
         {{}},
         {"line 1: the target fans \"x\" are not a count from 0 to 999 (or -)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const PackNames names = ParsePackNames(c.bytes);
        EXPECT_EQ(names.levels, c.levels);
        EXPECT_EQ(names.targets, c.targets);
        EXPECT_EQ(names.problems, c.problems);
    }
}

TEST(Medal, TheBannerSaysWhatAClearEarnedAndWhatTheNextNeeds) {
    const struct {
        MedalTargets targets;
        std::int64_t passes;
        int fans;
        std::string verdict;
    } cases[] = {
        {Targets(500, 1), 300, 1, "Gold: both targets met"},
        {Targets(500, 1), 300, 3, "Silver: time met  \u00b7  gold needs 1 fan or fewer"},
        {Targets(500, 0), 300, 3, "Silver: time met  \u00b7  gold needs no fans"},
        {Targets(500, 2), 600, 1, "Silver: fans met  \u00b7  gold needs 0:05.00 or faster"},
        {Targets(500, 2), 600, 3, "Bronze  \u00b7  silver needs 0:05.00 or 2 fans, gold both"},
        {Targets(500, std::nullopt), 300, 3, "Gold: target time met"},
        {Targets(500, std::nullopt), 600, 3, "Bronze  \u00b7  gold needs 0:05.00 or faster"},
        {Targets(std::nullopt, 0), 600, 0, "Gold: target fans met"},
        {Targets(std::nullopt, 3), 600, 4, "Bronze  \u00b7  gold needs 3 fans or fewer"},
        {Targets(std::nullopt, std::nullopt), 600, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(MedalVerdict(c.targets, c.passes, c.fans), c.verdict);
    }
}

// The level select's line: the medal in place of "cleared", at least bronze for a clear kept before
// its pack set targets; what gold asks while open.
TEST(Medal, TheLevelSelectNamesTheMedalOrWhatGoldAsks) {
    const LevelRecord silver{true, 723, 2, 2682, Medal::Silver};
    const LevelRecord older{true, 723, 2, 2682, Medal::None};
    const struct {
        const char* label;
        std::optional<LevelRecord> record;
        MedalTargets targets;
        bool open;
        std::string state;
    } cases[] = {
        {"a medal kept", silver, Targets(950, 1), true,
         "Silver   best 0:12.05   fewest fans 2   2682 points"},
        {"a clear from before the targets", older, Targets(950, 1), true,
         "Bronze   best 0:12.05   fewest fans 2   2682 points"},
        {"a pack without targets", older, {}, true, "cleared   best 0:12.05   fewest fans 2   2682 points"},
        {"the medal and the time made with an assist",
         LevelRecord{true, 723, 2, 2682, Medal::Silver, true, false, false, true}, Targets(950, 1), true,
         "Silver*   best 0:12.05*   fewest fans 2   2682 points"},
        {"the points made with an assist, no targets",
         LevelRecord{true, 723, 2, 2682, Medal::None, false, false, true},
         {},
         true,
         "cleared   best 0:12.05   fewest fans 2   2682 points*"},
        {"open, both targets", std::nullopt, Targets(950, 1), true, "gold: 0:09.50, 1 fan"},
        {"open, a time alone", std::nullopt, Targets(950, std::nullopt), true, "gold: 0:09.50"},
        {"open, fans alone", std::nullopt, Targets(std::nullopt, 0), true, "gold: no fans"},
        {"open, no targets", std::nullopt, {}, true, ""},
        {"locked", std::nullopt, Targets(950, 1), false, "locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LevelState(c.record, c.targets, c.open), c.state);
    }
}

const std::string kPack = PackKey("the bytes of a pack with targets");

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("medals/" + name + "/.made", "")).parent_path();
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

// The best medal is a clear's own: a later worse clear keeps it, and it is kept with each rule set on
// a line an older game passes over.
TEST(Medal, TheBestMedalIsKeptOnItsOwnLineUnderEachSet) {
    const fs::path folder = FreshFolder("kept");
    Profile profile = LoadedFrom(folder);
    std::string error;
    profile.RecordClear(kPack, "aims", 0, RuleSet::Rules1030, {700, 2, 100, Medal::Bronze}, nullptr, error);
    profile.RecordClear(kPack, "aims", 0, RuleSet::Rules1030, {650, 3, 90, Medal::Silver}, nullptr, error);
    profile.RecordClear(kPack, "aims", 0, RuleSet::Rules1030, {900, 1, 80, Medal::Bronze}, nullptr, error);
    profile.RecordClear(kPack, "aims", 1, RuleSet::Mended, {800, 0, 100, Medal::Gold}, nullptr, error);
    profile.RecordClear(kPack, "aims", 2, RuleSet::Mended, {800, 0, 100, Medal::None}, nullptr, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(profile.Find(kPack, 0, RuleSet::Rules1030), (LevelRecord{true, 650, 1, 100, Medal::Silver}));
    ASSERT_TRUE(profile.Save(error)) << error;
    const std::string text = testing_support::ReadAll((folder / "profile.ini").string());
    EXPECT_NE(text.find("level1 = cleared passes=650 fans=1 points=100\nmedal-level1 = silver\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("mended-level2 = cleared passes=800 fans=0 points=100\nmedal-mended-level2 = gold\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("medal-mended-level3"), std::string::npos) << "a level without targets has none";
    EXPECT_EQ(LoadedFrom(folder).packs, profile.packs);

    // What an older game makes of it: the levels' lines as they always were.
    std::map<std::string, PackRecord> packs;
    ASSERT_TRUE(ReadProfileText(text, packs, error)) << error;
    EXPECT_EQ(packs.at(kPack).levels.at(0).bestMedal, Medal::Silver);
}

TEST(Medal, AMedalLineIsReadStrictlyAndOnlyBesideAClear) {
    const std::string head = "[driftle]\nversion = 1\n[pack " + kPack + "]\nname = aims\n";
    const struct {
        const char* label;
        std::string lines;
        bool sound;
        Medal medal;  // of level 1 under 1030
    } cases[] = {
        {"before its level's line", "medal-level1 = gold\nlevel1 = cleared passes=9 fans=0 points=1\n", true,
         Medal::Gold},
        {"bronze", "level1 = cleared passes=9 fans=0 points=1\nmedal-level1 = bronze\n", true, Medal::Bronze},
        {"of a level not cleared", "level1 = cleared passes=9 fans=0 points=1\nmedal-level2 = gold\n", true,
         Medal::None},
        {"a later game's key", "level1 = cleared passes=9 fans=0 points=1\nmedal-best = gold\n", true,
         Medal::None},
        {"another word", "level1 = cleared passes=9 fans=0 points=1\nmedal-level1 = platinum\n", false,
         Medal::None},
        {"a level past the last", "level1 = cleared passes=9 fans=0 points=1\nmedal-level1001 = gold\n",
         false, Medal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<std::string, PackRecord> packs;
        std::string error;
        EXPECT_EQ(ReadProfileText(head + c.lines, packs, error), c.sound) << error;
        if (c.sound) {
            EXPECT_EQ(packs.at(kPack).levels.at(0).bestMedal, c.medal);
            EXPECT_LE(packs.at(kPack).levels.size(), 1u);
        }
    }
}

// Two games saving over each other keep the better medal of each level.
TEST(Medal, MergingTwoSavesKeepsTheBetterMedal) {
    const fs::path folder = FreshFolder("merge");
    Profile first = LoadedFrom(folder);
    Profile second = LoadedFrom(folder);
    std::string error;
    first.RecordClear(kPack, "aims", 0, RuleSet::Rules1030, {500, 3, 100, Medal::Silver}, nullptr, error);
    first.RecordClear(kPack, "aims", 1, RuleSet::Rules1030, {500, 3, 100, Medal::Bronze}, nullptr, error);
    ASSERT_TRUE(first.Save(error)) << error;
    second.RecordClear(kPack, "aims", 0, RuleSet::Rules1030, {400, 4, 100, Medal::Bronze}, nullptr, error);
    second.RecordClear(kPack, "aims", 1, RuleSet::Rules1030, {400, 1, 100, Medal::Gold}, nullptr, error);
    ASSERT_TRUE(second.Save(error)) << error;
    const Profile merged = LoadedFrom(folder);
    EXPECT_EQ(merged.Find(kPack, 0, RuleSet::Rules1030), (LevelRecord{true, 400, 3, 100, Medal::Silver}));
    EXPECT_EQ(merged.Find(kPack, 1, RuleSet::Rules1030), (LevelRecord{true, 400, 1, 100, Medal::Gold}));
}

}  // namespace
