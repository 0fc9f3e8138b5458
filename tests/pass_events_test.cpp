// What a pass of the game says it did: small scripted passes through a real game, and the events the
// one that matters reports, exactly, as its rules acted.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "tests/game_probe.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"

// A pass's events as the tests' messages show them: those that happened.
inline void PrintTo(const PassEvents& e, std::ostream* out) {
    const std::pair<bool, const char*> flags[] = {{e.walked, "walked"},
                                                  {e.jumped, "jumped"},
                                                  {e.landed, "landed"},
                                                  {e.fanPlaced, "fan placed"},
                                                  {e.tick, "tick"},
                                                  {e.timeOut, "time out"},
                                                  {e.restarted, "restarted"},
                                                  {e.paused, "paused"},
                                                  {e.resumed, "resumed"},
                                                  {e.menuMoved, "menu moved"},
                                                  {e.menuConfirmed, "menu confirmed"},
                                                  {e.levelLoaded, "level loaded"},
                                                  {e.endScreenShown, "end screen"},
                                                  {e.backToMainMenu, "back to the main menu"}};
    *out << "{";
    for (const auto& [set, name] : flags) {
        if (set) {
            *out << " " << name;
        }
    }
    if (e.fanAimed) {
        *out << " fan aimed at " << *e.fanAimed;
    }
    if (e.cleared) {
        *out << " level " << e.cleared->level << " cleared in " << e.cleared->passes << " passes, "
             << e.cleared->secondsLeft << " s left, " << e.cleared->points << " points, " << e.cleared->fans
             << " fans";
    }
    *out << " }";
}

namespace {

using shell_maps::kWalkLevel;

PassEvents With(std::initializer_list<bool PassEvents::*> happened) {
    PassEvents events;
    for (bool PassEvents::*flag : happened) {
        events.*flag = true;
    }
    return events;
}

class PassEventsTest : public ::testing::Test {
public:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        // The game's timers read the clock as it is built: at pass 0, a second every 60 passes.
        pass_ = 0;
        headless::SetPass(0);
        game.emplace();
        game->mapsPath =
            testing_support::WriteTempFile("events/two.txt", std::string(kWalkLevel) + kWalkLevel);
        ASSERT_TRUE(game->CheckMapFile());
        game->LoadGame();
    }

    // One pass with keys held and a click.
    PassEvents Pass(const std::vector<Key>& keys = {}, std::optional<platform::Click> click = {}) {
        headless::SetPass(++pass_);
        std::vector<std::string> names;
        for (const Key key : keys) {
            names.push_back(key == KEY_ENTER    ? "Enter"
                            : key == KEY_ESCAPE ? "Escape"
                                                : std::string(1, char(key)));
        }
        platform::PassInput input = testing_support::Holding(names);
        input.click = click;
        return game->Pass(input);
    }
    PassEvents Click(int x, int y) { return Pass({}, platform::Click{x, y}); }
    // Passes with keys held until one does what done looks for; its events.
    PassEvents Until(const std::function<bool(const PassEvents&)>& done, const std::vector<Key>& keys = {}) {
        for (int i = 0; i < 1200; ++i) {
            if (const PassEvents events = Pass(keys); done(events)) {
                return events;
            }
        }
        ADD_FAILURE() << "twenty seconds went by without it";
        return {};
    }
    // The first level loaded under the main menu, and Enter on Start: the next pass is its first
    // update.
    void Start() {
        Pass();
        Pass({KEY_ENTER});
        Pass();
    }
    // The pause menu over the level, its selection moved down count times.
    void PauseMenuAt(int count) {
        Start();
        Pass({KEY_ESCAPE});
        for (int i = 0; i < count; ++i) {
            Pass();
            Pass({KEY_S});
        }
        Pass();
    }
    Level& ThisLevel() { return GameProbe::CurrentLevel(*game); }

    std::optional<Game> game;

private:
    std::int64_t pass_ = 0;
};

TEST_F(PassEventsTest, EachPassReportsWhatItsRulesDidAndNothingElse) {
    using E = PassEvents;
    const struct {
        const char* what;
        std::function<PassEvents(PassEventsTest&)> play;  // to the pass that matters: its events
        PassEvents expected;
    } cases[] = {
        {"the first pass loads the first level", [](PassEventsTest& t) { return t.Pass(); },
         With({&E::levelLoaded})},
        {"S in the main menu moves its selection",
         [](PassEventsTest& t) {
             t.Pass();
             return t.Pass({KEY_S});
         },
         With({&E::menuMoved})},
        {"S on its last button moves nothing",
         [](PassEventsTest& t) {
             t.Pass({KEY_S});
             t.Pass();
             return t.Pass({KEY_S});
         },
         PassEvents{}},
        {"S and Enter at once: Exit chosen, no move told",
         [](PassEventsTest& t) {
             t.Pass();
             return t.Pass({KEY_S, KEY_ENTER});
         },
         With({&E::menuConfirmed})},
        {"Enter on Start",
         [](PassEventsTest& t) {
             t.Pass();
             return t.Pass({KEY_ENTER});
         },
         With({&E::menuConfirmed})},
        {"Start chosen from outside the menu is told with the next pass",
         [](PassEventsTest& t) {
             t.Pass();
             t.game->StartPlaying();
             return t.Pass();
         },
         With({&E::menuConfirmed})},
        {"a click puts a fan down, in the main menu too",
         [](PassEventsTest& t) {
             t.Pass();
             return t.Click(300, 300);
         },
         With({&E::fanPlaced})},
        {"the next click aims it, 100 pixels to its right: at strength 50",
         [](PassEventsTest& t) {
             t.Start();
             t.Click(300, 300);
             return t.Click(400, 300);
         },
         [] {
             PassEvents e;
             e.fanAimed = 50.0f;
             return e;
         }()},
        {"A or D in play walks the character",
         [](PassEventsTest& t) {
             t.Start();
             return t.Pass({KEY_A});
         },
         With({&E::walked})},
        {"but not in the main menu",
         [](PassEventsTest& t) {
             t.Pass();
             t.Pass();
             return t.Pass({KEY_D});
         },
         PassEvents{}},
        {"W on the ground begins a jump",
         [](PassEventsTest& t) {
             t.Start();
             return t.Pass({KEY_W});
         },
         With({&E::jumped})},
        {"and it comes down on the floor",
         [](PassEventsTest& t) {
             t.Start();
             t.Pass({KEY_W});
             return t.Until([](const PassEvents& e) { return e != PassEvents{}; }, {KEY_W});
         },
         With({&E::landed})},
        {"Escape pauses",
         [](PassEventsTest& t) {
             t.Start();
             return t.Pass({KEY_ESCAPE});
         },
         With({&E::paused})},
        {"the window's front lost pauses",
         [](PassEventsTest& t) {
             t.Start();
             platform::PassInput input;
             input.focusLost = true;
             return t.game->Pass(input);
         },
         With({&E::paused})},
        {"Escape again resumes",
         [](PassEventsTest& t) {
             t.PauseMenuAt(0);
             return t.Pass({KEY_ESCAPE});
         },
         With({&E::resumed})},
        {"Resume chosen in the pause menu",
         [](PassEventsTest& t) {
             t.PauseMenuAt(0);
             return t.Pass({KEY_ENTER});
         },
         With({&E::resumed, &E::menuConfirmed})},
        {"S in the pause menu moves its selection",
         [](PassEventsTest& t) {
             t.PauseMenuAt(0);
             return t.Pass({KEY_S});
         },
         With({&E::menuMoved})},
        {"Escape and S at once: play resumes, and the move is none to tell",
         [](PassEventsTest& t) {
             t.PauseMenuAt(0);
             return t.Pass({KEY_ESCAPE, KEY_S});
         },
         With({&E::resumed})},
        {"Restart chosen",
         [](PassEventsTest& t) {
             t.PauseMenuAt(1);
             return t.Pass({KEY_ENTER});
         },
         With({&E::menuConfirmed})},
        {"Restart chosen as Escape goes: no resume",
         [](PassEventsTest& t) {
             t.PauseMenuAt(1);
             return t.Pass({KEY_ESCAPE, KEY_ENTER});
         },
         With({&E::menuConfirmed})},
        {"the next pass starts the level again",
         [](PassEventsTest& t) {
             t.PauseMenuAt(1);
             t.Pass({KEY_ENTER});
             return t.Pass();
         },
         With({&E::restarted})},
        {"a click after the restart emptied the fans aims nothing",
         [](PassEventsTest& t) {
             t.Start();
             t.Click(300, 300);
             t.Pass({KEY_ESCAPE});
             t.Pass();
             t.Pass({KEY_S});
             t.Pass({KEY_ENTER});
             t.Pass();
             return t.Click(400, 300);
         },
         PassEvents{}},
        {"the eleventh second from the end does not tick",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(12);
             return t.Until([&t](const PassEvents&) { return t.game->Countdown().GetSeconds() == 11; });
         },
         PassEvents{}},
        {"the tenth does",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(11);
             return t.Until([](const PassEvents& e) { return e != PassEvents{}; });
         },
         With({&E::tick})},
        {"the last second ends without a tick",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(1);
             return t.Until([&t](const PassEvents&) { return t.game->Countdown().GetSeconds() == 0; });
         },
         PassEvents{}},
        {"then the time is out",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(0);
             return t.Pass();
         },
         With({&E::timeOut})},
        {"Escape on the pass the time runs out pauses instead",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(0);
             return t.Pass({KEY_ESCAPE});
         },
         With({&E::paused})},
        {"and the restart after a time-out",
         [](PassEventsTest& t) {
             t.Start();
             GameProbe::Countdown(*t.game).Reset(0);
             t.Pass();
             return t.Pass();
         },
         With({&E::restarted})},
        {"the pass after a clear loads the next level",
         [](PassEventsTest& t) {
             t.Start();
             t.Until([](const PassEvents& e) { return e.cleared.has_value(); }, {KEY_D});
             return t.Pass({KEY_D});
         },
         With({&E::levelLoaded, &E::walked})},
        {"the last level's flag shows the end screen",
         [](PassEventsTest& t) {
             t.Start();
             t.Until([](const PassEvents& e) { return e.cleared.has_value(); }, {KEY_D});
             t.Pass();
             // Walked to it: the first pass that tells anything else.
             return t.Until(
                 [](const PassEvents& e) {
                     PassEvents other = e;
                     other.walked = false;
                     return other != PassEvents{};
                 },
                 {KEY_D});
         },
         [] {
             PassEvents e;
             e.walked = true;
             e.cleared = LevelResult{1, 161, 297, 2673, 0};
             e.endScreenShown = true;
             return e;
         }()},
        {"Escape on the pass of the last flag: the end screen takes the pause's place",
         [](PassEventsTest& t) {
             t.Start();
             t.ThisLevel().finished = true;
             t.Pass();
             t.Pass();
             t.ThisLevel().finished = true;
             return t.Pass({KEY_ESCAPE});
         },
         [] {
             PassEvents e;
             e.cleared = LevelResult{1, 2, 300, 2700, 0};
             e.endScreenShown = true;
             return e;
         }()},
        {"and the time running out on it: the end screen, no time-out",
         [](PassEventsTest& t) {
             t.Start();
             t.ThisLevel().finished = true;
             t.Pass();
             t.Pass();
             t.ThisLevel().finished = true;
             GameProbe::Countdown(*t.game).Reset(0);
             return t.Pass();
         },
         [] {
             PassEvents e;
             e.cleared = LevelResult{1, 2, 0, 0, 0};
             e.endScreenShown = true;
             return e;
         }()},
        {"the end screen's time up: back to the main menu",
         [](PassEventsTest& t) {
             t.Start();
             t.ThisLevel().finished = true;
             t.Pass();
             t.Pass();
             t.ThisLevel().finished = true;
             t.Pass();
             return t.Until([](const PassEvents& e) { return e != PassEvents{}; });
         },
         With({&E::backToMainMenu})},
        {"a new pack: back to the main menu, told with the next pass, which loads its first level",
         [](PassEventsTest& t) {
             t.Start();
             std::string error;
             EXPECT_TRUE(t.game->UsePack(t.game->mapsPath, 1, error)) << error;
             return t.Pass();
         },
         With({&E::backToMainMenu, &E::levelLoaded})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(c.play(*this), c.expected);
    }
}

// A clear says what the level is booked at: the updates from its start, the seconds left, the points
// and the fans, as the end screen's table shows them.
TEST_F(PassEventsTest, AClearCarriesItsResult) {
    Start();
    Click(200, 650);
    int updates = 2;  // the first of play, and the click's
    PassEvents events;
    while (!events.cleared && updates < 600) {
        events = Pass({KEY_D});
        ++updates;
    }
    ASSERT_TRUE(events.cleared);
    EXPECT_EQ(*events.cleared, (LevelResult{0, updates, 298, 2682, 1}));
    ASSERT_EQ(game->Results().size(), 1u);
    EXPECT_EQ(game->Results().back(), *events.cleared);
    EXPECT_FALSE(game->LevelLoaded()) << "the next level waits for the next pass";
}

}  // namespace

namespace {

// The rule set chosen again between games (the settings' choice) changes the menus with it: the
// pause menu's third button does what the set now says, whatever set the game was loaded under.
TEST_F(PassEventsTest, RulesChosenAfterLoadingShapeThePauseMenu) {
    const struct {
        std::vector<RuleSet> chosen;  // in turn, after loading under 1030
        GameState after;
    } cases[] = {
        {{RuleSet::Mended}, STATE_MAIN_MENU},
        {{RuleSet::Mended, RuleSet::Rules1030}, STATE_QUIT},
        {{}, STATE_QUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.size());
        SetUp();
        for (const RuleSet rules : c.chosen) {
            game->UseRules(rules);
        }
        PauseMenuAt(2);
        const PassEvents events = Pass({KEY_ENTER});
        EXPECT_TRUE(events.menuConfirmed);
        EXPECT_EQ(game->State(), c.after);
    }
}

}  // namespace
