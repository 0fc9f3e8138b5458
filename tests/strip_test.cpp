// The strip below the level drawn into the level's still picture: every frame looks as drawing it
// all anew draws it, whatever moves under the strip, and a change of the strip's lines draws the
// strip again without composing the level's picture afresh.
#include <cstdint>
#include <vector>

#include "tests/shell_fixture.h"

namespace {

using namespace shell_fixture;

class Strip : public Shell {
protected:
    void TearDown() override {
        headless::RefuseLayers(false);
        headless::SetPointer(0, 0, false, false);
        game.ShowBanner("");
        game.SetGhost({});
        game.ShowPack("", {});
        if (game.Info().columnsShown) {
            game.ToggleColumns();
        }
        game.ShowAssists(platform::FULL_SPEED, false);
    }
    // The frame of the game as it stands, drawn with the still picture and drawn all anew.
    void ExpectAsDrawnAnew(const char* scene) {
        SCOPED_TRACE(scene);
        const std::vector<std::uint32_t> layered = testing_support::DrawFrame([this] { game.Draw(); }).pixels;
        headless::RefuseLayers(true);
        const std::vector<std::uint32_t> anew = testing_support::DrawFrame([this] { game.Draw(); }).pixels;
        headless::RefuseLayers(false);
        EXPECT_EQ(layered, anew);
    }
    void Click(int x, int y) {
        headless::PostClick(x, y);
        Passes(1);
    }
};

// Fans, the aim, the air columns, the ghost and the character reach under the strip, which the
// strip covers as it did when it was drawn last of all.
TEST_F(Strip, EveryFrameIsWhatDrawingItAllAnewDraws) {
    Play();
    ExpectAsDrawnAnew("a level just begun");
    Click(300, 740);  // a fan whose air reaches under the strip
    Click(380, 700);
    Click(700, 760);  // one waiting for its aim, half under the strip
    ExpectAsDrawnAnew("fans low");
    headless::SetPointer(760, 800, false, true);
    Passes(1);
    ExpectAsDrawnAnew("the aim drawn under the strip");
    headless::SetPointer(0, 0, false, false);
    Click(760, 800);
    game.ToggleColumns();
    GameProbe::CurrentLevel(game).player.SetPosition(Vector2(500, 730));
    std::vector<Vector2> ghost(200, Vector2(600, 740));
    game.SetGhost(ghost);
    game.ShowPack("A pack", {LevelInfo{"First", 4321, 3}});
    game.ShowBanner("First cleared in 0:04.53\nA best");
    Passes(1);
    ExpectAsDrawnAnew("the columns, the ghost, the character low, the banner");
    GameProbe::Countdown(game).Reset(20);
    Passes(61);
    ExpectAsDrawnAnew("the countdown red");
    GameProbe::State(game) = STATE_PAUSED;
    Passes(1);
    ExpectAsDrawnAnew("paused");
}

// The strip's rows change with its lines; the level's picture is only added to.
TEST_F(Strip, ItsLinesChangingDrawTheStripAgainNotTheLevel) {
    Play();
    Click(400, 300);
    Click(460, 300);
    const LevelPicture& picture = GameProbe::CurrentLevel(game).picture;
    const int compositions = picture.Compositions();
    // The strip's lines, left of its countdown.
    auto stripRows = [] {
        const headless::Picture& shown = headless::PresentedPicture();
        std::vector<std::uint32_t> lines;
        for (int y = 768; y < shown.height; ++y) {
            for (int x = 0; x < 820; ++x) {
                lines.push_back(shown.At(x, y));
            }
        }
        return lines;
    };
    std::vector<std::uint32_t> before = stripRows();
    Click(600, 300);  // Fans placed: 2
    EXPECT_NE(stripRows(), before);
    before = stripRows();
    game.ToggleColumns();
    Passes(1);
    EXPECT_NE(stripRows(), before);
    game.ToggleColumns();
    Passes(1);
    before = stripRows();
    Passes(3);
    EXPECT_EQ(stripRows(), before) << "nothing of the lines moves";
    EXPECT_EQ(picture.Compositions(), compositions);
}

// While the assist is on, the game draws a wall one can pass through tinted as the editor tints it,
// and its strip says so; off again, the level looks as it did.
TEST_F(Strip, TheWallsOneCanPassAreTintedWhileTheAssistIsOn) {
    Play();
    Tile& wall = (*GameProbe::CurrentLevel(game).grid)[0][5];
    wall.passable = true;
    wall.solid = false;
    const auto wallPixel = [] { return headless::PresentedPicture().At(5 * 64 + 32, 32); };
    const auto beside = [] { return headless::PresentedPicture().At(4 * 64 + 32, 32); };
    Passes(1);
    const std::uint32_t plain = wallPixel();
    EXPECT_EQ(beside(), plain) << "drawn as any wall";
    game.ShowAssists(platform::FULL_SPEED, true);
    Passes(1);
    EXPECT_NE(wallPixel(), plain);
    EXPECT_EQ(beside(), plain);
    EXPECT_NE(game.StripText().line.find("Walls you can pass shown"), std::string::npos);
    ExpectAsDrawnAnew("the walls one can pass shown");
    game.ShowAssists(platform::SLOWEST_SPEED, false);
    Passes(1);
    EXPECT_EQ(wallPixel(), plain);
    EXPECT_NE(game.StripText().line.find("Speed 50 %"), std::string::npos) << game.StripText().line;
    ExpectAsDrawnAnew("the speed said");
    wall.passable = false;
    wall.solid = true;
}

// The line of keys names what each key will do as things stand, and what is drawn follows it: the
// strip's pixels change with each toggle and come back with it.
TEST_F(Strip, EachHintNamesWhatItsKeyWillDo) {
    Play();
    const struct {
        bool ghost;  // a best run to race, so that G is offered
        bool ghostShown;
        bool columnsShown;
        const char* keys;
    } cases[] = {
        {false, true, false, "C: show air columns      Escape: pause"},
        {false, true, true, "C: hide air columns      Escape: pause"},
        {true, true, false, "G: hide the ghost      C: show air columns      Escape: pause"},
        {true, false, false, "G: show the ghost      C: show air columns      Escape: pause"},
        {true, false, true, "G: show the ghost      C: hide air columns      Escape: pause"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        game.SetGhost(c.ghost ? std::vector<Vector2>(50, Vector2(300, 300)) : std::vector<Vector2>{});
        game.ShowGhost(c.ghostShown);
        if (game.Info().columnsShown != c.columnsShown) {
            game.ToggleColumns();
        }
        EXPECT_EQ(game.StripText().keys, c.keys);
        Passes(1);
        ExpectAsDrawnAnew("the line of keys as cached");
    }
    game.ShowGhost(true);
}

}  // namespace
