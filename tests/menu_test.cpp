// Menus: W/S/Enter navigation with the late highlight, shared button resources, and what is drawn.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "png_fixture.h"
#include "test_support.h"

namespace {

// Three buttons as in the pause menu; textures are not needed to navigate.
void AddPauseButtons(Menu& menu) {
    for (GameState action : {STATE_PLAYING, STATE_RESTART, STATE_QUIT}) {
        menu.buttons.push_back(Button(D3DXVECTOR3(0, 0, 0), action));
    }
}

// Frames as the shell runs them: hold the keys, take the frame's snapshot, then (while the menu is
// shown) let the menu update, which reads the keyboard a second time.
struct MenuDriver {
    Menu& menu;
    GameState state = STATE_PAUSED;
    KeyboardState keys{};
    KeyboardState previousKeys{};

    void Frame(const std::vector<BYTE>& down, bool shown = true) {
        headless::ReleaseAllKeys();
        for (BYTE key : down) {
            headless::SetKey(key, true);
        }
        previousKeys = keys;
        ReadKeyboard(testing_support::TestKeyboard(), keys);
        if (shown) {
            menu.Update(testing_support::TestKeyboard(), keys, previousKeys, state);
        }
    }
};

std::string Highlight(const Menu& menu) {
    std::string lit;
    for (const Button& button : menu.buttons) {
        lit += button.selected ? '1' : '0';
    }
    return lit;
}

struct NavigationCase {
    const char* name;
    std::vector<std::vector<BYTE>> frames;
    std::int32_t index;
    const char* highlight;  // after the last frame
    GameState state;
};

const NavigationCase NAVIGATION_CASES[] = {
    {"first update lights the first", {{}}, 0, "100", STATE_PAUSED},
    {"S twice", {{}, {DIK_S}, {}, {DIK_S}, {}}, 2, "001", STATE_PAUSED},
    {"third S clamps, dark for a frame", {{}, {DIK_S}, {}, {DIK_S}, {}, {DIK_S}}, 2, "000", STATE_PAUSED},
    {"third S clamps, lit again", {{}, {DIK_S}, {}, {DIK_S}, {}, {DIK_S}, {}}, 2, "001", STATE_PAUSED},
    {"W at the top", {{}, {DIK_W}}, 0, "100", STATE_PAUSED},
    {"W goes back", {{}, {DIK_S}, {}, {DIK_S}, {}, {DIK_W}, {}}, 1, "010", STATE_PAUSED},
    {"S held counts once", {{}, {DIK_S}, {DIK_S}, {DIK_S}, {DIK_S}}, 1, "010", STATE_PAUSED},
    {"S and W together", {{}, {DIK_S, DIK_W}}, 0, "000", STATE_PAUSED},
    {"S clamped then W", {{}, {DIK_S}, {}, {DIK_S}, {}, {DIK_S, DIK_W}}, 1, "000", STATE_PAUSED},
    {"S and Enter together", {{}, {DIK_S, DIK_RETURN}}, 0, "000", STATE_RESTART},
    {"Enter resets the selection", {{}, {DIK_S}, {}, {DIK_RETURN}, {}}, 0, "100", STATE_RESTART},
    {"Enter on the last", {{}, {DIK_S}, {}, {DIK_S}, {}, {DIK_RETURN}}, 0, "000", STATE_QUIT},
    {"Enter held counts once", {{}, {DIK_S}, {}, {DIK_RETURN}, {DIK_RETURN}}, 0, "100", STATE_RESTART},
};

TEST(MenuUpdate, Navigation) {
    for (const NavigationCase& c : NAVIGATION_CASES) {
        Menu menu(D3DXVECTOR3(0, 0, 0));
        AddPauseButtons(menu);
        MenuDriver driver{menu};
        for (const std::vector<BYTE>& frame : c.frames) {
            driver.Frame(frame);
        }
        EXPECT_EQ(menu.selectedIndex, c.index) << c.name;
        EXPECT_EQ(Highlight(menu), c.highlight) << c.name;
        EXPECT_EQ(driver.state, c.state) << c.name;
    }
    headless::ReleaseAllKeys();
}

TEST(MenuUpdate, ReadsTheKeyboardItself) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    AddPauseButtons(menu);
    KeyboardState keys{};  // a stale snapshot with nothing held
    const KeyboardState previousKeys{};
    GameState state = STATE_PAUSED;
    headless::SetKey(DIK_S, true);
    menu.Update(testing_support::TestKeyboard(), keys, previousKeys, state);
    headless::ReleaseAllKeys();
    EXPECT_TRUE(IsKeyDown(keys, DIK_S));
    EXPECT_EQ(menu.selectedIndex, 1);
}

TEST(MenuUpdate, PauseMenuKeepsItsSelectionWhileAway) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    AddPauseButtons(menu);
    MenuDriver driver{menu};
    driver.Frame({});
    driver.Frame({DIK_S});
    driver.Frame({});
    // Escape back to play: the menu is not updated while keys come and go.
    driver.Frame({DIK_ESCAPE}, false);
    driver.Frame({DIK_S}, false);
    driver.Frame({DIK_W}, false);
    driver.Frame({}, false);
    // Escape again: the pause menu is shown with the same button lit.
    driver.Frame({DIK_ESCAPE});
    EXPECT_EQ(menu.selectedIndex, 1);
    EXPECT_EQ(Highlight(menu), "010");
    EXPECT_EQ(driver.state, STATE_PAUSED);
    headless::ReleaseAllKeys();
}

TEST(MenuUpdate, EmptyMenuDoesNothing) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    MenuDriver driver{menu};
    for (BYTE key : {DIK_S, DIK_W, DIK_RETURN}) {
        driver.Frame({});
        driver.Frame({key});
    }
    EXPECT_EQ(menu.selectedIndex, 0);
    EXPECT_EQ(driver.state, STATE_PAUSED);
    menu.Render();  // no sprite, no buttons
    headless::ReleaseAllKeys();
}

TEST(MenuUpdate, StrayIndexIsBroughtBackIntoRange) {
    for (auto [stray, index] : {std::pair{7, 2}, std::pair{-3, 0}}) {
        Menu menu(D3DXVECTOR3(0, 0, 0));
        AddPauseButtons(menu);
        menu.selectedIndex = stray;
        MenuDriver driver{menu};
        driver.Frame({});
        EXPECT_EQ(menu.selectedIndex, index) << stray;
    }
}

TEST(Button, GetActionWritesTheAction) {
    const Button button(D3DXVECTOR3(0, 0, 0), STATE_QUIT);
    GameState state = STATE_MAIN_MENU;
    button.GetAction(state);
    EXPECT_EQ(state, STATE_QUIT);
    EXPECT_FALSE(button.selected);
    EXPECT_EQ(button.sprite, nullptr);
}

// Images drawn from the window's top-left corner, as the game's are: button k's opaque square
// lies at x in [100k, 100k + 80), y in [0, 80); the rest of its image is transparent.
constexpr std::uint32_t UNSELECTED = 0xFF00FF00;
constexpr std::uint32_t SELECTED = 0xFFFF00FF;
constexpr std::uint32_t BACKGROUND = 0xFF0000FF;
constexpr std::uint32_t LEVEL = 0xFFFF0000;

struct Fixtures {
    std::string unselected[3];
    std::string selected[3];
    std::string background;
    std::string level;
};

const Fixtures& Images() {
    static const Fixtures fixtures = [] {
        Fixtures made;
        for (int k = 0; k < 3; ++k) {
            auto square = [k](std::uint32_t colour) {
                return [k, colour](int x, int y) -> std::uint32_t {
                    return (x >= 100 * k && x < 100 * k + 80 && y < 80) ? colour : 0x00000000;
                };
            };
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

void InitButtons(Menu& menu) {
    for (std::size_t k = 0; k < menu.buttons.size(); ++k) {
        menu.buttons[k].Init(testing_support::TestDevice(), Images().unselected[k].c_str(),
                             Images().selected[k].c_str());
    }
}

std::uint32_t Rgb(const headless::Picture& picture, int x, int y) {
    return picture.At(x, y) & 0xFFFFFF;
}

TEST(MenuRender, BackgroundThenButtonsWithTheSelectedOneLit) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    ASSERT_TRUE(SUCCEEDED(menu.Init(testing_support::TestDevice(), Images().background.c_str())));
    AddPauseButtons(menu);
    InitButtons(menu);
    MenuDriver driver{menu};
    driver.Frame({});
    driver.Frame({DIK_S});
    driver.Frame({});  // the second button is lit from this update on

    const headless::Picture& picture = testing_support::DrawFrame([&] { menu.Render(); });
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 140, 40), SELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 240, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 90, 40), BACKGROUND & 0xFFFFFF);    // a transparent gap of the button images
    EXPECT_EQ(Rgb(picture, 350, 150), BACKGROUND & 0xFFFFFF);  // background only
    EXPECT_EQ(Rgb(picture, 500, 500), 0u);                     // outside everything
    headless::ReleaseAllKeys();
}

TEST(MenuRender, NoBackgroundLeavesWhatIsBehind) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    ASSERT_TRUE(SUCCEEDED(menu.Init(testing_support::TestDevice(), nullptr)));
    EXPECT_EQ(menu.background, nullptr);
    AddPauseButtons(menu);
    InitButtons(menu);
    Button level(D3DXVECTOR3(0, 0, 0), STATE_PLAYING);  // stands in for the paused level's picture
    level.Init(testing_support::TestDevice(), Images().level.c_str(), Images().level.c_str());

    const headless::Picture& picture = testing_support::DrawFrame([&] {
        level.Render();
        menu.Render();
    });
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 90, 40), LEVEL & 0xFFFFFF);
    EXPECT_EQ(Rgb(picture, 350, 150), LEVEL & 0xFFFFFF);
}

TEST(MenuRender, MissingImagesDrawNothing) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    menu.Init(testing_support::TestDevice(), "/nonexistent/menu.png");
    menu.buttons.push_back(Button(D3DXVECTOR3(0, 0, 0), STATE_PLAYING));
    menu.buttons.back().Init(testing_support::TestDevice(), "/nonexistent/a.png", nullptr);
    menu.buttons.push_back(Button(D3DXVECTOR3(0, 0, 0), STATE_QUIT));  // never initialised: no sprite
    MenuDriver driver{menu};
    driver.Frame({});
    const headless::Picture& picture = testing_support::DrawFrame([&] { menu.Render(); });
    int lit = 0;
    for (std::uint32_t p : picture.pixels) {
        lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
    }
    EXPECT_EQ(lit, 0);
}

// References the platform counts for a live object: one AddRef and Release pair to read it.
ULONG References(PlatformObject* object) {
    object->AddRef();
    return object->Release();
}

TEST(ButtonResources, CopyHoldsItsOwnReferences) {
    Button source(D3DXVECTOR3(0, 0, 0), STATE_PLAYING);
    source.Init(testing_support::TestDevice(), Images().unselected[0].c_str(), Images().selected[0].c_str());
    ASSERT_NE(source.sprite, nullptr);
    ASSERT_NE(source.unselectedTexture, nullptr);
    ASSERT_NE(source.selectedTexture, nullptr);
    {
        const Button copy(source);
        EXPECT_EQ(copy.sprite, source.sprite);
        EXPECT_EQ(References(source.sprite), 2u);
        EXPECT_EQ(References(source.unselectedTexture), 2u);
        EXPECT_EQ(References(source.selectedTexture), 2u);
        Button assigned(D3DXVECTOR3(0, 0, 0), STATE_QUIT);
        assigned = copy;
        const Button& alias = assigned;
        assigned = alias;  // self-assignment keeps the count
        EXPECT_EQ(assigned.action, STATE_PLAYING);
        EXPECT_EQ(References(source.sprite), 3u);
    }
    // The copies gave back only their own references: the source still draws.
    EXPECT_EQ(References(source.sprite), 1u);
    EXPECT_EQ(References(source.unselectedTexture), 1u);
    EXPECT_EQ(References(source.selectedTexture), 1u);
    const headless::Picture& picture = testing_support::DrawFrame([&] { source.Render(); });
    EXPECT_EQ(Rgb(picture, 40, 40), UNSELECTED & 0xFFFFFF);
}

TEST(ButtonResources, MoveTakesThemOver) {
    Button source(D3DXVECTOR3(0, 0, 0), STATE_RESTART);
    source.Init(testing_support::TestDevice(), Images().unselected[1].c_str(), Images().selected[1].c_str());
    IDirect3DTexture9* texture = source.unselectedTexture;
    Button moved(std::move(source));
    EXPECT_EQ(source.sprite, nullptr);
    EXPECT_EQ(source.unselectedTexture, nullptr);
    EXPECT_EQ(source.selectedTexture, nullptr);
    EXPECT_EQ(moved.unselectedTexture, texture);
    EXPECT_EQ(References(texture), 1u);
    source.Render();  // nothing to draw with, and no crash
    const headless::Picture& picture = testing_support::DrawFrame([&] { moved.Render(); });
    EXPECT_EQ(Rgb(picture, 140, 40), UNSELECTED & 0xFFFFFF);
}

TEST(ButtonResources, ButtonsSurviveTheirMenuGrowingAndBeingCopied) {
    Menu menu(D3DXVECTOR3(0, 0, 0));
    menu.Init(testing_support::TestDevice(), nullptr);
    // Initialised before the next one is appended, so every append may move or copy them.
    for (int k = 0; k < 3; ++k) {
        menu.buttons.push_back(Button(D3DXVECTOR3(0, 0, 0), STATE_PLAYING));
        menu.buttons.back().Init(testing_support::TestDevice(), Images().unselected[k].c_str(),
                                 Images().selected[k].c_str());
    }
    { const std::vector<Button> copies = menu.buttons; }
    for (const Button& button : menu.buttons) {
        EXPECT_EQ(References(button.sprite), 1u);
    }
    const headless::Picture& picture = testing_support::DrawFrame([&] { menu.Render(); });
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Rgb(picture, 100 * k + 40, 40), UNSELECTED & 0xFFFFFF) << k;
    }
}

}  // namespace
