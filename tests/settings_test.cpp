// The player's settings: the file read (good and damaged), saved atomically with a damaged file kept
// aside, the command line standing over it for one run, the keyboard's bindings as the game reads
// them and a recording writes them, and the settings screen's keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_game.h"
#include "game/asset_directory.h"
#include "game/game.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"
#include "replay/recorder.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_screen.h"
#include "tests/game_probe.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

// An empty folder of its own for each test, fresh in every round of a repeated run.
std::string Folder(const std::string& name) {
    // WriteTempFile is used here to learn where its files go: the parent of the path it returns is
    // the folder. Tests can then put files in the same folder by passing "settings/", the name and
    // a file name. The marker itself goes with the removal that follows.
    const fs::path folder = fs::path(WriteTempFile("settings/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

TEST(SettingsText, WhatIsWrittenReadsBackTheSame) {
    Settings settings;
    settings.sound = SoundSettings{true, 35, 80};
    settings.fullscreen = true;
    settings.renderer = RendererChoice::Software;
    settings.ghostShown = false;
    settings.frameCounter = true;
    settings.firstHints = false;
    settings.rules = RuleSet::Rules1030;
    settings.speed = 60;
    settings.passableShown = true;
    settings.KeysOf(Action::WalkRight) = {"L"};
    settings.KeysOf(Action::Jump) = {"Space", "Keypad 8"};
    settings.padJump = PadControl::East;
    settings.padPause = PadControl::Back;
    settings.padClick = PadControl::LeftShoulder;
    settings.padSteer = PadControl::North;
    settings.window = platform::WindowPlace{-40, 1100, 1600, 1000};  // on a second display, above
    Settings read;
    std::string error;
    ASSERT_TRUE(ReadSettings(SettingsText(settings), read, error)) << error;
    EXPECT_EQ(read, settings);
}

// A file of an older game has no window's place, and one is written only once there is one: the
// file of a game that never kept it reads as an older game wrote it.
TEST(SettingsText, TheWindowsPlaceIsWrittenOnlyOnceThereIsOne) {
    Settings settings;
    EXPECT_EQ(SettingsText(settings).find("window"), std::string::npos) << SettingsText(settings);
    settings.window = platform::WindowPlace{100, 0, 1264, 1080};
    EXPECT_NE(SettingsText(settings).find("\nwindow = 1264x1080 at 100,0\n"), std::string::npos)
        << SettingsText(settings);
}

// Each file read: what it gives, or the line and why it is taken for damaged (then the defaults).
TEST(SettingsText, GoodAndDamagedFiles) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty: read
        std::function<void(const Settings&)> check;
    };
    const std::vector<Case> cases = {
        {"empty: the defaults", "", "", [](const Settings& s) { EXPECT_EQ(s, Settings()); }},
        {"a setting left out keeps its default", "[sound]\nmusic volume = 0\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.sound.musicVolume, 0);
             EXPECT_EQ(s.sound.effectsVolume, 100);
             EXPECT_EQ(s.KeysOf(Action::Jump), (std::vector<std::string>{"W", "Space"}));
             EXPECT_EQ(s.rules, RuleSet::Mended) << "a file from before the choice";
         }},
        {"the classic rules", "[play]\nrules = 1030\n", "",
         [](const Settings& s) { EXPECT_EQ(s.rules, RuleSet::Rules1030); }},
        {"the mended rules", "[play]\nrules = mended\n", "",
         [](const Settings& s) { EXPECT_EQ(s.rules, RuleSet::Mended); }},
        {"the assists", "[play]\nspeed = 70\npassable walls shown = yes\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.speed, 70);
             EXPECT_TRUE(s.passableShown);
         }},
        {"no assists in a file from before them", "[play]\nrules = mended\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.speed, 100);
             EXPECT_FALSE(s.passableShown);
         }},
        {"a speed between those offered",
         "[play]\nspeed = 55\n",
         "line 2: \"55\" is not a value of \"speed\" (50, 60, 70, 80, 90 or 100)",
         {}},
        {"a speed below the slowest", "[play]\nspeed = 40\n", "line 2: \"40\" is not a value", {}},
        {"a speed that is no number", "[play]\nspeed = slow\n", "line 2: \"slow\" is not a value", {}},
        {"passable walls neither shown nor not", "[play]\npassable walls shown = some\n", "line 2:", {}},
        {"rules unknown",
         "[play]\nrules = classic\n",
         "line 2: \"classic\" is not a value of \"rules\" (mended or 1030)",
         {}},
        {"rules out of their section",
         "[screen]\nrules = 1030\n",
         "line 2: no setting \"rules\" in [screen]",
         {}},
        {"comments and spaces",
         "# mine\n[screen]\n  renderer=accelerated ; the GPU\n[play]\nghost shown = no\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.renderer, RendererChoice::Accelerated);
             EXPECT_FALSE(s.ghostShown);
         }},
        {"one key, and a key two actions of one game key share",
         "[keys]\nwalk right = L\njump = Up\nmenu up = Up, I\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.KeysOf(Action::WalkRight), std::vector<std::string>{"L"});
             EXPECT_EQ(s.KeysOf(Action::MenuUp), (std::vector<std::string>{"Up", "I"}));
         }},
        {"keys swapped between two actions", "[keys]\nwalk left = Right\nwalk right = Left\n", "",
         [](const Settings& s) { EXPECT_EQ(s.KeysOf(Action::WalkLeft), std::vector<std::string>{"Right"}); }},
        {"the pad's buttons", "[pad]\njump = north\nconfirm = north\npause = south\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.padJump, PadControl::North);
             EXPECT_EQ(s.padConfirm, PadControl::North) << "jumping and confirming are never read together";
             EXPECT_EQ(s.padPause, PadControl::South);
         }},
        {"a pad button unknown", "[pad]\njump = triangle\n", "line 2: \"triangle\" is not a value", {}},
        {"the pad's pointer buttons", "[pad]\nclick = west\npointer = right shoulder\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.padClick, PadControl::West);
             EXPECT_EQ(s.padSteer, PadControl::RightShoulder);
         }},
        {"one pad button to click and jump",
         "[pad]\nclick = south\n",
         "line 2: the pad's south button cannot both click and jump",
         {}},
        {"one pad button to move the pointer and pause",
         "[pad]\npointer = start\n",
         "line 2: the pad's start button cannot both move the pointer and pause",
         {}},
        {"one pad button to click and move the pointer",
         "[pad]\nclick = left shoulder\n",
         "line 2: the pad's left shoulder button cannot both click and move the pointer",
         {}},
        {"one pad button to pause and jump",
         "[pad]\npause = west\n\njump = west\n",
         "line 4: the pad's west button cannot both pause and jump",
         {}},
        {"no window's place: where the window first opens", "[screen]\nfullscreen = no\n", "",
         [](const Settings& s) { EXPECT_FALSE(s.window); }},
        {"the window's place", "[screen]\nwindow = 1600x1000 at -1600,24\n", "",
         [](const Settings& s) {
             EXPECT_EQ(s.window, (platform::WindowPlace{-1600, 24, 1600, 1000}));
         }},
        {"a window's place without its corner",
         "[screen]\nwindow = 1600x1000\n",
         "line 2: \"1600x1000\" is not a value of \"window\" (its size and place",
         {}},
        {"a window of no size", "[screen]\nwindow = 0x1000 at 0,0\n", "line 2: \"0x1000 at 0,0\" is not", {}},
        {"a window's place past what a number holds",
         "[screen]\nwindow = 1600x1000 at 99999999999,0\n",
         "line 2:",
         {}},
        {"a window's place with more after it", "[screen]\nwindow = 800x600 at 1,2,3\n", "line 2:", {}},
        {"a volume out of range", "[sound]\neffects volume = 101\n", "line 2: \"101\" is not a value", {}},
        {"a volume that is no number", "[sound]\n\nmusic volume = loud\n", "line 3:", {}},
        {"a yes or no that is neither", "[play]\nframe counter = maybe\n", "line 2:", {}},
        {"a renderer unknown", "[screen]\nrenderer = vulkan\n", "line 2:", {}},
        {"a key name that is no key",
         "[keys]\njump = Spacebar\n",
         "line 2: \"Spacebar\" is not the name",
         {}},
        {"three keys", "[keys]\njump = W, Space, Up\n", "line 2: an action takes one or two keys", {}},
        // What a damaged file holds reaches the terminal escaped, never as raw bytes.
        {"a value with an escape sequence",
         "[screen]\nrenderer = \x1b[2Jgone\n",
         "line 2: \"\\x1B[2Jgone\" is not a value of \"renderer\"",
         {}},
        {"a key name with an escape sequence",
         "[keys]\njump = \x1b]0;title\x07\n",
         "line 2: \"\\x1B]0;title\\x07\" is not the name of a key",
         {}},
        {"a setting's name with an escape sequence",
         "[sound]\n\x1b[31m = 3\n",
         "line 2: no setting \"\\x1B[31m\" in [sound]",
         {}},
        {"a key missing", "[keys]\njump = W,\n", "line 2: a key is missing", {}},
        {"a reserved key", "[keys]\nconfirm = M\n", "line 2: M turns the sound", {}},
        {"one key for two game keys",
         "[keys]\njump = D\n",
         "line 2: D is bound to both walk right and jump",
         {}},
        {"a setting unknown", "[sound]\nvolume = 3\n", "line 2: no setting \"volume\" in [sound]", {}},
        {"a section unknown", "[colours]\nsky = blue\n", "line 2: no setting", {}},
        {"a setting given twice",
         "[play]\nghost shown = no\nghost shown = yes\n",
         "line 3: \"ghost shown\" is given twice",
         {}},
        {"a line that is no setting", "[sound]\nmuted = no\nthis is not a setting\n", "line 3: neither", {}},
        {"an unclosed section", "[sound\nmuted = no\n", "line 1: neither", {}},
        {"too long a line", "[sound]\nmuted = no" + std::string(300, ' ') + "\n", "line 2: too long", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.frameCounter = true;  // what a damaged file must not leave behind
        std::string error;
        const bool read = ReadSettings(c.text, settings, error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(read) << error;
            c.check(settings);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_EQ(settings, Settings());
        }
    }
}

// The two variables are set in separate scopes, so the first is gone before the second is made.
TEST(SettingsFile, ItsPlaceFollowsXdgConfigHome) {
    {
        const testing_support::ScopedVariable config("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(DefaultSettingsPath(), "/somewhere/config/driftle/settings.ini");
    }
    const testing_support::ScopedVariable config("XDG_CONFIG_HOME", "relative/config");  // counts for nothing
    // The expected path is built from the HOME of this run. The test for null comes first because
    // a std::string cannot be made from a null pointer.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // With neither variable of use there is no place for the file, and the path is empty.
    EXPECT_EQ(DefaultSettingsPath(), home.empty() ? "" : home + "/.config/driftle/settings.ini");
}

TEST(SettingsFile, NoFileIsTheDefaultsAndASaveMakesItsFolder) {
    SettingsFile file;
    // The folder driftle under the test's own is not made here, so the save has to create it
    // before it can write.
    file.path = Folder("none") + "/driftle/settings.ini";
    std::string warning;
    file.Load(warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(file.saved, Settings());
    file.saved.sound.musicVolume = 25;
    std::string error;
    ASSERT_TRUE(file.Save(error)) << error;
    EXPECT_EQ(ReadAll(file.path), SettingsText(file.saved));
    // A second object reads the file back, which shows that the value came from the disk and not
    // from the first object's memory.
    SettingsFile again;
    again.path = file.path;
    again.Load(warning);
    EXPECT_EQ(again.saved.sound.musicVolume, 25);
    // Nothing stood at the path before the save, so there was nothing to put aside.
    EXPECT_EQ(file.keptAside, "");
    EXPECT_FALSE(fs::exists(file.path + ".damaged"));
}

// Another game saving the same settings holds the lock beside them: past the wait this save writes
// nothing and says why; once it is let go, the save goes through.
TEST(SettingsFile, ASaveWaitsForAnotherGamesAndWritesNothingPastTheWait) {
    SettingsFile file;
    file.path = Folder("locked") + "/settings.ini";
    file.lockWait = std::chrono::milliseconds(20);
    file.saved.sound.musicVolume = 25;
    std::string error;
    {
        const platform::FileLock other(file.path + ".lock", std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Held()) << other.Error();
        EXPECT_FALSE(file.Save(error));
        EXPECT_EQ(error,
                  "cannot write " + file.path + ": its lock " + file.path + ".lock is held by another game");
        EXPECT_FALSE(fs::exists(file.path));
    }
    ASSERT_TRUE(file.Save(error)) << error;
    EXPECT_EQ(ReadAll(file.path), SettingsText(file.saved));
}

// A damaged file is the defaults with a warning, stays in its place until a save, and then goes
// aside, never over one put aside before; the aside file stays through later saves.
TEST(SettingsFile, ADamagedFileIsKeptAsideBeforeASaveWritesOverIt) {
    const std::string folder = Folder("damaged");
    const std::string path = folder + "/settings.ini";
    const std::string damaged = "[sound]\nmusic volume = eleven\n";
    // This lands in the folder made above, because Folder builds its path with the same helper and
    // the same "settings/" start.
    WriteTempFile("settings/damaged/settings.ini", damaged);
    // The first name for a file put aside is already taken, which forces the save on to the next
    // one, ".damaged.2".
    WriteTempFile("settings/damaged/settings.ini.damaged", "an older one");
    SettingsFile file;
    file.path = path;
    std::string warning;
    file.Load(warning);
    // The reader's own message, with the line of the bad volume, has to be part of the warning.
    EXPECT_NE(warning.find("line 2"), std::string::npos) << warning;
    EXPECT_EQ(file.saved, Settings());
    EXPECT_EQ(ReadAll(path), damaged) << "not touched by reading";

    std::string error;
    ASSERT_TRUE(file.Save(error)) << error;
    EXPECT_EQ(file.keptAside, path + ".damaged.2");
    EXPECT_EQ(ReadAll(path + ".damaged.2"), damaged);
    EXPECT_EQ(ReadAll(path + ".damaged"), "an older one");
    // The bad text was replaced by the defaults in full, since those are what the load left in
    // memory.
    EXPECT_EQ(ReadAll(path), SettingsText(Settings()));

    // The file at the path is now the good one from the save before, so this save writes over it
    // and puts nothing aside. Were the damaged mark still set, a ".damaged.3" would appear.
    file.saved.frameCounter = true;
    ASSERT_TRUE(file.Save(error)) << error;
    EXPECT_EQ(ReadAll(path + ".damaged.2"), damaged) << "a later save keeps the file put aside";
    EXPECT_FALSE(fs::exists(path + ".damaged.3"));
}

// Something at the place that cannot be read is never written over.
TEST(SettingsFile, OneThatCannotBeReadIsNotWrittenOver) {
    const std::string path = Folder("folder") + "/settings.ini";
    // A folder with the file's own name is something that exists but cannot be read as settings.
    // Unlike a missing file, it must give a warning and make the save fail.
    fs::create_directories(path);
    SettingsFile file;
    file.path = path;
    std::string warning;
    file.Load(warning);
    EXPECT_NE(warning, "");
    std::string error;
    EXPECT_FALSE(file.Save(error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(fs::is_directory(path));
}

// The command line stands over the file for the run; what it gave is not what is saved.
TEST(SettingsFile, TheCommandLineStandsOverTheFileForTheRunOnly) {
    Settings file;
    file.sound = SoundSettings{false, 20, 30};
    file.renderer = RendererChoice::Software;
    file.rules = RuleSet::Mended;
    std::vector<std::string> words = {"driftle",    "--music-volume", "90",      "--mute",
                                      "--renderer", "accelerated",    "--rules", "1030"};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    SharedOptions shared;
    for (int i = 1; i < static_cast<int>(argv.size()); ++i) {
        std::string error;
        ASSERT_TRUE(TakeSharedOption(static_cast<int>(argv.size()), argv.data(), i,
                                     OPTION_SOUND | OPTION_RENDERER | OPTION_RULES, shared, error));
        ASSERT_EQ(error, "");
    }
    WindowOptions window;
    window.fullscreen = true;
    const Settings live = WithCommandLine(file, shared, window);
    EXPECT_EQ(live.sound.musicVolume, 90);
    EXPECT_EQ(live.sound.effectsVolume, 30) << "not given: the file's";
    EXPECT_TRUE(live.sound.muted);
    EXPECT_EQ(live.renderer, RendererChoice::Accelerated);
    EXPECT_TRUE(live.fullscreen);
    EXPECT_FALSE(live.integerScale);
    EXPECT_EQ(live.rules, RuleSet::Rules1030);
    // Nothing given: the file's, even where it differs from the options' own defaults.
    EXPECT_EQ(WithCommandLine(file, SharedOptions(), WindowOptions()), file);
}

// A key of the keyboard reaches the game as the game's key it is bound to, and the recording writes
// that key.
TEST(KeyBindings, AReboundKeyReachesTheGameAsItsGameKeyAndIsRecordedSo) {
    Settings settings;
    settings.KeysOf(Action::WalkRight) = {"L"};
    const Bindings bindings(KeyBindingsOf(settings), PadButtonsOf(settings));
    auto held = [&bindings](const std::vector<std::string>& names) {
        return bindings.GameKeysHeld(testing_support::Holding(names).keyboard);
    };
    EXPECT_EQ(held({"L"}), testing_support::Keys({KEY_D}));
    EXPECT_TRUE(held({"D"}).Empty()) << "D no longer walks right";
    EXPECT_EQ(held({"D", "Space", "Up"}), testing_support::Keys({KEY_W}))
        << "Space jumps and Up is menu up: both are W";
    EXPECT_TRUE(held({}).Empty());

    const std::string path = Folder("recorded") + "/run.txt";
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, RuleSet::Rules1030, "", error)) << error;
    recorder.Pass(0, KeySet(), std::nullopt);
    recorder.Pass(1, held({"L"}), std::nullopt);
    recorder.Pass(2, KeySet(), std::nullopt);
    recorder.End(2);
    recorder.out.Close();
    EXPECT_EQ(ReadAll(path), "rules 1030\n1 down D\n2 up D\n2 end\n");
}

// The pad's buttons as the settings choose them: each stands for its key where it is read.
TEST(KeyBindings, ThePadsButtonsStandForTheGameKeysTheSettingsGiveThem) {
    Settings settings;
    settings.padJump = PadControl::East;
    settings.padPause = PadControl::Back;
    settings.padConfirm = PadControl::Start;
    const PadButtons buttons = PadButtonsOf(settings);
    const struct {
        PadControl control;
        PadKeys::Layout layout;
        KeySet keys;
    } cases[] = {
        {PadControl::East, PadKeys::Layout::Walking, testing_support::Keys({KEY_W})},
        {PadControl::South, PadKeys::Layout::Walking, testing_support::Keys({})},
        {PadControl::Back, PadKeys::Layout::Walking, testing_support::Keys({KEY_ESCAPE})},
        {PadControl::Start, PadKeys::Layout::Walking, testing_support::Keys({})},
        {PadControl::Start, PadKeys::Layout::Menus, testing_support::Keys({KEY_ENTER})},
        {PadControl::Back, PadKeys::Layout::Menus, testing_support::Keys({KEY_ESCAPE})},
        {PadControl::East, PadKeys::Layout::Menus, testing_support::Keys({})},
    };
    for (const auto& c : cases) {
        PadKeys keys;
        keys.Keys(PadSet{}, c.layout, buttons);
        PadSet held;
        held.Set(c.control);
        EXPECT_EQ(keys.Keys(held, c.layout, buttons), c.keys)
            << PadButtonName(c.control) << ", layout " << static_cast<int>(c.layout);
    }
}

// Until told otherwise the game reads the six keys as it always has, each on its own key and no
// other key for any.
TEST(KeyBindings, TheStartingBindingsAreTheGamesOwnKeys) {
    const std::vector<std::pair<std::string, Key>> own = {
        {"A", KEY_A}, {"D", KEY_D}, {"W", KEY_W}, {"S", KEY_S}, {"Enter", KEY_ENTER}, {"Escape", KEY_ESCAPE}};
    for (const std::string& name : platform::KeyNames()) {
        const auto found =
            std::find_if(own.begin(), own.end(), [&](const auto& key) { return key.first == name; });
        const KeySet expected = found == own.end() ? KeySet{} : testing_support::Keys({found->second});
        EXPECT_EQ(StartingBindings().GameKeysHeld(testing_support::Holding({name}).keyboard), expected)
            << name;
        EXPECT_EQ(platform::KeyNameOf(platform::KeyCode(name)), name);
    }
    EXPECT_EQ(platform::KeyCode("F11"), -1) << "the fullscreen key is not offered";
}

class SettingsScreenTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        game.LoadGame();
        session.file.path = Folder("screen") + "/settings.ini";
        session.live = session.file.saved;
        sound = session.live.sound;
    }

    // One pass of the screen with a keyboard key pressed, and one with it let go.
    void Press(SettingsScreen& screen, const std::string& name) {
        const bool stacked = screens.Top() == &screen;
        RunPass(screen, testing_support::Pressing({name}), screens);
        if (stacked && screens.Top() != &screen) {
            return;  // the press took the screen away
        }
        RunPass(screen, platform::PassInput{}, screens);
    }
    // One pass with a keyboard key pressed, held on.
    void PressNamed(SettingsScreen& screen, const std::string& name) {
        RunPass(screen, testing_support::Pressing({name}), screens);
    }

    Bindings bindings;
    Game game;
    // It holds two sets of settings: live, which the run uses, and file.saved, which goes to disk.
    // Several tests turn on the difference between them.
    SettingsSession session;
    // A copy apart from the session's own, handed to the screen by pointer to see that a change
    // arrives at once. Tests that are not about sound pass null instead.
    SoundSettings sound;
    ScreenStack screens;
};

TEST_F(SettingsScreenTest, RowsMoveAndValuesChangeAtOnceAndAreSavedOnEscape) {
    SettingsScreen screen(game, session, bindings, &sound);
    RunPass(screen, platform::PassInput{}, screens);
    Press(screen, "D");  // music 70 -> 75
    EXPECT_EQ(sound.musicVolume, 75) << "heard at once";
    Press(screen, "Down");
    Press(screen, "A");  // effects 100 -> 95
    Press(screen, "Left");
    EXPECT_EQ(sound.effectsVolume, 90);
    for (int i = 0; i < 20; ++i) {
        Press(screen, "Right");
    }
    EXPECT_EQ(sound.effectsVolume, 100) << "kept to 100";
    Press(screen, "S");
    EXPECT_EQ(screen.row, SettingsScreen::ROW_MUTED);
    Press(screen, "Enter");
    EXPECT_TRUE(sound.muted);
    Press(screen, "Up");
    Press(screen, "W");
    Press(screen, "W");
    EXPECT_EQ(screen.row, SettingsScreen::ROW_MUSIC) << "the top row stays the top";
    for (int i = 0; i < SettingsScreen::ROW_GHOST; ++i) {
        Press(screen, "S");
    }
    Press(screen, "D");
    EXPECT_FALSE(game.Info().ghostShown) << "the ghost hidden at once";
    Press(screen, "S");
    Press(screen, "D");
    EXPECT_TRUE(session.live.frameCounter);
    Press(screen, "S");
    Press(screen, "D");
    EXPECT_FALSE(session.live.firstHints) << "the first-time hints turned off";
    for (int i = 0; i < 30; ++i) {
        Press(screen, "S");
    }
    EXPECT_EQ(screen.row, SettingsScreen::ROW_COUNT - 1) << "the bottom row stays the bottom";

    Press(screen, "Escape");
    SettingsFile read;
    read.path = session.file.path;
    std::string warning;
    read.Load(warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(read.saved.sound.musicVolume, 75);
    EXPECT_EQ(read.saved.sound.effectsVolume, 100);
    EXPECT_TRUE(read.saved.sound.muted);
    EXPECT_FALSE(read.saved.ghostShown);
    EXPECT_TRUE(read.saved.frameCounter);
    EXPECT_FALSE(read.saved.firstHints);
}

// The assists' rows: the speed steps by ten from 50 to 100, the walls one can pass are shown or not,
// each at once in the game's strip, and both saved on Escape.
TEST_F(SettingsScreenTest, TheAssistRowsChangeTheGameAtOnceAndTheStripSaysSo) {
    SettingsScreen screen(game, session, bindings, &sound);
    RunPass(screen, platform::PassInput{}, screens);
    screen.row = SettingsScreen::ROW_SPEED;
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_SPEED), "100 %");
    EXPECT_EQ(game.StripText().line.find("Speed"), std::string::npos) << "full speed is not said";
    Press(screen, "D");
    EXPECT_EQ(session.live.speed, 100) << "kept to 100";
    Press(screen, "A");
    EXPECT_EQ(game.Info().speed, 90);
    for (int i = 0; i < 8; ++i) {
        Press(screen, "A");
    }
    EXPECT_EQ(session.live.speed, 50) << "kept to 50";
    Press(screen, "D");
    EXPECT_EQ(game.Info().speed, 60);
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_SPEED), "60 %  (bests kept as assisted)");
    EXPECT_NE(game.StripText().line.find("Speed 60 %"), std::string::npos) << game.StripText().line;
    EXPECT_TRUE(game.Info().Assisted());

    Press(screen, "S");
    EXPECT_EQ(screen.row, SettingsScreen::ROW_PASSABLE);
    EXPECT_FALSE(game.Info().passableShown) << "off unless chosen";
    Press(screen, "Enter");
    EXPECT_TRUE(game.Info().passableShown);
    EXPECT_NE(game.StripText().line.find("Walls you can pass shown"), std::string::npos);
    Press(screen, "Escape");
    const std::string text = ReadAll(session.file.path);
    EXPECT_NE(text.find("\nspeed = 60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npassable walls shown = yes\n"), std::string::npos) << text;
}

// Where no renderer can be chosen (a browser's page) its row is left out: S and W pass over it, the
// rows below it are drawn a row higher, and A and D change the row the player sees chosen.
TEST_F(SettingsScreenTest, TheRendererRowIsLeftOutWhereNoRendererCanBeChosen) {
    struct OfferedAgain {
        ~OfferedAgain() { headless::OfferRendererChoice(true); }
    } offeredAgain;
    // A row's place from the top, where the chosen one is lit.
    const auto lit = [](int slot) {
        return (headless::PresentedPicture().At(55, 78 + slot * 24 + 10) & 0xFFFFFFu) == 0x2C4A78u;
    };
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "left out");
        headless::OfferRendererChoice(offered);
        ScreenStack stack;
        SettingsSession fresh = session;
        SettingsScreen screen(game, fresh, bindings, nullptr);
        screen.row = SettingsScreen::ROW_INTEGER_SCALE;
        RunPass(screen, testing_support::Pressing({"S"}), stack);
        EXPECT_EQ(screen.row, offered ? SettingsScreen::ROW_RENDERER : SettingsScreen::ROW_GHOST);
        if (offered) {
            RunPass(screen, testing_support::Pressing({"S"}), stack);
        }
        RunPass(screen, platform::PassInput{}, stack);
        ASSERT_EQ(screen.row, SettingsScreen::ROW_GHOST);
        const int slot = offered ? SettingsScreen::ROW_GHOST : SettingsScreen::ROW_GHOST - 1;
        EXPECT_TRUE(lit(slot)) << "the ghost's row is drawn lit in its place";
        EXPECT_FALSE(lit(offered ? slot - 1 : slot + 1));
        const bool ghostShown = fresh.live.ghostShown;
        RunPass(screen, testing_support::Pressing({"D"}), stack);
        EXPECT_NE(fresh.live.ghostShown, ghostShown);
        EXPECT_EQ(fresh.live.renderer, RendererChoice::Automatic);
        RunPass(screen, testing_support::Pressing({"W"}), stack);
        EXPECT_EQ(screen.row, offered ? SettingsScreen::ROW_RENDERER : SettingsScreen::ROW_INTEGER_SCALE);
        for (int i = 0; i < 30; ++i) {
            RunPass(screen, testing_support::Pressing({"W"}), stack);
        }
        EXPECT_EQ(screen.row, SettingsScreen::ROW_MUSIC);
        for (int i = 0; i < 40; ++i) {
            RunPass(screen, testing_support::Pressing({"S"}), stack);
        }
        EXPECT_EQ(screen.row, SettingsScreen::ROW_COUNT - 1);
    }
}

// Every row, the last lit, stands above the message's place, which a failed save fills with two lines.
TEST_F(SettingsScreenTest, EveryRowStandsAboveTheMessage) {
    ScreenStack stack;
    SettingsScreen screen(game, session, bindings, nullptr);
    screen.row = SettingsScreen::ROW_COUNT - 1;
    RunPass(screen, platform::PassInput{}, stack);
    const headless::Picture& picture = headless::PresentedPicture();
    int bottom = 0;
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        if ((picture.At(55, y) & 0xFFFFFFu) == 0x2C4A78u) {
            bottom = y + 1;
        }
    }
    EXPECT_GT(bottom, 600) << "the last row is not lit";
    EXPECT_LE(bottom, 760) << "the last row runs into the message";
}

// The whole multiples row tells the scale in effect beside the setting, and the still picture moves
// on when the setting does: headless frames are of the game's own size.
TEST_F(SettingsScreenTest, TheWholeMultiplesRowSaysTheScaleInEffect) {
    SettingsScreen screen(game, session, bindings, &sound);
    RunPass(screen, platform::PassInput{}, screens);
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_INTEGER_SCALE), "off   1\u00d7 (the game's own size)");
    const FramePicture before = screen.Picture();
    screen.row = SettingsScreen::ROW_INTEGER_SCALE;
    Press(screen, "D");
    EXPECT_TRUE(session.live.integerScale);
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_INTEGER_SCALE), "on   1\u00d7 (the game's own size)");
    EXPECT_FALSE(screen.Picture().SameStill(before));
    platform::SetIntegerScaling(false);
}

// The rules' row says which set the next game plays, and changes the settings only: the game under
// way keeps its own.
TEST_F(SettingsScreenTest, TheRulesRowChoosesTheNextGamesRules) {
    game.UseRules(RuleSet::Mended);
    SettingsScreen screen(game, session, bindings, &sound);
    screen.row = SettingsScreen::ROW_RULES;
    EXPECT_EQ(screen.RowName(SettingsScreen::ROW_RULES), "Rules");
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_RULES), "mended rules  (from the next game)");
    Press(screen, "D");
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_RULES), "classic rules  (from the next game)");
    EXPECT_EQ(session.live.rules, RuleSet::Rules1030);
    EXPECT_EQ(game.Rules(), RuleSet::Mended) << "not the game under way";
    Press(screen, "Escape");
    EXPECT_NE(ReadAll(session.file.path).find("\nrules = 1030\n"), std::string::npos);
    SettingsFile read;
    read.path = session.file.path;
    std::string warning;
    read.Load(warning);
    EXPECT_EQ(read.saved.rules, RuleSet::Rules1030);
    screen.row = SettingsScreen::ROW_RULES;
    Press(screen, "A");
    EXPECT_EQ(session.live.rules, RuleSet::Mended) << "A steps back";
}

// A value the command line gave for the run is saved only when it is changed in the screen.
TEST_F(SettingsScreenTest, WhatTheCommandLineGaveIsSavedOnlyWhenChanged) {
    session.live.sound.musicVolume = 10;  // as --music-volume 10 gives it
    session.live.sound.effectsVolume = 20;
    sound = session.live.sound;
    SettingsScreen screen(game, session, bindings, &sound);
    RunPass(screen, platform::PassInput{}, screens);
    Press(screen, "Down");
    Press(screen, "D");  // effects: from the run's 20 to 25
    Press(screen, "Escape");
    EXPECT_EQ(session.file.saved.sound.musicVolume, 70);
    EXPECT_EQ(session.file.saved.sound.effectsVolume, 25);
}

TEST_F(SettingsScreenTest, EnterBindsTheNextKeyAndRefusesOneOfAnotherAction) {
    SettingsScreen screen(game, session, bindings, nullptr);
    RunPass(screen, platform::PassInput{}, screens);
    const int walkRight = SettingsScreen::ROW_FIRST_KEY + static_cast<int>(Action::WalkRight);
    screen.row = walkRight;
    Press(screen, "Enter");
    EXPECT_TRUE(screen.waitingForKey) << "the Enter that asks is not the key bound";
    PressNamed(screen, "L");
    EXPECT_FALSE(screen.waitingForKey);
    EXPECT_EQ(session.live.KeysOf(Action::WalkRight), (std::vector<std::string>{"L", "D"}));
    EXPECT_EQ(session.file.saved.KeysOf(Action::WalkRight), session.live.KeysOf(Action::WalkRight));
    EXPECT_EQ(bindings.GameKeysHeld(testing_support::Holding({"L"}).keyboard), testing_support::Keys({KEY_D}))
        << "the game reads L as D at once";

    Press(screen, "Backspace");
    EXPECT_EQ(session.live.KeysOf(Action::WalkRight), std::vector<std::string>{"L"});
    Press(screen, "Delete");
    EXPECT_EQ(session.live.KeysOf(Action::WalkRight), std::vector<std::string>{"L"}) << "the last key stays";
    EXPECT_NE(screen.message, "");

    struct Refused {
        const char* key;
        const char* why;
    };
    for (const Refused& refused :
         {Refused{"A", "A already does Walk left"}, Refused{"M", "M turns the sound"},
          Refused{"L", "L already does Walk right"}}) {
        Press(screen, "Enter");
        PressNamed(screen, refused.key);
        EXPECT_EQ(screen.message.rfind(refused.why, 0), 0u) << screen.message;
        EXPECT_EQ(session.live.KeysOf(Action::WalkRight), std::vector<std::string>{"L"});
    }
    Press(screen, "Enter");
    PressNamed(screen, "Escape");
    EXPECT_FALSE(screen.waitingForKey) << "Escape cancels";
    EXPECT_EQ(session.live.KeysOf(Action::WalkRight), std::vector<std::string>{"L"});

    // Jump and menu up are one key to the game: they may share a key.
    screen.row = SettingsScreen::ROW_FIRST_KEY + static_cast<int>(Action::MenuUp);
    Press(screen, "Enter");
    PressNamed(screen, "Space");
    EXPECT_EQ(session.live.KeysOf(Action::MenuUp), (std::vector<std::string>{"Space", "W"}));

    screen.row = SettingsScreen::ROW_RESET_KEYS;
    Press(screen, "Enter");
    EXPECT_EQ(session.live.keys, Settings().keys);
}

// A and D step a pad button through those it may be, past any that would pause and jump or confirm
// with one button; the game's pad reads it at once.
TEST_F(SettingsScreenTest, APadButtonStepsPastThoseItCannotBe) {
    SettingsScreen screen(game, session, bindings, nullptr);
    RunPass(screen, platform::PassInput{}, screens);
    screen.row = SettingsScreen::ROW_PAD_PAUSE;
    Press(screen, "D");  // start -> back
    EXPECT_EQ(session.live.padPause, PadControl::Back);
    Press(screen, "D");  // back -> south (jump's and confirm's): east
    EXPECT_EQ(session.live.padPause, PadControl::East);
    EXPECT_EQ(session.file.saved.padPause, PadControl::East);
    EXPECT_EQ(bindings.Pad().pause, PadControl::East);
    screen.row = SettingsScreen::ROW_PAD_JUMP;
    Press(screen, "D");  // south -> east (pause's): west
    EXPECT_EQ(session.live.padJump, PadControl::West);
    Press(screen, "A");
    Press(screen, "A");  // west -> south -> back
    EXPECT_EQ(session.live.padJump, PadControl::Back);
    EXPECT_EQ(PadProblem(session.live), "");
    screen.row = SettingsScreen::ROW_RESET_KEYS;
    Press(screen, "Enter");
    EXPECT_EQ(bindings.Pad().jump, PadControl::South);
    EXPECT_EQ(bindings.Pad().pause, PadControl::Start);
}

// The screen answers a pad alone: its d-pad moves and changes, its confirm button asks for a key,
// which its way back then leaves as it was, and pausing leaves the screen. The pointer's buttons step
// past those the others hold.
TEST_F(SettingsScreenTest, APadAloneWorksTheScreen) {
    auto owned = std::make_unique<SettingsScreen>(game, session, bindings, nullptr);
    SettingsScreen& screen = *owned;
    screens.Push(std::move(owned));
    screens.Apply();
    auto pad = [&](PadControl control) {
        platform::PassInput input;
        input.pad.Set(control);
        input.padPressed.Set(control);
        RunPass(screen, input, screens);
        if (!screens.Empty()) {
            RunPass(screen, platform::PassInput{}, screens);
        }
    };
    pad(PadControl::Down);
    EXPECT_EQ(screen.row, SettingsScreen::ROW_EFFECTS);
    pad(PadControl::Left);
    EXPECT_EQ(session.live.sound.effectsVolume, Settings().sound.effectsVolume - SettingsScreen::VOLUME_STEP);

    screen.row = SettingsScreen::ROW_FIRST_KEY;
    pad(PadControl::South);
    EXPECT_TRUE(screen.waitingForKey);
    pad(PadControl::Right);
    EXPECT_TRUE(screen.waitingForKey) << "a pad's press is no key to bind";
    pad(PadControl::East);
    EXPECT_FALSE(screen.waitingForKey);
    EXPECT_EQ(session.live.keys, Settings().keys);

    screen.row = SettingsScreen::ROW_PAD_CLICK;
    pad(PadControl::Right);  // right shoulder -> south (jump's and confirm's): east
    EXPECT_EQ(session.live.padClick, PadControl::East);
    EXPECT_EQ(bindings.Pad().click, PadControl::East);
    screen.row = SettingsScreen::ROW_PAD_STEER;
    pad(PadControl::Left);  // left shoulder -> back
    EXPECT_EQ(session.live.padSteer, PadControl::Back);
    EXPECT_EQ(screen.RowValue(SettingsScreen::ROW_PAD_STEER), "back button");

    pad(PadControl::Start);
    EXPECT_TRUE(screens.Empty()) << "pausing leaves, saving";
    EXPECT_EQ(session.file.saved.padClick, PadControl::East);
}

// A save that fails says so and stays; Escape again leaves with the settings kept for the run.
TEST_F(SettingsScreenTest, AFailedSaveSaysSoAndTheSecondEscapeLeaves) {
    session.file.path = Folder("unsaved") + "/a file/settings.ini";
    WriteTempFile("settings/unsaved/a file", "in the way of the folder");
    auto owned = std::make_unique<SettingsScreen>(game, session, bindings, nullptr);
    SettingsScreen& screen = *owned;
    screens.Push(std::move(owned));
    screens.Apply();
    RunPass(screen, platform::PassInput{}, screens);
    Press(screen, "D");
    Press(screen, "Escape");
    screens.Apply();
    ASSERT_EQ(screens.Top(), &screen);
    EXPECT_EQ(screen.message.rfind("Not saved: ", 0), 0u) << screen.message;
    EXPECT_EQ(session.live.sound.musicVolume, 75);
    Press(screen, "Escape");
    screens.Apply();
    EXPECT_TRUE(screens.Empty());
}

// O opens the screen from the main menu and the pause menu, never while a run is recorded.
TEST_F(SettingsScreenTest, OOpensTheScreenUnlessARunIsRecorded) {
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "playing");
        session.screenOpen = !recording;
        ScreenStack stack;
        auto owned = MakeGameScreen(game, bindings, nullptr, nullptr, &session);
        GameScreen& base = *owned;
        stack.Push(std::move(owned));
        stack.Apply();
        RunPass(base, platform::PassInput{}, stack);
        RunPass(base, testing_support::Pressing({"O"}), stack);
        stack.Apply();
        EXPECT_EQ(dynamic_cast<SettingsScreen*>(stack.Top()) != nullptr, !recording);
    }
}

// The Escape that leaves the settings opened from the pause menu does not resume the level as well.
TEST_F(SettingsScreenTest, LeavingWithEscapeKeepsThePauseMenuPaused) {
    ScreenStack stack;
    auto owned = MakeGameScreen(game, bindings, nullptr, nullptr, &session);
    GameScreen& base = *owned;
    stack.Push(std::move(owned));
    stack.Apply();
    RunPass(base, platform::PassInput{}, stack);
    GameProbe::State(game) = STATE_PAUSED;
    RunPass(base, platform::PassInput{}, stack);
    RunPass(base, testing_support::Pressing({"O"}), stack);
    stack.Apply();
    Screen* const settings = stack.Top();
    ASSERT_NE(dynamic_cast<SettingsScreen*>(settings), nullptr);
    RunPass(*settings, platform::PassInput{}, stack);
    RunPass(*settings, testing_support::Pressing({"Escape"}), stack);
    stack.Apply();
    ASSERT_EQ(stack.Top(), &base);
    RunPass(base, testing_support::Holding({"Escape"}), stack);
    EXPECT_EQ(game.State(), STATE_PAUSED);
    RunPass(base, platform::PassInput{}, stack);
    RunPass(base, testing_support::Pressing({"Escape"}), stack);
    EXPECT_EQ(game.State(), STATE_PLAYING) << "a press of its own still resumes";
}

// A NUL byte cuts a line short where the reader sees it: what comes before it is read, and the
// player is told of the rest; a file without one warns of nothing.
TEST(SettingsText, ANulByteIsReadUpToAndWarnedOf) {
    const struct {
        const char* name;
        std::string text;
        std::string warning;
    } cases[] = {
        {"none", "[sound]\nmuted = yes\n", ""},
        {"in a value", std::string("[sound]\nmuted = yes\0 and more\n", 30),
         "line 2: a NUL byte cuts the line short; what follows it is not read"},
        {"on a later line", std::string("[sound]\nmuted = yes\n[play]\n\0\n", 29),
         "line 4: a NUL byte cuts the line short; what follows it is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        std::string error;
        std::string warning;
        ASSERT_TRUE(ReadSettings(c.text, settings, error, &warning)) << error;
        EXPECT_TRUE(settings.sound.muted);
        EXPECT_EQ(warning, c.warning);
    }
}

}  // namespace
