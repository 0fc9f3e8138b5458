// Menus: W/S/Enter navigation with the late highlight, who owns the button images, and what is drawn.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "png_fixture.h"
#include "test_support.h"

namespace {

// Three buttons as in the pause menu; images are not needed to navigate.
void AddPauseButtons(Menu& menu) {
    // The order fixes the indices used throughout: 0 plays on, 1 restarts, 2 quits.
    for (GameState action : {STATE_PLAYING, STATE_RESTART, STATE_QUIT}) {
        menu.buttons.push_back(Button(Vector2(0, 0), action));
    }
}

// A readable keyboard in a window in front, with nothing held: what every test here starts from.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless keyboard and window are shared by all tests in the program, so the state is
        // set in full here and does not depend on which test ran before.
        headless::FailKeyboard(false);
        testing_support::OpenScreen();
        platform::OpenKeyboard();
        headless::SetFocus(true);
        headless::ReleaseAllKeys();
    }
    // Keys are released here as well, so a test that stops at a fatal assertion leaves none held
    // for the next.
    void TearDown() override { headless::ReleaseAllKeys(); }
};

// Passes as the game runs them: the keys of the pass, kept as the pass before's for the next, and
// (while the menu is shown) the menu's update.
struct MenuDriver {
    // Held by reference, so the menu has to outlive its driver.
    Menu& menu;
    // Handed to Update by reference; it stays at STATE_PAUSED until Enter chooses a button's
    // action.
    GameState state = STATE_PAUSED;
    KeySet keys{};
    KeySet previousKeys{};

    void Frame(const std::vector<Key>& down, bool shown = true) {
        // The old keys must be saved before they are overwritten. A press is a key that is down
        // now and was up in the pass before, so with both sets equal no press would be seen.
        previousKeys = keys;
        keys = KeySet{};
        for (Key key : down) {
            keys.Set(key);
        }
        // The key sets move on even when the menu is hidden, so a key already held when the menu
        // comes back does not count as a new press.
        if (shown) {
            menu.Update(keys, previousKeys, state);
        }
    }
};

// One digit per button in list order, so "010" means that the second of three is lit.
std::string Highlight(const Menu& menu) {
    std::string lit;
    for (const Button& button : menu.buttons) {
        lit += button.selected ? '1' : '0';
    }
    return lit;
}

struct NavigationCase {
    const char* name;
    // One inner list per pass, holding all keys down in it; an empty list is a pass with the keys
    // released, needed before the same key can count again.
    std::vector<std::vector<Key>> frames;
    std::int32_t index;
    const char* highlight;  // after the last frame
    GameState state;
};

// The index moves in the pass of the press, the highlight a pass later: "000" is what a pass shows
// when it ends on S, even a clamped one. W at the top changes nothing, so the first button stays
// lit. Keys are handled in the order S, W, Enter. With S and Enter together, S moves to button 1,
// Enter takes its action, STATE_RESTART, and the index returns to 0. In "Enter held counts once" a
// second Enter would choose button 0 and leave STATE_PLAYING.
const NavigationCase NAVIGATION_CASES[] = {
    {"first update lights the first", {{}}, 0, "100", STATE_PAUSED},
    {"S twice", {{}, {KEY_S}, {}, {KEY_S}, {}}, 2, "001", STATE_PAUSED},
    {"third S clamps, dark for a frame", {{}, {KEY_S}, {}, {KEY_S}, {}, {KEY_S}}, 2, "000", STATE_PAUSED},
    {"third S clamps, lit again", {{}, {KEY_S}, {}, {KEY_S}, {}, {KEY_S}, {}}, 2, "001", STATE_PAUSED},
    {"W at the top", {{}, {KEY_W}}, 0, "100", STATE_PAUSED},
    {"W goes back", {{}, {KEY_S}, {}, {KEY_S}, {}, {KEY_W}, {}}, 1, "010", STATE_PAUSED},
    {"S held counts once", {{}, {KEY_S}, {KEY_S}, {KEY_S}, {KEY_S}}, 1, "010", STATE_PAUSED},
    {"S and W together", {{}, {KEY_S, KEY_W}}, 0, "000", STATE_PAUSED},
    {"S clamped then W", {{}, {KEY_S}, {}, {KEY_S}, {}, {KEY_S, KEY_W}}, 1, "000", STATE_PAUSED},
    {"S and Enter together", {{}, {KEY_S, KEY_ENTER}}, 0, "000", STATE_RESTART},
    {"Enter resets the selection", {{}, {KEY_S}, {}, {KEY_ENTER}, {}}, 0, "100", STATE_RESTART},
    {"Enter on the last", {{}, {KEY_S}, {}, {KEY_S}, {}, {KEY_ENTER}}, 0, "000", STATE_QUIT},
    {"Enter held counts once", {{}, {KEY_S}, {}, {KEY_ENTER}, {KEY_ENTER}}, 0, "100", STATE_RESTART},
};

using MenuUpdate = MenuTest;

TEST_F(MenuUpdate, Navigation) {
    for (const NavigationCase& c : NAVIGATION_CASES) {
        // A new menu and driver for each case, so index, highlight and held keys all start from
        // nothing.
        Menu menu(Vector2(0, 0));
        AddPauseButtons(menu);
        MenuDriver driver{menu};
        for (const std::vector<Key>& frame : c.frames) {
            driver.Frame(frame);
        }
        EXPECT_EQ(menu.selectedIndex, c.index) << c.name;
        EXPECT_EQ(Highlight(menu), c.highlight) << c.name;
        EXPECT_EQ(driver.state, c.state) << c.name;
    }
}

// The menu goes by the keys it is handed, never by the keyboard: what the pass took is what counts,
// so a replay of the pass's keys chooses the same.
TEST_F(MenuUpdate, GoesByTheKeysHandedInNotTheKeyboard) {
    struct Case {
        const char* name;
        bool handedS;  // S down in the keys handed in
        bool heldS;    // S down on the keyboard
        std::int32_t index;
    };
    const Case cases[] = {
        {"held on the keyboard only", false, true, 0},
        {"handed in, no longer held", true, false, 1},
    };
    for (const Case& c : cases) {
        Menu menu(Vector2(0, 0));
        AddPauseButtons(menu);
        KeySet keys;
        keys.Set(KEY_S, c.handedS);
        GameState state = STATE_PAUSED;
        headless::SetKey("S", c.heldS);
        menu.Update(keys, KeySet{}, state);
        headless::ReleaseAllKeys();
        EXPECT_EQ(menu.selectedIndex, c.index) << c.name;
        EXPECT_EQ(state, STATE_PAUSED) << c.name;
    }
}

TEST_F(MenuUpdate, PauseMenuKeepsItsSelectionWhileAway) {
    Menu menu(Vector2(0, 0));
    AddPauseButtons(menu);
    MenuDriver driver{menu};
    // The first pass lights button 0, S moves to button 1, and the pass after that lights it.
    driver.Frame({});
    driver.Frame({KEY_S});
    driver.Frame({});
    // Escape back to play: the menu is not updated while keys come and go.
    driver.Frame({KEY_ESCAPE}, false);
    // If the menu saw these passes, S would take it to button 2 and W back again, with the
    // highlight changing on the way.
    driver.Frame({KEY_S}, false);
    driver.Frame({KEY_W}, false);
    driver.Frame({}, false);
    // Escape again: the pause menu is shown with the same button lit.
    driver.Frame({KEY_ESCAPE});
    // Escape means nothing to Update itself: the index, the highlight and the state come through a
    // pass with that key down unchanged.
    EXPECT_EQ(menu.selectedIndex, 1);
    EXPECT_EQ(Highlight(menu), "010");
    EXPECT_EQ(driver.state, STATE_PAUSED);
}

bool AnyLit(const headless::Picture& picture) {
    // The mask drops the alpha byte, so an opaque black pixel counts as unlit.
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
}

TEST_F(MenuUpdate, EmptyMenuDoesNothing) {
    Menu menu(Vector2(0, 0));
    MenuDriver driver{menu};
    // Each key gets an empty pass before it, so it arrives as a new press. Enter is the critical
    // one, as there is no button whose action could be taken.
    for (Key key : {KEY_S, KEY_W, KEY_ENTER}) {
        driver.Frame({});
        driver.Frame({key});
    }
    EXPECT_EQ(menu.selectedIndex, 0);
    EXPECT_EQ(driver.state, STATE_PAUSED);
    EXPECT_FALSE(AnyLit(testing_support::DrawFrame([&] { menu.Render(); })));  // no background, no buttons
}

TEST_F(MenuUpdate, StrayIndexIsBroughtBackIntoRange) {
    // One index past the end and one below zero: 7 comes back as the last button, 2, and -3 as the
    // first, 0.
    for (auto [stray, index] : {std::pair{7, 2}, std::pair{-3, 0}}) {
        Menu menu(Vector2(0, 0));
        AddPauseButtons(menu);
        menu.selectedIndex = stray;
        MenuDriver driver{menu};
        // One pass without keys has to do both, bring the index into range and light that button,
        // since the index is used to pick from the list.
        driver.Frame({});
        EXPECT_EQ(menu.selectedIndex, index) << stray;
        EXPECT_EQ(menu.buttons[static_cast<std::size_t>(index)].selected, true) << stray;
    }
}

TEST(Button, GetActionWritesTheAction) {
    const Button button(Vector2(0, 0), STATE_QUIT);
    // Starts with a state other than the button's action, so the check below proves that GetAction
    // wrote to it.
    GameState state = STATE_MAIN_MENU;
    button.GetAction(state);
    EXPECT_EQ(state, STATE_QUIT);
    EXPECT_FALSE(button.selected);
    EXPECT_TRUE(button.unselectedTexture.Empty());
    EXPECT_TRUE(button.selectedTexture.Empty());
}

// Images drawn from the window's top-left corner, as the game's are: button k's opaque square
// lies at x in [100k, 100k + 80), y in [0, 80); the rest of its image is transparent.
constexpr std::uint32_t UNSELECTED = 0xFF00FF00;
// The four colours differ in their red, green and blue parts, so a single sampled pixel tells
// which layer was drawn last at that point. All are fully opaque.
constexpr std::uint32_t SELECTED = 0xFFFF00FF;
constexpr std::uint32_t BACKGROUND = 0xFF0000FF;
constexpr std::uint32_t LEVEL = 0xFFFF0000;

struct Fixtures {
    std::string unselected[3];
    std::string selected[3];
    std::string background;
    std::string level;
};

// The function-local static writes the image files on the first call and keeps their paths; later
// calls, from any test here, get the same ones.
const Fixtures& Images() {
    static const Fixtures fixtures = [] {
        Fixtures made;
        for (int k = 0; k < 3; ++k) {
            auto square = [k](std::uint32_t colour) {
                // Captures by value because this inner function is returned and used after the
                // outer one's parameter is gone.
                return [k, colour](int x, int y) -> std::uint32_t {
                    return (x >= 100 * k && x < 100 * k + 80 && y < 80) ? colour : 0x00000000;
                };
            };
            // All buttons are drawn at (0, 0), so it is the square's place inside the 300 by 100
            // image that sets them apart: button 1's covers x from 100 to 179.
            made.unselected[k] = png_fixture::WritePng("menu_test/button" + std::to_string(k) + ".png", 300,
                                                       100, square(UNSELECTED));
            made.selected[k] = png_fixture::WritePng("menu_test/button" + std::to_string(k) + "_on.png", 300,
                                                     100, square(SELECTED));
        }
        made.background =
            png_fixture::WritePng("menu_test/menu.png", 400, 200, [](int, int) { return BACKGROUND; });
        made.level = png_fixture::WritePng("menu_test/level.png", 400, 200, [](int, int) { return LEVEL; });
        return made;
    }();
    return fixtures;
}

// Pairs button k with image pair k. There are three pairs, so the menu may hold at most three
// buttons.
void InitButtons(Menu& menu) {
    for (std::size_t k = 0; k < menu.buttons.size(); ++k) {
        menu.buttons[k].Init(Images().unselected[k], Images().selected[k]);
    }
}

std::uint32_t Rgb(const headless::Picture& picture, int x, int y) {
    return picture.At(x, y) & 0xFFFFFF;
}

using MenuRender = MenuTest;

TEST_F(MenuRender, BackgroundThenButtonsWithTheSelectedOneLit) {
    Menu menu(Vector2(0, 0));
    menu.Init(Images().background);
    ASSERT_FALSE(menu.background.Empty());
    AddPauseButtons(menu);
    InitButtons(menu);
    MenuDriver driver{menu};
    driver.Frame({});
    driver.Frame({KEY_S});
    // Without this pass the picture would show no button lit, because the pass of the press leaves
    // the highlight dark.
    driver.Frame({});  // the second button is lit from this update on

    const headless::Picture& picture = testing_support::DrawFrame([&] { menu.Render(); });
    // The points x = 40, 140 and 240 are the centres of the three squares.
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 140, 40), SELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 240, 40), UNSELECTED & 0xFFFFFF);
    // x = 90 lies between the first square, which ends at 80, and the second, which starts at 100.
    // Showing the background there proves that transparent parts do not cover it.
    EXPECT_EQ(Rgb(picture, 90, 40), BACKGROUND & 0xFFFFFF);    // a transparent gap of the button images
    // (350, 150) is outside the 300 by 100 button images but inside the 400 by 200 background;
    // (500, 500) is outside both.
    EXPECT_EQ(Rgb(picture, 350, 150), BACKGROUND & 0xFFFFFF);  // background only
    EXPECT_EQ(Rgb(picture, 500, 500), 0u);                     // outside everything
}

TEST_F(MenuRender, PauseMenuHasNoBackgroundAndLeavesWhatIsBehind) {
    const int before = headless::LiveImages();
    Menu menu(Vector2(0, 0));
    // An empty name means no background: nothing is loaded and the live count does not change.
    menu.Init("");
    EXPECT_TRUE(menu.background.Empty());
    EXPECT_EQ(headless::LiveImages(), before);
    AddPauseButtons(menu);
    InitButtons(menu);
    const platform::Image level = platform::LoadImage(Images().level);  // the paused level's picture
    ASSERT_FALSE(level.Empty());

    // The level goes first and the menu on top in the same frame, so whatever the menu leaves
    // undrawn shows the level.
    const headless::Picture& picture = testing_support::DrawFrame([&] {
        platform::DrawImage(level, Vector2(0, 0));
        menu.Render();
    });
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 90, 40), LEVEL & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 350, 150), LEVEL & 0xFFFFFF);
}

TEST_F(MenuRender, MissingImagesDrawNothing) {
    const int before = headless::LiveImages();
    Menu menu(Vector2(0, 0));
    menu.Init("/nonexistent/menu.png");
    menu.buttons.push_back(Button(Vector2(0, 0), STATE_PLAYING));
    // One name without a file and one empty name: both leave the button's image empty, and neither
    // adds to the live count.
    menu.buttons.back().Init("/nonexistent/a.png", "");
    menu.buttons.push_back(Button(Vector2(0, 0), STATE_QUIT));  // never initialised: no images
    EXPECT_EQ(headless::LiveImages(), before);
    MenuDriver driver{menu};
    // Lights the first button, so Render meets an empty selected image there and an empty
    // unselected one on the second button.
    driver.Frame({});
    EXPECT_FALSE(AnyLit(testing_support::DrawFrame([&] { menu.Render(); })));
}

using ButtonImages = MenuTest;

TEST_F(ButtonImages, MenuGivesBackAllItHeldWhenItGoes) {
    const int before = headless::LiveImages();
    {
        Menu menu(Vector2(0, 0));
        menu.Init(Images().background);
        AddPauseButtons(menu);
        InitButtons(menu);
        // One background and two images for each of three buttons, seven in all.
        EXPECT_EQ(headless::LiveImages(), before + 1 + 2 * 3);
    }
    EXPECT_EQ(headless::LiveImages(), before);
}

TEST_F(ButtonImages, InitAgainGivesBackWhatTheEarlierCallLoaded) {
    Button button(Vector2(0, 0), STATE_PLAYING);
    const int before = headless::LiveImages();
    button.Init(Images().unselected[0], Images().selected[0]);
    EXPECT_EQ(headless::LiveImages(), before + 2);
    button.Init(Images().unselected[1], Images().selected[1]);
    // Still two and not four: the second call released the first pair when it loaded its own.
    EXPECT_EQ(headless::LiveImages(), before + 2);
    // Only the second pair draws: button 1's square, none of button 0's.
    const headless::Picture& picture = testing_support::DrawFrame([&] { button.Render(); });
    // The button was never selected, so its unselected image is drawn: nothing at button 0's
    // square, green at button 1's.
    EXPECT_EQ(Rgb(picture, 40, 40), 0u);
    EXPECT_EQ(Rgb(picture, 140, 40), UNSELECTED & 0xFFFFFF);
    // Nothing named: the earlier pair is given back and nothing takes its place.
    button.Init("", "");
    EXPECT_EQ(headless::LiveImages(), before);
    EXPECT_TRUE(button.unselectedTexture.Empty());
    EXPECT_TRUE(button.selectedTexture.Empty());

    Menu menu(Vector2(0, 0));
    menu.Init(Images().background);
    menu.Init(Images().level);
    // Back to the count from before the button was loaded, plus one: the second background took
    // the first one's place.
    EXPECT_EQ(headless::LiveImages(), before + 1);
    menu.Init("");
    EXPECT_EQ(headless::LiveImages(), before);
}

// The game fills its menus with copies of buttons that hold no images yet, then loads the copies.
TEST_F(ButtonImages, CopyOfAnUninitialisedButtonIsLoadedOnItsOwn) {
    const Button prototype(Vector2(0, 0), STATE_RESTART);
    const int before = headless::LiveImages();
    Menu menu(Vector2(0, 0));
    // Copying a button without images loads nothing but does carry its action over.
    menu.buttons.push_back(prototype);
    EXPECT_EQ(headless::LiveImages(), before);
    EXPECT_TRUE(menu.buttons[0].unselectedTexture.Empty());
    EXPECT_EQ(menu.buttons[0].action, STATE_RESTART);

    menu.buttons[0].Init(Images().unselected[0], Images().selected[0]);
    EXPECT_EQ(headless::LiveImages(), before + 2);
    // Loading the copy must not reach back into the button it was made from.
    EXPECT_TRUE(prototype.unselectedTexture.Empty());
    EXPECT_TRUE(prototype.selectedTexture.Empty());
    EXPECT_FALSE(AnyLit(testing_support::DrawFrame([&] { prototype.Render(); })));
    EXPECT_EQ(Rgb(testing_support::DrawFrame([&] { menu.Render(); }), 40, 40), UNSELECTED & 0xFFFFFF);
}

TEST_F(ButtonImages, CopyOfAnInitialisedButtonHoldsImagesOfItsOwn) {
    // Held by pointer so that the source can be destroyed halfway through while the copy lives on.
    auto source = std::make_unique<Button>(Vector2(0, 0), STATE_PLAYING);
    source->Init(Images().unselected[0], Images().selected[0]);
    const int loaded = headless::LiveImages();
    Button copy(*source);
    EXPECT_EQ(headless::LiveImages(), loaded + 2);
    // Different data addresses show that the copy has images of its own; a shared pair would go
    // away with the source.
    EXPECT_NE(copy.unselectedTexture.data(), source->unselectedTexture.data());
    EXPECT_NE(copy.selectedTexture.data(), source->selectedTexture.data());

    source.reset();
    // The source's two images are gone and the copy's two remain, which gives the count from
    // before the copy was made.
    EXPECT_EQ(headless::LiveImages(), loaded);
    EXPECT_EQ(Rgb(testing_support::DrawFrame([&] { copy.Render(); }), 40, 40), UNSELECTED & 0xFFFFFF);
    // Switches to the other image without an update, which proves that the copy's selected image
    // outlived the source too.
    copy.selected = true;
    EXPECT_EQ(Rgb(testing_support::DrawFrame([&] { copy.Render(); }), 40, 40), SELECTED & 0xFFFFFF);
}

TEST_F(ButtonImages, AssignmentGivesBackWhatTheTargetHeld) {
    Button source(Vector2(0, 0), STATE_PLAYING);
    source.Init(Images().unselected[0], Images().selected[0]);
    Button target(Vector2(0, 0), STATE_QUIT);
    target.Init(Images().unselected[1], Images().selected[1]);
    // Four images are live here, two for each button. Assignment frees the target's pair and
    // copies the source's, so the number stays at four.
    const int loaded = headless::LiveImages();
    target = source;
    EXPECT_EQ(headless::LiveImages(), loaded);
    EXPECT_EQ(target.action, STATE_PLAYING);
    const Button& alias = target;
    target = alias;  // assigning a button to itself keeps its images
    EXPECT_EQ(headless::LiveImages(), loaded);
    const headless::Picture& picture = testing_support::DrawFrame([&] { target.Render(); });
    // Green at button 0's square and black at button 1's: the target draws the source's image and
    // no longer its own.
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 140, 40), 0u);
}

TEST_F(ButtonImages, MoveTakesThemOver) {
    Button source(Vector2(0, 0), STATE_RESTART);
    source.Init(Images().unselected[1], Images().selected[1]);
    // The address is noted before the move; finding it again in the new button proves the image
    // was handed over and not copied.
    const platform::Image::Data* image = source.unselectedTexture.data();
    const int loaded = headless::LiveImages();
    Button moved(std::move(source));
    EXPECT_EQ(headless::LiveImages(), loaded);
    EXPECT_EQ(moved.unselectedTexture.data(), image);
    // What is left of a moved-from button draws nothing.
    EXPECT_FALSE(
        AnyLit(testing_support::DrawFrame([&] { source.Render(); })));  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(Rgb(testing_support::DrawFrame([&] { moved.Render(); }), 140, 40), UNSELECTED & 0xFFFFFF);
}

TEST_F(ButtonImages, ButtonsSurviveTheirMenuGrowingAndBeingCopied) {
    Menu menu(Vector2(0, 0));
    menu.Init("");
    const int before = headless::LiveImages();
    // Initialised before the next one is appended, so every append may move or copy them.
    for (int k = 0; k < 3; ++k) {
        // No space is reserved, so the list may relocate loaded buttons as it grows; the count
        // below shows that this neither loses nor leaks an image.
        menu.buttons.push_back(Button(Vector2(0, 0), STATE_PLAYING));
        menu.buttons.back().Init(Images().unselected[k], Images().selected[k]);
    }
    EXPECT_EQ(headless::LiveImages(), before + 2 * 3);
    {
        const std::vector<Button> copies = menu.buttons;
        // Six images in the menu and six in the copied list, twelve in all; the inner block then
        // destroys the copies.
        EXPECT_EQ(headless::LiveImages(), before + 2 * 2 * 3);
    }
    EXPECT_EQ(headless::LiveImages(), before + 2 * 3);
    const headless::Picture& picture = testing_support::DrawFrame([&] { menu.Render(); });
    for (int k = 0; k < 3; ++k) {
        // Update never ran on this menu, so no button is selected and each shows its unselected
        // image, sampled at x = 40, 140 and 240.
        EXPECT_EQ(Rgb(picture, 100 * k + 40, 40), UNSELECTED & 0xFFFFFF) << k;
    }
}

}  // namespace
