// The player's profile: what it keeps of each level, the file it keeps it in (read strictly, a
// damaged one set aside, one it cannot read never written over, another game's progress merged in),
// the best runs beside it, and where it lives.
#include "progress/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "progress/profile_text.h"
#include "tests/test_support.h"

namespace {

// The rules every clear was made under before there was a choice.
constexpr RuleSet kClassic = RuleSet::Rules1030;

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

// Two valid keys for the tests to share. RecordClear refuses a key that is not in PackKey's form,
// so made-up names would not do here.
const std::string kPackA = PackKey("the bytes of pack A");
const std::string kPackB = PackKey("the bytes of pack B");

// An empty folder of its own, made afresh.
fs::path FreshFolder(const std::string& name) {
    // Writing a marker file gets the path of a folder inside the tests' temporary directory. The
    // folder is then removed with all that an earlier test or run left in it, the marker too, and
    // made again empty.
    const fs::path folder = fs::path(WriteTempFile("profile/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

using testing_support::WriteFile;

// Does what a game does at its start: the folder must be set before Load, which looks for
// profile.ini in it. Load also empties a warning left from an earlier call, so tests can pass the
// same string again and again.
Profile LoadedFrom(const fs::path& folder, std::string& warning) {
    Profile profile;
    profile.folder = folder.string();
    profile.Load(warning);
    return profile;
}

using testing_support::ScopedVariable;

TEST(Profile, PackKeyIsSixteenLowercaseHexDigitsOfTheBytes) {
    const std::string key = PackKey("level pack bytes");
    EXPECT_EQ(key.size(), 16u);
    // Lowercase matters: RecordClear refuses uppercase digits. The key also serves as a section
    // name in the file and as a folder name under runs.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_EQ(key, PackKey("level pack bytes"));
    EXPECT_NE(key, PackKey("level pack bytes "));
    EXPECT_EQ(PackKey(""), "cbf29ce484222325");  // the hash of nothing: the digits are the hash's
}

TEST(Profile, RoundTripsThroughItsFile) {
    const fs::path folder = FreshFolder("round_trip");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    EXPECT_EQ(warning, "") << "no file is a fresh start, without a word";
    EXPECT_TRUE(profile.packs.empty());
    std::string error;
    profile.RecordClear(kPackA, "more", 0, kClassic, {723, 2, 2682}, nullptr, error);
    EXPECT_EQ(error, "");
    profile.RecordClear(kPackA, "more", 0, kClassic, {700, 3, 100}, nullptr, error);
    profile.RecordClear(kPackA, "more", 4, kClassic, {9000000000, 0, 0}, nullptr, error);
    // A name the file cannot hold as it is: a comment's ;, a backslash, a tab, spaces at its ends,
    // a character of more than one byte; and one too long for a line, cut between two characters.
    profile.RecordClear(kPackB, " odd ; name\\\there ", 999, kClassic, {1, 2147483647, 2147483647}, nullptr,
                        error);
    std::string longName = "x";
    for (int i = 0; i < 300; ++i) {
        longName += "\xC3\xA9";  // é
    }
    const std::string longKey = PackKey("a pack with a long name");
    profile.RecordClear(longKey, longName, 1, kClassic, {5, 1, 1}, nullptr, error);
    const std::string kept = profile.packs[longKey].name;
    EXPECT_LT(kept.size(), longName.size());
    EXPECT_GT(kept.size(), 100u);
    EXPECT_EQ(kept, longName.substr(0, kept.size()));
    EXPECT_EQ(kept.size() % 2, 1u) << "cut inside a character";
    ASSERT_TRUE(profile.Save(error)) << error;
    EXPECT_EQ(error, "");

    const std::string text = ReadAll(folder / "profile.ini");
    EXPECT_NE(text.find("[driftle]\nversion = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[pack " + kPackA +
                        "]\nname = more\nlevel1 = cleared passes=700 fans=2 points=2682\n"
                        "level5 = cleared passes=9000000000 fans=0 points=0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("level1000 = cleared passes=1 fans=2147483647 points=2147483647\n"),
              std::string::npos)
        << text;

    const Profile loaded = LoadedFrom(folder, warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(loaded.packs, profile.packs);
    EXPECT_EQ(loaded.packs.at(kPackB).name, " odd ; name\\\there ");
    EXPECT_EQ(loaded.Find(kPackA, 4, kClassic), (LevelRecord{true, 9000000000, 0, 0}));
    EXPECT_EQ(loaded.Find(kPackA, 1, kClassic), std::nullopt)
        << "a level between two cleared ones was not cleared";
    EXPECT_EQ(loaded.Find(kPackA, 5, kClassic), std::nullopt);
    EXPECT_EQ(loaded.Find(PackKey("another pack"), 0, kClassic), std::nullopt);
}

// A sound file need not be one this game wrote to the letter: what an editor or a later game may
// leave in it is taken.
TEST(Profile, ReadsWhatEditorsAndLaterGamesLeave) {
    const std::string pack = "[pack " + kPackA + "]";
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"comments, blank lines and a later game's keys",
         "# kept by hand\n\n[driftle]\nversion = 1\nplayer = someone\n\n" + pack +
             "\n; a comment\nname = more\nlevels = 3\nlevel1 = cleared passes=10 fans=1 points=7\n"},
        {"line ends of another system, a byte-order mark",
         "\xEF\xBB\xBF[driftle]\r\nversion = 1\r\n" + pack +
             "\r\nname = more\r\nlevel1 = cleared passes=10 "
             "fans=1 points=7\r\n"},
        {"spacing and a comment after a value", pack + "\nname=more\nlevel1   =  cleared\tpasses=10  fans=1 "
                                                       "points=7 ; best yet\n[driftle]\nversion=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("sound_file");
        WriteFile(folder / "profile.ini", c.text);
        std::string warning;
        const Profile profile = LoadedFrom(folder, warning);
        EXPECT_EQ(warning, "");
        EXPECT_EQ(profile.cannotSave, "");
        ASSERT_EQ(profile.packs.size(), 1u);
        EXPECT_EQ(profile.packs.at(kPackA).name, "more");
        EXPECT_EQ(profile.Find(kPackA, 0, kClassic), (LevelRecord{true, 10, 1, 7}));
        EXPECT_FALSE(fs::exists(folder / "profile.ini.damaged"));
    }
}

TEST(Profile, ADamagedFileIsSetAsideWholeAndTheGameStartsAfresh) {
    const std::string head = "[driftle]\nversion = 1\n[pack " + kPackA + "]\nname = more\n";
    const std::string level = "level1 = cleared passes=723 fans=2 points=2682\n";
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"an empty file", ""},
        {"another version", "[driftle]\nversion = 2\n"},
        {"a version that is no number", "[driftle]\nversion = one\n"},
        {"no version", "[pack " + kPackA + "]\nname = more\n"},
        {"a bad number", head + "level1 = cleared passes=72x fans=2 points=2682\n"},
        {"a negative figure", head + "level1 = cleared passes=-723 fans=2 points=2682\n"},
        {"a number too large", head + "level1 = cleared passes=99999999999999999999 fans=2 points=2682\n"},
        {"fans past an int", head + "level1 = cleared passes=723 fans=2147483648 points=2682\n"},
        {"a figure missing", head + "level1 = cleared passes=723 fans=2\n"},
        {"a word more", head + "level1 = cleared passes=723 fans=2 points=2682 twice\n"},
        {"a level not cleared", head + "level1 = passes=723 fans=2 points=2682\n"},
        {"a level past 1000", head + "level1001 = cleared passes=1 fans=0 points=0\n"},
        {"level 0", head + "level0 = cleared passes=1 fans=0 points=0\n"},
        {"a negative level", head + "level-1 = cleared passes=1 fans=0 points=0\n"},
        {"a level twice", head + level + level},
        {"a garbage line", head + "this is no line of a profile\n" + level},
        {"a key that is no word", head + "what is this = 3\n"},
        {"binary junk", head + "\x7f"
                               "ELF\x02\x01\x01\x00\x00\xff\xfe=\n"s},
        {"an empty section name", head + "[]\n"},
        {"a section of no known kind", head + "[stats]\n"},
        {"a pack section with no pack key", head + "[pack 0123]\n"},
        {"words after a section's name", "[driftle] and more\nversion = 1\n"},
        {"a section twice", head + "[pack " + kPackA + "]\n"},
        {"a value before any section", "version = 1\n[driftle]\n"},
        {"an indented line", head + "  " + level},
        {"a name with a stray backslash", "[driftle]\nversion = 1\n[pack " + kPackA + "]\nname = a\\q\n"},
        {"a line too long", head + "; " + std::string(300, '-') + "\n"},
        {"cut short inside a line", head + level.substr(0, 25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("damaged");
        const fs::path path = folder / "profile.ini";
        WriteFile(path, c.text);
        std::string warning;
        Profile profile = LoadedFrom(folder, warning);
        EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
        EXPECT_NE(warning.find("profile.ini.damaged"), std::string::npos) << warning;
        EXPECT_TRUE(profile.packs.empty());
        EXPECT_EQ(profile.cannotSave, "");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadAll(folder / "profile.ini.damaged"), c.text) << "the damaged file changed";

        std::string error;
        profile.RecordClear(kPackB, "other", 2, kClassic, {30, 1, 5}, nullptr, error);
        ASSERT_TRUE(profile.Save(error)) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(LoadedFrom(folder, warning).packs, profile.packs);
        EXPECT_EQ(warning, "") << "what Save wrote is sound";
        EXPECT_EQ(ReadAll(folder / "profile.ini.damaged"), c.text);

        // Damaged once more: it goes beside the first, not over it.
        WriteFile(path, c.text + "[");
        LoadedFrom(folder, warning);
        EXPECT_NE(warning.find("profile.ini.damaged-2"), std::string::npos) << warning;
        EXPECT_EQ(ReadAll(folder / "profile.ini.damaged"), c.text);
        EXPECT_EQ(ReadAll(folder / "profile.ini.damaged-2"), c.text + "[");
    }
}

// Damaged after the game read it (by hand, or another program): Save sets it aside before it writes,
// and says so, and keeps what it had.
TEST(Profile, SaveSetsAsideAFileDamagedSinceItWasRead) {
    const fs::path folder = FreshFolder("damaged_later");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    std::string error;
    profile.RecordClear(kPackA, "more", 0, kClassic, {100, 1, 1}, nullptr, error);
    WriteFile(folder / "profile.ini.damaged", "an older one");
    WriteFile(folder / "profile.ini", "not a profile\n");
    ASSERT_TRUE(profile.Save(error));
    EXPECT_NE(error.find("profile.ini.damaged-2"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(folder / "profile.ini.damaged-2"), "not a profile\n");
    EXPECT_EQ(ReadAll(folder / "profile.ini.damaged"), "an older one");
    EXPECT_EQ(LoadedFrom(folder, warning).packs, profile.packs);
    EXPECT_EQ(warning, "");
}

TEST(Profile, AFileItCannotReadIsNeverWrittenOver) {
    const fs::path folder = FreshFolder("unreadable");
    const fs::path path = folder / "profile.ini";
    WriteFile(path / "inside", "the player's own");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    EXPECT_NE(warning.find("not a regular file"), std::string::npos) << warning;
    EXPECT_NE(profile.cannotSave, "");
    EXPECT_TRUE(profile.packs.empty());
    std::string error;
    const BestRun run{"5 end\n", {{1, 2}}};
    EXPECT_EQ(profile.RecordClear(kPackA, "more", 0, kClassic, {100, 1, 1}, &run, error),
              (NewBests{true, false, false, false}));
    EXPECT_NE(error.find("not kept"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "runs")) << "a best run with no profile to say it is best";
    EXPECT_FALSE(profile.Save(error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path / "inside"), "the player's own");
    EXPECT_FALSE(fs::exists(folder / "profile.ini.damaged"));
    // Nor later, when the way is clear: this game never read what was there.
    fs::remove_all(path);
    EXPECT_FALSE(profile.Save(error));
    EXPECT_FALSE(fs::exists(path));
}

// Two games at once on one profile: each save keeps the other's progress, the better of each figure.
TEST(Profile, SaveMergesWhatAnotherGameSavedMeanwhile) {
    const fs::path folder = FreshFolder("merge");
    std::string warning;
    Profile first = LoadedFrom(folder, warning);
    Profile second = LoadedFrom(folder, warning);
    std::string error;
    first.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100}, nullptr, error);
    first.RecordClear(kPackA, "more", 1, kClassic, {800, 2, 50}, nullptr, error);
    ASSERT_TRUE(first.Save(error)) << error;

    // Held by the second game before the first saved: set here as it stood, not through RecordClear,
    // which would read the first one's save.
    second.packs[kPackA] =
        PackRecord{"more", {LevelRecord{true, 600, 1, 200}, LevelRecord{}, LevelRecord{true, 0, 4, 0}}, {}};
    second.packs[kPackB] = PackRecord{"other", {LevelRecord{true, 70, 0, 9}}, {}};
    ASSERT_TRUE(second.Save(error)) << error;
    const std::map<std::string, PackRecord> merged = {
        {kPackA, {"more", {{true, 500, 1, 200}, {true, 800, 2, 50}, {true, 0, 4, 0}}, {}}},
        {kPackB, {"other", {{true, 70, 0, 9}}, {}}},
    };
    EXPECT_EQ(second.packs, merged);
    EXPECT_EQ(LoadedFrom(folder, warning).packs, merged);

    // The first game, still as it was, saves again: the second's progress stays, and its clear with
    // no fans is a best, not the lack of one.
    first.packs[kPackA].levels[0] = LevelRecord{true, 900, 5, 10};
    first.packs[kPackB] = PackRecord{"", {LevelRecord{true, 60, 2, 3}}, {}};
    ASSERT_TRUE(first.Save(error)) << error;
    std::map<std::string, PackRecord> again = merged;
    again[kPackB].levels[0].bestPasses = 60;
    EXPECT_EQ(LoadedFrom(folder, warning).packs, again);
}

// The file's modification and change times, as stat gives them, in nanoseconds since 1970.
std::pair<std::int64_t, std::int64_t> TimesOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    const auto nanoseconds = [](const struct timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// Another game's save between two of this one's is merged, however like this one's the file it
// leaves: of the same size, its modification time set back to this one's to the nanosecond, even
// written into the same file.
TEST(Profile, AnotherGamesSaveBetweenTwoOfThisOnesIsMergedHoweverLikeTheFileItLeaves) {
    enum class Way { Saved, SavedTimeSetBack, WrittenInPlaceTimeSetBack };
    const struct {
        const char* label;
        Way way;
    } cases[] = {
        {"saved as a game saves", Way::Saved},
        {"saved, its time set back to this game's", Way::SavedTimeSetBack},
        {"written into this game's file, its time set back", Way::WrittenInPlaceTimeSetBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = FreshFolder("between");
        const fs::path path = folder / "profile.ini";
        std::string warning;
        std::string error;
        Profile mine = LoadedFrom(folder, warning);
        mine.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100}, nullptr, error);
        mine.RecordClear(kPackA, "more", 2, kClassic, {800, 1, 10}, nullptr, error);
        ASSERT_TRUE(mine.Save(error)) << error;
        const std::string text = ReadAll(path);
        const auto [modified, changed] = TimesOf(path);
        std::string theirs = text;
        theirs.replace(theirs.find("passes=500"), 10, "passes=400");
        theirs.replace(theirs.find("passes=800 fans=1"), 17, "passes=800 fans=0");
        if (c.way == Way::WrittenInPlaceTimeSetBack) {
            testing_support::WaitForTheClockToPass(changed);
            testing_support::WriteInPlace(path.string(), theirs);
        } else {
            Profile other = LoadedFrom(folder, warning);
            other.RecordClear(kPackA, "more", 0, kClassic, {400, 3, 100}, nullptr, error);
            other.RecordClear(kPackA, "more", 2, kClassic, {800, 0, 10}, nullptr, error);
            ASSERT_TRUE(other.Save(error)) << error;
        }
        if (c.way != Way::Saved) {
            testing_support::SetModified(path.string(), modified);
            EXPECT_EQ(TimesOf(path).first, modified);
        }
        ASSERT_EQ(ReadAll(path), theirs) << "the other game's file, of the same size";

        EXPECT_EQ(mine.RecordClear(kPackA, "more", 0, kClassic, {450, 3, 100}, nullptr, error), NewBests{})
            << "measured against the other game's 400";
        ASSERT_TRUE(mine.Save(error)) << error;
        for (const Profile& kept : {mine, LoadedFrom(folder, warning)}) {
            EXPECT_EQ(kept.Find(kPackA, 0, kClassic), (LevelRecord{true, 400, 3, 100}));
            EXPECT_EQ(kept.Find(kPackA, 2, kClassic), (LevelRecord{true, 800, 0, 10}))
                << "a level not booked";
        }
    }
}

// Every file under folder, by its path there, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code missing;
    for (auto entry = fs::recursive_directory_iterator(folder, missing);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->is_regular_file()) {
            files[entry->path().lexically_relative(folder).string()] = ReadAll(entry->path());
        }
    }
    return files;
}

// A file found as this game last read or wrote it is not read again, and the save is the one a
// save that read it would make: the same bytes, records and runs, clear after clear of every kind.
TEST(Profile, AFileFoundAsItWasKeptIsSavedAsAReadingOfItWouldSaveIt) {
    const BestRun fast{"the fast run\n", {{1, 1}}};
    const BestRun faster{"the faster run\n", {{2, 2}, {3, 3}}};
    const struct {
        const char* label;
        std::string key;
        int index;
        RuleSet rules;
        LevelClear clear;
        const BestRun* run;
    } clears[] = {
        {"a first clear with its run", kPackA, 0, kClassic, {500, 3, 100}, &fast},
        {"another level's", kPackA, 4, kClassic, {900, 1, 10}, &fast},
        {"under the mended rules", kPackA, 0, RuleSet::Mended, {480, 2, 90}, &fast},
        {"slower, its run not kept", kPackA, 0, kClassic, {700, 3, 100}, &faster},
        {"fewer fans only", kPackA, 0, kClassic, {600, 1, 100}, nullptr},
        {"a new best time and its run", kPackA, 0, kClassic, {400, 4, 50}, &faster},
        {"faster with no run, which takes the run away", kPackA, 0, kClassic, {300, 4, 50}, nullptr},
        {"another pack's", kPackB, 2, kClassic, {20, 0, 5}, &fast},
    };
    const fs::path kept = FreshFolder("as_kept");
    const fs::path read = FreshFolder("read_again");
    std::string warning;
    Profile keeping = LoadedFrom(kept, warning);
    Profile reading = LoadedFrom(read, warning);
    // Its time moved on, the file is read again whole at each step, as it always was before.
    const auto touch = [&read] {
        if (fs::exists(read / "profile.ini")) {
            testing_support::SetModified((read / "profile.ini").string(),
                                         TimesOf(read / "profile.ini").first + 1000000000);
        }
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.label);
        std::vector<NewBests> bests;
        for (Profile* profile : {&keeping, &reading}) {
            std::string error;
            const ProfileLock lock(*profile, error);
            if (profile == &reading) {
                touch();
            }
            bests.push_back(profile->RecordClear(c.key, "pack", c.index, c.rules, c.clear, c.run, error));
            EXPECT_EQ(error, "");
            if (profile == &reading) {
                touch();
            }
            ASSERT_TRUE(profile->Save(error)) << error;
        }
        EXPECT_EQ(bests[0], bests[1]);
        EXPECT_EQ(ReadAll(kept / "profile.ini"), ReadAll(read / "profile.ini"));
        EXPECT_EQ(keeping.packs, reading.packs);
        EXPECT_EQ(keeping.seals, reading.seals);
        EXPECT_EQ(FilesIn(kept / "runs"), FilesIn(read / "runs"));
    }
    EXPECT_EQ(LoadedFrom(kept, warning).packs, keeping.packs);
}

TEST(Profile, ClearsAreMeasuredAgainstWhatAnotherGameSaved) {
    const fs::path folder = FreshFolder("clear_after_other");
    std::string warning;
    Profile first = LoadedFrom(folder, warning);
    Profile second = LoadedFrom(folder, warning);
    std::string error;
    const BestRun fast{"the fast run\n", {{1, 1}}};
    const BestRun slow{"the slow run\n", {{2, 2}}};
    first.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100}, &fast, error);
    ASSERT_TRUE(first.Save(error)) << error;
    EXPECT_EQ(second.RecordClear(kPackA, "more", 0, kClassic, {600, 2, 100}, &slow, error),
              (NewBests{false, false, true, false}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(second.Find(kPackA, 0, kClassic), (LevelRecord{true, 500, 2, 100}));
    ASSERT_TRUE(second.FindBestRun(kPackA, 0, kClassic));
    EXPECT_EQ(second.FindBestRun(kPackA, 0, kClassic)->script, "the fast run\n");
}

// Games saving into one profile at once, each clear booked by a game of its own that loads, books
// and saves: every record any of them made is kept, none written over by another's save.
TEST(Profile, GamesSavingAtOnceKeepEveryRecord) {
    const fs::path folder = FreshFolder("at_once");
    constexpr int kGames = 6;
    constexpr int kClears = 30;
    std::vector<pid_t> games;
    for (int game = 0; game < kGames; ++game) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool saved = true;
            for (int clear = 0; clear < kClears; ++clear) {
                Profile profile;
                profile.folder = folder.string();
                std::string error;
                profile.Load(error);
                profile.RecordClear(kPackA, "more", game * kClears + clear, kClassic,
                                    {100 + clear, game, clear}, nullptr, error);
                saved = profile.Save(error) && error.empty() && saved;
            }
            ::_exit(saved ? 0 : 1);
        }
        games.push_back(pid);
    }
    for (const pid_t pid : games) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    std::string warning;
    const Profile kept = LoadedFrom(folder, warning);
    EXPECT_EQ(warning, "");
    std::string lost;
    for (int game = 0; game < kGames; ++game) {
        for (int clear = 0; clear < kClears; ++clear) {
            if (kept.Find(kPackA, game * kClears + clear, kClassic) !=
                LevelRecord{true, 100 + clear, game, clear}) {
                lost += " " + std::to_string(game) + ":" + std::to_string(clear);
            }
        }
    }
    EXPECT_EQ(lost, "") << "the clears (game:clear) not kept as booked";
}

// Another game holding the folder's lock past the wait: nothing of this one is written, neither its
// record nor its best run, and it says why; once the lock is let go, the same save goes through.
TEST(Profile, NothingIsWrittenWhileAnotherGameHoldsTheFoldersLock) {
    const fs::path folder = FreshFolder("locked");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    profile.lockWait = std::chrono::milliseconds(20);
    auto other = std::make_unique<platform::FileLock>(profile.LockPath(), std::chrono::milliseconds(0));
    ASSERT_TRUE(other->Held()) << other->Error();
    EXPECT_EQ(profile.LockPath(), (folder / "profile.ini.lock").string());

    std::string error;
    const BestRun run{"the run\n", {{1, 1}}};
    EXPECT_TRUE(profile.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100}, &run, error).firstClear);
    EXPECT_EQ(error, "the best run was not kept: " + profile.LockPath() +
                         " is held by another game (waited 20 ms); nothing was written, so as not to lose "
                         "what another game keeps");
    EXPECT_FALSE(profile.Save(error));
    EXPECT_EQ(error.rfind("progress not saved: " + profile.LockPath() + " is held by another game", 0), 0u)
        << error;
    EXPECT_FALSE(fs::exists(profile.Path()));
    EXPECT_FALSE(fs::exists(profile.BestRunPath(kPackA, 0, kClassic)));

    other.reset();
    ASSERT_TRUE(profile.Save(error)) << error;
    EXPECT_EQ(LoadedFrom(folder, warning).Find(kPackA, 0, kClassic), (LevelRecord{true, 500, 3, 100}));
}

// A ProfileLock holds the folder from a clear's booking to its save: RecordClear and Save under it
// take nothing more (nor wait on themselves), another game is kept out until it goes, and one that
// could not be had makes both keep nothing, without a second wait.
TEST(Profile, AProfileLockHoldsTheFolderFromBookingToSave) {
    const fs::path folder = FreshFolder("held");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    profile.lockWait = std::chrono::milliseconds(20);
    std::string error;
    const BestRun run{"the run\n", {{1, 1}}};
    {
        const ProfileLock lock(profile, error);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(platform::FileLock(profile.LockPath(), std::chrono::milliseconds(0)).Held());
        profile.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100}, &run, error);
        EXPECT_EQ(error, "");
        ASSERT_TRUE(profile.Save(error)) << error;
        EXPECT_FALSE(platform::FileLock(profile.LockPath(), std::chrono::milliseconds(0)).Held());
    }
    EXPECT_TRUE(platform::FileLock(profile.LockPath(), std::chrono::milliseconds(0)).Held());
    EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic)->script, "the run\n");

    const platform::FileLock other(profile.LockPath(), std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held());
    {
        const ProfileLock lock(profile, error);
        EXPECT_NE(error, "");
        profile.lockWait = std::chrono::hours(1);  // a second wait would never end
        const BestRun faster{"the faster run\n", {{2, 2}}};
        EXPECT_TRUE(profile.RecordClear(kPackA, "more", 0, kClassic, {400, 3, 100}, &faster, error).time);
        EXPECT_NE(error, "");
        EXPECT_FALSE(profile.Save(error));
    }
    const Profile onDisk = LoadedFrom(folder, warning);
    EXPECT_EQ(onDisk.Find(kPackA, 0, kClassic), (LevelRecord{true, 500, 3, 100}));
    ASSERT_TRUE(onDisk.FindBestRun(kPackA, 0, kClassic));
    EXPECT_EQ(onDisk.FindBestRun(kPackA, 0, kClassic)->script, "the run\n");
    // This game's best time is one no run was kept of: the slower run is not raced as its.
    EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic), std::nullopt);
}

TEST(Profile, RecordClearSaysWhichFiguresImproved) {
    // One level cleared again and again, each figure counted on its own.
    const struct {
        const char* label;
        LevelClear clear;
        NewBests bests;
        LevelRecord after;
    } cases[] = {
        {"first clear", {600, 3, 100}, {true, false, false, false}, {true, 600, 3, 100}},
        {"the same again", {600, 3, 100}, {}, {true, 600, 3, 100}},
        {"faster, more fans, fewer points", {500, 4, 50}, {false, true, false, false}, {true, 500, 3, 100}},
        {"more fans but fewer points", {550, 5, 10}, {}, {true, 500, 3, 100}},
        {"fewer fans only", {700, 2, 100}, {false, false, true, false}, {true, 500, 2, 100}},
        {"more points only", {900, 9, 300}, {false, false, false, true}, {true, 500, 2, 300}},
        {"better in all", {400, 1, 400}, {false, true, true, true}, {true, 400, 1, 400}},
        {"no fans at all", {800, 0, 0}, {false, false, true, false}, {true, 400, 0, 400}},
        {"a fan after none", {800, 1, 0}, {}, {true, 400, 0, 400}},
        {"one update faster", {399, 7, 1}, {false, true, false, false}, {true, 399, 0, 400}},
    };
    Profile profile;  // no folder: kept in memory only
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(profile.RecordClear(kPackA, "more", 3, kClassic, c.clear, nullptr, error), c.bests);
        EXPECT_EQ(error, "");
        EXPECT_EQ(profile.Find(kPackA, 3, kClassic), c.after);
    }
    EXPECT_EQ(profile.Find(kPackA, 2, kClassic), std::nullopt);
    EXPECT_EQ(profile.packs.at(kPackA).levels.size(), 4u);

    const struct {
        const char* label;
        std::string key;
        int index;
        LevelClear clear;
    } refused[] = {
        {"no pack key", "../../escape", 0, {1, 0, 0}},
        {"an uppercase key", "0123456789ABCDEF", 0, {1, 0, 0}},
        {"a level before the first", kPackB, -1, {1, 0, 0}},
        {"a level past the last", kPackB, MAX_PROFILE_LEVELS, {1, 0, 0}},
        {"no time taken", kPackB, 0, {0, 0, 0}},
        {"negative fans", kPackB, 0, {10, -1, 0}},
        {"negative points", kPackB, 0, {10, 0, -1}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(profile.RecordClear(c.key, "x", c.index, kClassic, c.clear, nullptr, error), NewBests{});
        EXPECT_NE(error, "");
        EXPECT_EQ(profile.packs.size(), 1u) << "nothing booked";
    }
    std::string error;
    EXPECT_TRUE(profile.RecordClear(kPackB, "x", MAX_PROFILE_LEVELS - 1, kClassic, {1, 0, 0}, nullptr, error)
                    .firstClear);
}

// A figure made with an assist on is marked so, each figure on its own (the medal as one of them): a
// figure the clear beat takes its mark, and one it made again without an assist loses its mark.
TEST(Profile, AFigureMadeWithAnAssistIsMarkedUntilMadeWithout) {
    const Medal none = Medal::None;
    const Medal silver = Medal::Silver;
    const Medal gold = Medal::Gold;
    const struct {
        const char* label;
        LevelClear clear;
        LevelRecord after;
    } cases[] = {
        {"an assisted first clear",
         {600, 3, 100, silver, true},
         {true, 600, 3, 100, silver, true, true, true, true}},
        {"plain, faster only",
         {500, 4, 50, none, false},
         {true, 500, 3, 100, silver, false, true, true, true}},
        {"assisted, the same time and fans",
         {500, 3, 10, none, true},
         {true, 500, 3, 100, silver, false, true, true, true}},
        {"plain, the same fans, points and medal",
         {900, 3, 100, silver, false},
         {true, 500, 3, 100, silver, false, false, false, false}},
        {"assisted, fewer fans and a better medal",
         {700, 2, 10, gold, true},
         {true, 500, 2, 100, gold, false, true, false, true}},
        {"plain, more points only",
         {900, 9, 300, none, false},
         {true, 500, 2, 300, gold, false, true, false, true}},
        {"assisted, faster", {450, 5, 0, silver, true}, {true, 450, 2, 300, gold, true, true, false, true}},
        {"plain, better in all",
         {400, 1, 400, gold, false},
         {true, 400, 1, 400, gold, false, false, false, false}},
    };
    Profile profile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        profile.RecordClear(kPackA, "more", 0, RuleSet::Mended, c.clear, nullptr, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(profile.Find(kPackA, 0, RuleSet::Mended), c.after);
    }
}

// The marks are kept on lines of their own, which a game from before them passes over: such a game's
// file has no marks, and a line naming what is no figure makes the file damaged.
TEST(Profile, AssistedMarksAreKeptOnLinesOfTheirOwn) {
    const fs::path folder = FreshFolder("assisted");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    std::string error;
    profile.RecordClear(kPackA, "more", 0, kClassic, {600, 3, 100, Medal::None, false}, nullptr, error);
    profile.RecordClear(kPackA, "more", 1, RuleSet::Mended, {700, 2, 90, Medal::Bronze, true}, nullptr,
                        error);
    profile.RecordClear(kPackA, "more", 1, RuleSet::Mended, {800, 1, 80, Medal::None, false}, nullptr, error);
    ASSERT_TRUE(profile.Save(error)) << error;
    const std::string text = ReadAll(folder / "profile.ini");
    EXPECT_NE(
        text.find("\nmended-level2 = cleared passes=700 fans=1 points=90\nmedal-mended-level2 = bronze\n"
                  "assisted-mended-level2 = passes points medal\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("assisted-level1"), std::string::npos) << "a plain clear has no line";
    const Profile read = LoadedFrom(folder, warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(read.packs, profile.packs);

    const std::string head = "[driftle]\nversion = 1\n[pack " + kPackA + "]\nname = more\n";
    const std::string level = "level1 = cleared passes=10 fans=1 points=7\n";
    const struct {
        const char* label;
        std::string text;
        std::optional<LevelRecord> level;  // none: damaged
    } files[] = {
        {"from before the marks", head + level, LevelRecord{true, 10, 1, 7}},
        {"a mark before its level's line", head + "assisted-level1 = fans\n" + level,
         LevelRecord{true, 10, 1, 7, Medal::None, false, true, false}},
        {"a mark of a level never cleared", head + level + "assisted-level2 = passes\n",
         LevelRecord{true, 10, 1, 7}},
        {"a later game's key after the prefix", head + level + "assisted-total = passes\n",
         LevelRecord{true, 10, 1, 7}},
        {"a medal marked", head + level + "medal-level1 = gold\nassisted-level1 = medal fans\n",
         LevelRecord{true, 10, 1, 7, Medal::Gold, false, true, false, true}},
        {"a figure unknown", head + level + "assisted-level1 = speed\n", std::nullopt},
        {"a figure twice", head + level + "assisted-level1 = fans fans\n", std::nullopt},
        {"no figure", head + level + "assisted-level1 =\n", std::nullopt},
        {"a level past the last", head + level + "assisted-level1001 = fans\n", std::nullopt},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.label);
        std::map<std::string, PackRecord> packs;
        std::string why;
        const bool sound = ReadProfileText(c.text, packs, why);
        ASSERT_EQ(sound, c.level.has_value()) << why;
        if (sound) {
            EXPECT_EQ(packs.at(kPackA).levels.at(0), *c.level);
        }
    }
}

// Merged with another game's save, each figure keeps the mark of the side whose figure it is; a
// figure both made is plain when either made it plainly.
TEST(Profile, AMergedFigureKeepsTheMarkOfWhoeverMadeIt) {
    const fs::path folder = FreshFolder("assisted_merge");
    std::string warning;
    Profile first = LoadedFrom(folder, warning);
    Profile second = LoadedFrom(folder, warning);
    std::string error;
    first.RecordClear(kPackA, "more", 0, kClassic, {500, 3, 100, Medal::None, true}, nullptr, error);
    ASSERT_TRUE(first.Save(error)) << error;
    second.packs[kPackA] =
        PackRecord{"more", {LevelRecord{true, 600, 3, 200, Medal::None, false, false, true}}, {}};
    ASSERT_TRUE(second.Save(error)) << error;
    const LevelRecord merged{true, 500, 3, 200, Medal::None, true, false, true};
    EXPECT_EQ(second.Find(kPackA, 0, kClassic), merged);
    EXPECT_EQ(LoadedFrom(folder, warning).Find(kPackA, 0, kClassic), merged);
}

// Numbers the "%.9g" of the ghost must carry bit for bit: both zeros, the smallest and largest, one
// below the smallest normal, thirds and tenths that no decimal ends.
const std::vector<Vector2> kOddGhost = {
    {-0.0f, 0.0f},
    {0.1f, -1.0f / 3.0f},
    {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()},
    {-std::numeric_limits<float>::max(), std::numeric_limits<float>::min()},
    {1e-40f, std::nextafter(1.0f, 2.0f)},
    {16777217.0f, 544.0f},
};

// Compares bit patterns because == takes -0.0 and 0.0 as equal and would miss a lost sign.
void ExpectSameBits(const std::vector<Vector2>& got, const std::vector<Vector2>& wanted) {
    // Keeps the indexes below in range. A failed ASSERT leaves only this function; the calling
    // test goes on.
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i].x), std::bit_cast<std::uint32_t>(wanted[i].x)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i].y), std::bit_cast<std::uint32_t>(wanted[i].y)) << i;
    }
}

TEST(Profile, BestRunsRoundTripBitForBit) {
    const fs::path folder = FreshFolder("best_run");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    EXPECT_EQ(profile.FindBestRun(kPackA, 2, kClassic), std::nullopt);
    const BestRun first{"# level 3\n10 down D\n80 up D\n90 end\n", kOddGhost};
    std::string error;
    profile.RecordClear(kPackA, "more", 2, kClassic, {90, 1, 5}, &first, error);
    ASSERT_EQ(error, "");
    const std::string scriptPath = profile.BestRunPath(kPackA, 2, kClassic);
    EXPECT_EQ(scriptPath, (folder / "runs" / kPackA / "level-3.txt").string());
    EXPECT_EQ(ReadAll(scriptPath), first.script);
    const std::string ghostText = ReadAll(folder / "runs" / kPackA / "level-3.ghost");
    EXPECT_EQ(ghostText.substr(0, ghostText.find('\n') + 1), "-0 0\n") << "as the trace writes it";

    std::optional<BestRun> found = profile.FindBestRun(kPackA, 2, kClassic);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->script, first.script);
    ExpectSameBits(found->ghost, first.ghost);
    // Another profile on the folder finds it too.
    EXPECT_TRUE(LoadedFrom(folder, warning).FindBestRun(kPackA, 2, kClassic));

    // Slower, or no faster: the best run stays. Faster: it is replaced.
    const BestRun other{"other\n", {{5, 5}}};
    profile.RecordClear(kPackA, "more", 2, kClassic, {95, 0, 50}, &other, error);
    profile.RecordClear(kPackA, "more", 2, kClassic, {90, 0, 50}, &other, error);
    EXPECT_EQ(profile.FindBestRun(kPackA, 2, kClassic)->script, first.script);
    profile.RecordClear(kPackA, "more", 2, kClassic, {89, 0, 50}, &other, error);
    EXPECT_EQ(error, "");
    found = profile.FindBestRun(kPackA, 2, kClassic);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->script, "other\n");
    ExpectSameBits(found->ghost, other.ghost);
    // Faster still with no run to keep: the slower run is no longer the best, and goes.
    profile.RecordClear(kPackA, "more", 2, kClassic, {80, 0, 50}, nullptr, error);
    EXPECT_EQ(profile.FindBestRun(kPackA, 2, kClassic), std::nullopt);
    EXPECT_FALSE(fs::exists(scriptPath));

    // A ghost with a place that is no number is not kept, and the run it came with neither.
    const BestRun notANumber{"nan\n", {{std::nanf(""), 0}}};
    profile.RecordClear(kPackA, "more", 5, kClassic, {10, 0, 0}, &notANumber, error);
    EXPECT_NE(error, "");
    EXPECT_EQ(profile.FindBestRun(kPackA, 5, kClassic), std::nullopt);
    EXPECT_TRUE(profile.Find(kPackA, 5, kClassic)) << "the clear itself is booked";
}

TEST(Profile, ABestRunWithAGhostItCannotReadIsNone) {
    const fs::path folder = FreshFolder("bad_ghost");
    std::string warning;
    Profile profile = LoadedFrom(folder, warning);
    std::string error;
    const BestRun run{"90 end\n", kOddGhost};
    profile.RecordClear(kPackA, "more", 0, kClassic, {90, 1, 5}, &run, error);
    const fs::path ghost = folder / "runs" / kPackA / "level-1.ghost";
    const std::string good = ReadAll(ghost);
    ASSERT_TRUE(profile.FindBestRun(kPackA, 0, kClassic));
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"cut inside a line", good.substr(0, good.size() - 3)},
        {"cut after a line's number", good.substr(0, good.rfind(' '))},
        {"empty", ""},
        {"three numbers", "1 2 3\n"},
        {"one number", "1\n"},
        {"two spaces", "1  2\n"},
        {"a blank line", "1 2\n\n"},
        {"not a number", "nan 1\n"},
        {"infinite", "1 inf\n"},
        {"out of range", "1e39 0\n"},
        {"a sign before it", "+1 2\n"},
        {"a word", "1 two\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(ghost, c.text);
        EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic), std::nullopt);
    }
    WriteFile(ghost, good);
    ASSERT_TRUE(profile.FindBestRun(kPackA, 0, kClassic));
    fs::remove(folder / "runs" / kPackA / "level-1.txt");
    EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic), std::nullopt) << "a ghost with no script";
}

// When the ghost or the script cannot be written, no script is left beside another run's ghost: the
// level has no best run until the next one.
TEST(Profile, ABestRunHalfWrittenIsNone) {
    for (const char* failing : {"ghost", "txt"}) {
        SCOPED_TRACE(failing);
        const fs::path folder = FreshFolder("half_written");
        std::string warning;
        Profile profile = LoadedFrom(folder, warning);
        std::string error;
        const BestRun slow{"slow\n", {{1, 1}}};
        profile.RecordClear(kPackA, "more", 0, kClassic, {90, 1, 5}, &slow, error);
        ASSERT_TRUE(profile.FindBestRun(kPackA, 0, kClassic));
        // Where the file would be written first (beside its place, under its hash's name), a folder:
        // the write cannot begin.
        const BestRun fast{"fast\n", {{2, 2}}};
        const std::string ghost = folder / "runs" / kPackA / "level-1.ghost";
        const std::string waiting =
            failing == "ghost"s
                ? Profile::WaitingPath(ghost, platform::ContentHash("2 2\n"))
                : Profile::WaitingPath(profile.BestRunPath(kPackA, 0, kClassic), RunScriptHash(fast.script));
        const fs::path blocker =
            fs::path(waiting).parent_path() /
            ("." + fs::path(waiting).filename().string() + "." + std::to_string(::getpid()) + ".saving");
        WriteFile(blocker / "in the way", "");
        EXPECT_TRUE(profile.RecordClear(kPackA, "more", 0, kClassic, {80, 1, 5}, &fast, error).time);
        EXPECT_NE(error.find("not kept"), std::string::npos) << error;
        EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic), std::nullopt);
        EXPECT_EQ(LoadedFrom(folder, warning).FindBestRun(kPackA, 0, kClassic), std::nullopt);
        EXPECT_FALSE(fs::exists(ghost)) << "the slower run is not the best one any more";
        EXPECT_FALSE(fs::exists(Profile::WaitingPath(ghost, platform::ContentHash("2 2\n"))))
            << "half of the faster one";
        fs::remove_all(blocker);
        profile.RecordClear(kPackA, "more", 0, kClassic, {70, 1, 5}, &fast, error);
        ASSERT_TRUE(profile.FindBestRun(kPackA, 0, kClassic));
        EXPECT_EQ(profile.FindBestRun(kPackA, 0, kClassic)->script, "fast\n");
    }
}

TEST(Profile, SaveMakesItsFoldersAndNothingWithoutOne) {
    const fs::path top = FreshFolder("folders");
    const fs::path folder = top / "share" / "driftle";
    const mode_t umask = ::umask(022);
    Profile profile;
    profile.folder = folder.string();
    std::string error;
    profile.RecordClear(kPackA, "more", 0, kClassic, {10, 0, 0}, nullptr, error);
    EXPECT_TRUE(profile.Save(error)) << error;
    ::umask(umask);
    EXPECT_TRUE(fs::is_regular_file(folder / "profile.ini"));
    struct stat info {};
    ASSERT_EQ(::stat((top / "share").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(profile.Path(), (folder / "profile.ini").string());

    // A file where the folder should be: no save, and the file stays.
    WriteFile(top / "blocked", "a file");
    profile.folder = (top / "blocked" / "driftle").string();
    EXPECT_FALSE(profile.Save(error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadAll(top / "blocked"), "a file");

    Profile nowhere;
    std::string warning = "stale";
    nowhere.Load(warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(nowhere.RecordClear(kPackA, "more", 0, kClassic, {10, 0, 0}, nullptr, error).firstClear, true);
    EXPECT_TRUE(nowhere.Save(error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(nowhere.Path(), "");
    EXPECT_EQ(nowhere.BestRunPath(kPackA, 0, kClassic), "");
}

TEST(Profile, DataFolderFollowsTheBaseDirectoryRules) {
    const struct {
        // nullopt leaves the variable unset, while "" sets it to nothing. Both must lead to the
        // same folder, but they are different inputs.
        std::optional<std::string> data;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"/data", "/home/player", "/data/driftle"},
        {"/data/", "/home/player", "/data/driftle"},
        {std::nullopt, "/home/player", "/home/player/.local/share/driftle"},
        {"", "/home/player", "/home/player/.local/share/driftle"},
        {"relative/data", "/home/player", "/home/player/.local/share/driftle"},
        {"/data", std::nullopt, "/data/driftle"},
        {std::nullopt, std::nullopt, ""},
        {"relative/data", "relative/home", ""},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        // Shows an unset variable as (unset), so a failure message tells it from an empty one.
        SCOPED_TRACE(c.data.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        // Both need a name: an unnamed temporary would end with its own statement, before
        // DefaultDataFolder reads the variables.
        const ScopedVariable data("XDG_DATA_HOME", c.data);
        const ScopedVariable home("HOME", c.home);
        // An absolute XDG_DATA_HOME wins, even with no HOME. Unset, empty or relative, it gives
        // way to .local/share under an absolute HOME. If that fails too the result is empty, and a
        // profile with an empty folder lives in memory only.
        EXPECT_EQ(DefaultDataFolder(), c.folder);
    }
}

}  // namespace
