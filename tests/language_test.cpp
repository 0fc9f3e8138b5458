// The game's languages: the catalogues read by gettext and by the browser's reader alike, the
// language the machine asks for, the sentences filled, and every screen drawn in each language
// with no text wider than its box.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "game/asset_directory.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/language.h"
#include "platform/mo_catalogue.h"
#include "platform/translate.h"
#include "progress/level_select_screen.h"
#include "progress/progress.h"
#include "replay/replay_script.h"
#include "replay/watch_screen.h"
#include "settings/settings.h"
#include "settings/settings_screen.h"
#include "tests/editor_fixture.h"
#include "tests/editor_stack_fixture.h"
#include "tests/shell_fixture.h"
#include "tests/test_support.h"

namespace {

using testing_support::ScopedVariable;

const std::string kCatalogues = DRIFTLE_CATALOGUE_DIR;

std::string CatalogueBytes(const std::string& language) {
    std::ifstream file(kCatalogues + "/" + language + "/LC_MESSAGES/driftle.mo", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// English again once the test is over, whatever it spoke.
class Speaking : public testing::Test {
protected:
    void TearDown() override { platform::UseLanguage("en", kCatalogues); }
};

TEST(Fill, EachPlaceTakesItsValueWhereverTheSentencePutsIt) {
    const struct {
        const char* pattern;
        std::vector<std::string> values;
        const char* filled;
    } cases[] = {
        {"level {1} of {2}", {"3", "7"}, "level 3 of 7"},
        {"{2}: level {1}", {"3", "Windy"}, "Windy: level 3"},
        {"{1}{1}", {"ab"}, "abab"},
        {"no places", {"x"}, "no places"},
        {"{3} stays: there is no third", {"a", "b"}, "{3} stays: there is no third"},
        {"{0} and {x} and {1", {"a"}, "{0} and {x} and {1"},
        {"{1}", {"{2}"}, "{2}"},  // a value is never filled again
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.values.size(), 2u);
        const std::string filled = c.values.size() == 1
                                       ? platform::Fill(c.pattern, {c.values[0]})
                                       : platform::Fill(c.pattern, {c.values[0], c.values[1]});
        EXPECT_EQ(filled, c.filled) << c.pattern;
    }
}

// As gettext reads the environment: LANGUAGE (a list) first, then LC_ALL, LC_MESSAGES and LANG,
// the first one set deciding; a language the game does not speak is English.
TEST(LanguageAsked, TheEnvironmentNamesTheLanguage) {
    const struct {
        std::optional<std::string> language, all, messages, lang;
        const char* asked;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::nullopt, std::nullopt, std::nullopt, "fr_FR.UTF-8", "fr"},
        {std::nullopt, std::nullopt, std::nullopt, "de_AT@euro", "de"},
        {std::nullopt, std::nullopt, std::nullopt, "C", "en"},
        {std::nullopt, "de_DE.UTF-8", std::nullopt, "fr_FR.UTF-8", "de"},
        {std::nullopt, std::nullopt, "fr_CA", "de_DE", "fr"},
        {std::nullopt, "pt_BR.UTF-8", std::nullopt, "fr_FR.UTF-8", "en"},
        {"pt:de:fr", std::nullopt, std::nullopt, "fr_FR.UTF-8", "de"},
        {"pt", std::nullopt, std::nullopt, "fr_FR.UTF-8", "fr"},
        {"", "", std::nullopt, "DE", "de"},
    };
    for (const auto& c : cases) {
        const ScopedVariable language("LANGUAGE", c.language);
        const ScopedVariable all("LC_ALL", c.all);
        const ScopedVariable messages("LC_MESSAGES", c.messages);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(platform::LanguageAsked(), c.asked)
            << c.language.value_or("-") << " " << c.all.value_or("-") << " " << c.messages.value_or("-")
            << " " << c.lang.value_or("-");
    }
}

// The browser's reader finds what gettext finds, plural forms by each language's rule.
TEST(MoCatalogue, ReadsTheBuiltCataloguesAsGettextDoes) {
    platform::MoCatalogue french;
    ASSERT_TRUE(french.Read(CatalogueBytes("fr")));
    EXPECT_STREQ(french.Find("Settings"), "R\u00e9glages");
    EXPECT_EQ(french.Find("not a text of the game"), nullptr);
    // French counts 0 and 1 as one; German only 1.
    EXPECT_STREQ(french.FindCount("{1} level", 0), "{1} niveau");
    EXPECT_STREQ(french.FindCount("{1} level", 1), "{1} niveau");
    EXPECT_STREQ(french.FindCount("{1} level", 2), "{1} niveaux");
    platform::MoCatalogue german;
    ASSERT_TRUE(german.Read(CatalogueBytes("de")));
    EXPECT_STREQ(german.FindCount("Total: {1} point", 0), "Gesamt: {1} Punkte");
    EXPECT_STREQ(german.FindCount("Total: {1} point", 1), "Gesamt: {1} Punkt");
    EXPECT_STREQ(german.FindCount("Total: {1} point", 5), "Gesamt: {1} Punkte");
}

TEST(MoCatalogue, BytesThatAreNoCatalogueAreRefusedWhole) {
    const std::string good = CatalogueBytes("fr");
    ASSERT_GT(good.size(), 28u);
    std::string badOffset = good;
    badOffset[16] = '\xFF';  // the translations' table far past the end
    badOffset[17] = '\xFF';
    std::string swappedMagic = good;
    swappedMagic[0] = 'x';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a header cut short", good.substr(0, 20)},
        {"another magic number", swappedMagic},
        {"a table past the end", badOffset},
        {"the texts cut off", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        platform::MoCatalogue catalogue;
        EXPECT_FALSE(catalogue.Read(c.bytes)) << c.name;
        EXPECT_TRUE(catalogue.Empty()) << c.name;
    }
}

TEST_F(Speaking, GettextSpeaksTheLanguageChosenAndEnglishWithoutACatalogue) {
    const std::string systemWord = std::strerror(ENOENT);
    ASSERT_TRUE(platform::UseLanguage("de", kCatalogues));
    EXPECT_EQ(platform::LanguageInUse(), "de");
    EXPECT_STREQ(platform::Tr("Settings"), "Einstellungen");
    EXPECT_STREQ(platform::TrCount("{1} level", "{1} levels", 3), "{1} Level");
    EXPECT_STREQ(platform::Tr("not a text of the game"), "not a text of the game");
    ASSERT_TRUE(platform::UseLanguage("fr", kCatalogues));
    EXPECT_STREQ(platform::Tr("Settings"), "R\u00e9glages");
    EXPECT_STREQ(platform::TrCount("Total: {1} point", "Total: {1} points", 0), "Total\u00a0: {1} point");
    // Numbers are written as before: only the messages' part of the locale changed.
    EXPECT_EQ(std::to_string(1.5), "1.500000");

    // English again: the system's own messages speak as they did before.
    ASSERT_TRUE(platform::UseLanguage("en", kCatalogues));
    EXPECT_EQ(std::string(std::strerror(ENOENT)), systemWord);
    EXPECT_FALSE(platform::UseLanguage("fr", kCatalogues + "/nowhere"));
    EXPECT_EQ(platform::LanguageInUse(), "en");
    EXPECT_STREQ(platform::Tr("Settings"), "Settings");
    EXPECT_FALSE(platform::UseLanguage("pt", kCatalogues));
    EXPECT_TRUE(platform::UseLanguage("en", "/nowhere"));
    EXPECT_STREQ(platform::TrCount("{1} level", "{1} levels", 0), "{1} levels");
}

TEST(SettingsLanguage, KeptOnlyWhenChosenAndReadBack) {
    Settings settings;
    EXPECT_EQ(SettingsText(settings).find("language"), std::string::npos)
        << "a file of the machine's language is written as before";
    const struct {
        const char* line;
        bool good;
        const char* language;
    } cases[] = {
        {"language = fr", true, "fr"},      {"language = de", true, "de"},     {"language = en", true, "en"},
        {"language = automatic", true, ""}, {"language = klingon", false, ""},
    };
    for (const auto& c : cases) {
        Settings read;
        std::string error;
        std::string warning;
        const bool good = ReadSettings(std::string("[screen]\n") + c.line + "\n", read, error, &warning);
        EXPECT_EQ(good && warning.empty(), c.good) << c.line << ": " << error << warning;
        EXPECT_EQ(read.language, c.language) << c.line;
        if (c.good) {
            Settings again;
            ASSERT_TRUE(ReadSettings(SettingsText(read), again, error, &warning)) << c.line;
            EXPECT_EQ(again.language, read.language) << c.line;
        }
    }
}

// What every screen drew in each language, its lines wider than their boxes.
class EveryScreen : public Speaking {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        headless::ReleaseAllKeys();
    }
    // The lines cut off by what draw drew, each once.
    static std::vector<std::string> CutOffBy(const std::function<void()>& draw) {
        const std::size_t before = headless::TextsCutOff().size();
        testing_support::DrawFrame(draw);
        const std::vector<std::string> all = headless::TextsCutOff();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    static std::vector<std::string> Languages() { return {"en", "fr", "de"}; }
};

TEST_F(EveryScreen, TheSettingsFitTheirRowsInEveryLanguage) {
    for (const std::string& language : Languages()) {
        ASSERT_TRUE(platform::UseLanguage(language, kCatalogues));
        Game game;
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        game.LoadGame();
        SettingsSession session;
        Bindings bindings;
        SoundSettings sound;
        SettingsScreen screen(game, session, bindings, &sound);
        // The widest values each row can show: muted, the renderer chosen, classic rules, the
        // language named, two keys to an action.
        session.live.sound.muted = true;
        session.live.renderer = RendererChoice::Accelerated;
        session.live.rules = RuleSet::Rules1030;
        session.live.ghostShown = false;
        for (std::vector<std::string>& keys : session.live.keys) {
            keys = {"Right Bracket", "Keypad Enter"};
        }
        for (const char* chosen : {"", "en", "fr", "de"}) {
            session.live.language = chosen;
            for (int row = 0; row < SettingsScreen::ROW_COUNT; ++row) {
                screen.row = row;
                screen.waitingForKey =
                    row >= SettingsScreen::ROW_FIRST_KEY && row < SettingsScreen::ROW_PAD_JUMP;
                // Each row under one of the messages the screen gives, in turn.
                const std::string messages[] = {
                    platform::Fill(
                        platform::Tr(
                            "Not saved: {1}.\nEscape again leaves; the settings last until the game ends."),
                        {"/home/player/.config/driftle/settings.ini: No space left on device"}),
                    platform::Fill(platform::Tr("{1} already does {2}"),
                                   {"Right Bracket", platform::Tr("Walk right")}),
                    platform::Fill(platform::Tr("the pad's {1} button cannot both pause and confirm"),
                                   {"south"}),
                    platform::Tr("An action keeps at least one key"),
                    platform::Tr("L opens the level select"),
                };
                screen.message = messages[static_cast<std::size_t>(row) % std::size(messages)];
                EXPECT_EQ(CutOffBy([&screen] { screen.Draw(); }), std::vector<std::string>{})
                    << language << ", row " << row;
                screen.waitingForKey = false;
                EXPECT_EQ(CutOffBy([&screen] { screen.Draw(); }), std::vector<std::string>{})
                    << language << ", row " << row;
            }
        }
    }
}

TEST_F(EveryScreen, TheLevelSelectFitsInEveryLanguage) {
    const std::string folder =
        std::filesystem::path(
            testing_support::WriteTempFile("language/packs/one.txt",
                                           editor_fixture::Join({editor_fixture::SoundLevel(0)}, "\n", true)))
            .parent_path()
            .parent_path()
            .string();
    for (const std::string& language : Languages()) {
        ASSERT_TRUE(platform::UseLanguage(language, kCatalogues));
        Game game;
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        Progress progress;
        progress.profile.folder = folder + "/profile";
        std::string error;
        const BestRun run{"rules mended\n0 down D\n300 end\n", {{1, 2}}};
        progress.profile.RecordClear(PackKey(testing_support::ReadAll(DefaultMapsPath())), OWN_PACK_NAME, 0,
                                     RuleSet::Mended, {59999, 99, 99999}, &run, error);
        progress.Start(game);
        LevelSelectScreen select(game, progress, FindPacks(folder, ""),
                                 [](ScreenStack&, const PackEntry&, int) { return true; });
        ScreenStack screens;
        for (int pass = 0; pass < 5; ++pass) {
            RunPass(select, platform::PassInput{}, screens);
        }
        for (const char* message :
             {"Clear the level before it to open this one", "No best run of this level is kept yet",
              "The best run of this level cannot be watched"}) {
            select.message = platform::Tr(message);
            EXPECT_EQ(CutOffBy([&select] { select.Draw(); }), std::vector<std::string>{}) << language;
        }
    }
}

TEST_F(EveryScreen, TheWatchScreensLineFitsInEveryState) {
    const std::string text =
        testing_support::ReadAll(std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/level1.txt");
    for (const std::string& language : Languages()) {
        ASSERT_TRUE(platform::UseLanguage(language, kCatalogues));
        std::string error;
        const std::optional<replay::Script> script = replay::ParseScript(text, "level1", error);
        ASSERT_TRUE(script) << error;
        const WatchedRun run{DefaultMapsPath(), 0};
        std::unique_ptr<Game> game = NewWatchedGame(run);
        ASSERT_NE(game, nullptr);
        game->LoadGame();
        WatchScreen screen(*script, run, std::move(game));
        ScreenStack screens;
        for (int pass = 0; pass < 30; ++pass) {
            RunPass(screen, platform::PassInput{}, screens);
        }
        EXPECT_EQ(CutOffBy([&screen] { screen.Draw(); }), std::vector<std::string>{})
            << language << ", playing";
        RunPass(screen, testing_support::Pressing({"Space"}), screens);
        EXPECT_EQ(CutOffBy([&screen] { screen.Draw(); }), std::vector<std::string>{})
            << language << ", paused";
        RunPass(screen, testing_support::Pressing({"Space"}), screens);
        for (int pass = 0; pass < 5000 && !screen.Over(); ++pass) {
            RunPass(screen, platform::PassInput{}, screens);
        }
        ASSERT_TRUE(screen.Over());
        EXPECT_EQ(CutOffBy([&screen] { screen.Draw(); }), std::vector<std::string>{}) << language << ", over";
    }
}

TEST_F(EveryScreen, TheEditorsBarFitsInEveryLanguage) {
    const std::string path = testing_support::WriteTempFile(
        "language/editor.txt",
        editor_fixture::Join({editor_fixture::SoundLevel(0), editor_fixture::SoundLevel(1)}, "\n", true));
    for (const std::string& language : Languages()) {
        ASSERT_TRUE(platform::UseLanguage(language, kCatalogues));
        editor_fixture::EditorStack stack;
        ASSERT_TRUE(editor_fixture::EditorStack::Prepare());
        std::string error;
        ASSERT_TRUE(stack.Open(path, 2, error)) << error;
        ASSERT_TRUE(stack.Pass(platform::BeginPass()));
        const EditorScreen& editor = stack.Editor();
        EXPECT_EQ(CutOffBy([&editor] { editor.RenderBar(false); }), std::vector<std::string>{}) << language;
        EXPECT_EQ(CutOffBy([&editor] { editor.RenderBar(true); }), std::vector<std::string>{})
            << language << ", test play";
    }
}

// The game's own pictures over the level in each language: the strip (played and watched, with and
// without a ghost), the banners, the pause and the end screen with a table of every level.
class GameInEveryLanguage : public shell_fixture::Shell {
protected:
    void TearDown() override {
        game.ShowBanner("");
        game.ShowPack("", {});
        game.SetGhost({});
        game.ShowWatching(false);
        game.ShowPauseKeys("");
        GameProbe::Results(game).clear();
        platform::UseLanguage("en", kCatalogues);
    }
    std::vector<std::string> CutOff() {
        const std::size_t before = headless::TextsCutOff().size();
        testing_support::DrawFrame([this] { game.Draw(); });
        const std::vector<std::string> all = headless::TextsCutOff();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
};

TEST_F(GameInEveryLanguage, TheStripBannersPauseAndEndScreenFit) {
    for (const char* language : {"en", "fr", "de"}) {
        ASSERT_TRUE(platform::UseLanguage(language, kCatalogues));
        // The game's own pack, every level cleared slowly with many fans: the longest numbers.
        std::vector<LevelInfo> levels;
        for (int i = 0; i < game.LevelCount(); ++i) {
            levels.push_back(LevelInfo{"", 59999, 99});
        }
        game.ShowPack(OWN_PACK_NAME, levels);
        game.SetGhost({Vector2(100.0f, 100.0f)});
        Play();
        for (const bool watching : {false, true}) {
            for (const bool ghost : {false, true}) {
                game.ShowWatching(watching);
                game.ShowGhost(ghost);
                EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", watching " << watching;
            }
        }
        game.ShowWatching(false);
        // The first-time hints over level 1, one at a time.
        for (const char* hint : {"A and D walk: walk towards the flag", "W jumps: hop over the little block",
                                 "A click puts a fan down where you point",
                                 "A second click aims the fan: the further away, the stronger it blows"}) {
            game.ShowHint(platform::Tr(hint));
            EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", hint";
        }
        game.ShowHint("");
        const std::string cleared = platform::Fill(platform::Tr("{1} cleared in {2}  \u00b7  {3} points"),
                                                   {LevelName(game.Info(), 0), "9:59.99", "99999"});
        for (const std::string& second :
             {platform::Fill(platform::Tr("Not saved: {1}"),
                             {platform::Tr("something else stands where the profile goes")}),
              platform::Fill(platform::Tr("Best run not kept: {1}"),
                             {platform::Tr("a file stands where a folder goes")}),
              // The longest reason the profile gives, after the longest opening.
              platform::Fill(platform::Tr("Best run not kept: {1}"),
                             {platform::Tr("something else stands where the profile goes")}),
              platform::Fill(platform::Tr("Not saved: {1}"), {platform::Tr("this pack cannot be kept")}),
              std::string(platform::Tr("New best time, fewest fans, points!")),
              std::string(platform::Tr("New best fewest fans!")) + "  \u00b7  " +
                  platform::Fill(platform::Tr("Best time: {1}"), {"9:59.99"}),
              std::string(platform::Tr("New best fewest fans, points!")) + "  \u00b7  " +
                  platform::Fill(platform::Tr("Best time: {1}"), {"9:59.99"})}) {
            game.ShowBanner(cleared + "\n" + second);
            EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", banner";
        }
        game.ShowBanner("");
        GameProbe::Countdown(game).Reset(0);
        Passes(2);  // the time out, told over the level started again
        ASSERT_TRUE(game.TimeUpShown());
        EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", time's up";
        game.ShowPauseKeys(platform::Tr("O: settings"));
        GameProbe::State(game) = STATE_PAUSED;
        EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", paused";
        // The end screen: the table of every level, the last level's points and the clear below.
        for (int i = 0; i < game.LevelCount(); ++i) {
            GameProbe::Results(game).push_back(
                LevelResult{static_cast<std::int16_t>(i), 35999, 299, 99999, 99});
        }
        GameProbe::GameScore(game).AddLevelPoints(0, 299, 1);
        game.ShowBanner(cleared + "\n" + platform::Tr("First clear!"));
        GameProbe::State(game) = STATE_END_SCREEN;
        EXPECT_EQ(CutOff(), std::vector<std::string>{}) << language << ", end screen";
        TearDown();
        SetUp();
    }
}

}  // namespace
