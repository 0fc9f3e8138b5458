// The platform layer: drawing through sprites and fonts, key codes, message packing and the rule
// that only the platform layer sees SDL.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/crt.h"
#include "platform/d3dx9.h"
#include "platform/dinput.h"
#include "platform/headless.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

using testing_support::Blue;
using testing_support::DrawFrame;
using testing_support::Green;
using testing_support::Red;
using testing_support::TestDevice;

// A 64 by 64 image: transparent, with a solid block of colour at [x0, x1) x [y0, y1).
std::string BlockImage(const std::string& name, std::uint32_t argb, int x0, int y0, int x1, int y1) {
    return png_fixture::WritePng("platform/" + name, 64, 64, [=](int x, int y) {
        return x >= x0 && x < x1 && y >= y0 && y < y1 ? argb : 0x00000000u;
    });
}

IDirect3DTexture9* LoadTexture(const std::string& path) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileA(TestDevice(), path.c_str(), &texture), D3D_OK);
    return texture;
}

ID3DXSprite* MakeSprite() {
    ID3DXSprite* sprite = nullptr;
    EXPECT_EQ(D3DXCreateSprite(TestDevice(), &sprite), D3D_OK);
    return sprite;
}

TEST(Sprite, AlphaBlendsOverWhatIsBelowAndModulatesByColour) {
    IDirect3DTexture9* half = LoadTexture(BlockImage("half.png", 0x80FF0000u, 0, 0, 64, 64));
    IDirect3DTexture9* white = LoadTexture(BlockImage("white.png", 0xFFFFFFFFu, 0, 0, 64, 64));
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->Width(), 64u);
    ID3DXSprite* sprite = MakeSprite();
    const D3DXVECTOR3 left(0, 0, 0);
    const D3DXVECTOR3 right(100, 0, 0);
    const auto& picture = DrawFrame([&] {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        sprite->Draw(half, nullptr, nullptr, &left, 0xFFFFFFFF);
        sprite->Draw(white, nullptr, nullptr, &right, 0xFF00FF00);  // tinted green
        sprite->End();
    });
    EXPECT_NEAR(Red(picture.At(32, 32)), 128, 2);
    EXPECT_EQ(Green(picture.At(32, 32)), 0);
    EXPECT_EQ(picture.At(132, 32), 0xFF00FF00u);
    EXPECT_EQ(picture.At(70, 32), 0xFF000000u);
    half->Release();
    white->Release();
    sprite->Release();
}

TEST(Sprite, PutsTheCentrePointOnThePositionAndDrawsNothingForAnAbsentTexture) {
    IDirect3DTexture9* marker = LoadTexture(BlockImage("marker.png", 0xFF00FF00u, 32, 0, 33, 1));
    ID3DXSprite* sprite = MakeSprite();
    const D3DXVECTOR3 centre(32, 0, 0);
    const D3DXVECTOR3 position(100, 200, 0);
    const auto& picture = DrawFrame([&] {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        sprite->Draw(marker, nullptr, &centre, &position, 0xFFFFFFFF);
        EXPECT_LT(sprite->Draw(nullptr, nullptr, nullptr, &position, 0xFFFFFFFF), 0);
        sprite->End();
    });
    EXPECT_EQ(picture.At(100, 200), 0xFF00FF00u);
    EXPECT_EQ(picture.At(132, 200), 0xFF000000u);
    marker->Release();
    sprite->Release();
}

TEST(Sprite, TransformTurnsTheImageAboutItsCentre) {
    // A marker at the image's right middle; turned a quarter clockwise about (32, 32) and moved so
    // that (32, 32) lands on (200, 200), it must end up straight below that point.
    IDirect3DTexture9* marker = LoadTexture(BlockImage("arrow.png", 0xFFFF00FFu, 52, 28, 60, 36));
    ID3DXSprite* sprite = MakeSprite();
    D3DXMATRIX turn;
    const D3DXVECTOR2 centre(32, 32);
    const D3DXVECTOR2 translation(200 - 32, 200 - 32);
    D3DXMatrixTransformation2D(&turn, nullptr, 0, nullptr, &centre, 1.5707963f, &translation);
    D3DXMATRIX identity;
    D3DXMatrixRotationZ(&identity, 0);
    const D3DXVECTOR3 upright(300, 300, 0);
    const auto& picture = DrawFrame([&] {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        sprite->SetTransform(&turn);
        sprite->Draw(marker, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        sprite->SetTransform(&identity);
        sprite->Draw(marker, nullptr, nullptr, &upright, 0xFFFFFFFF);
        sprite->End();
    });
    EXPECT_EQ(picture.At(200, 224), 0xFFFF00FFu);
    EXPECT_EQ(picture.At(224, 200), 0xFF000000u);
    EXPECT_EQ(picture.At(300 + 56, 300 + 32), 0xFFFF00FFu) << "the identity restores upright drawing";
    marker->Release();
    sprite->Release();
}

TEST(Matrix, TransformationMapsPointsAsRotationThenTranslation) {
    D3DXMATRIX m;
    const D3DXVECTOR2 centre(10, 20);
    const D3DXVECTOR2 translation(5, 7);
    D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, &centre, 3.1415926f, &translation);
    // (x, y) -> (x m00 + y m10 + m30, x m01 + y m11 + m31); a half turn about (10, 20) sends (0, 0)
    // to (20, 40), then the translation adds (5, 7).
    EXPECT_NEAR(0 * m.m[0][0] + 0 * m.m[1][0] + m.m[3][0], 25, 1e-4);
    EXPECT_NEAR(0 * m.m[0][1] + 0 * m.m[1][1] + m.m[3][1], 47, 1e-4);
    EXPECT_NEAR(m.m[3][3], 1, 0);
}

bool IsGold(std::uint32_t p) {
    return Red(p) > 200 && Green(p) > 150 && Blue(p) < 80;
}

bool AnyIn(const headless::Picture& picture, int x0, int y0, int x1, int y1, bool (*test)(std::uint32_t)) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test(picture.At(x, y))) {
                return true;
            }
        }
    }
    return false;
}

TEST(Font, DrawsLinesFromTheCornerBreaksAtNewlinesAndClipsToTheRectangle) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(TestDevice(), 20, 10, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &font),
              D3D_OK);
    EXPECT_EQ(font->LineHeight(), 20) << "the height asked for is the cell height";
    RECT rect{100, 100, 160, 140};
    const auto& picture = DrawFrame([&] {
        font->DrawTextA(nullptr, "WWWWWWWWWWWWWWWW\nWWWWWWWW\nhidden line", -1, &rect, 0, 0xFFFFD700);
    });
    EXPECT_TRUE(AnyIn(picture, 100, 100, 160, 120, IsGold)) << "first line";
    EXPECT_TRUE(AnyIn(picture, 100, 120, 160, 140, IsGold)) << "second line, below the first";
    EXPECT_FALSE(AnyIn(picture, 160, 95, 400, 160, [](std::uint32_t p) { return p != 0xFF000000u; }))
        << "nothing right of the rectangle: no wrap";
    EXPECT_FALSE(AnyIn(picture, 95, 140, 400, 200, [](std::uint32_t p) { return p != 0xFF000000u; }))
        << "nothing below the rectangle";
    EXPECT_FALSE(AnyIn(picture, 95, 95, 100, 140, [](std::uint32_t p) { return p != 0xFF000000u; }));
}

TEST(Keyboard, PhysicalKeysMapToTheirKeyCodes) {
    // SDL scancodes are USB HID usages: positions, not letters, whatever the layout.
    const struct {
        int scancode;
        BYTE code;
    } cases[] = {{41, DIK_ESCAPE}, {26, DIK_W},       {40, DIK_RETURN}, {4, DIK_A},      {22, DIK_S},
                 {7, DIK_D},       {20, DIK_Q},       {29, DIK_Z},      {44, DIK_SPACE}, {30, DIK_1},
                 {39, DIK_0},      {225, DIK_LSHIFT}, {82, DIK_UP},     {0, 0},          {300, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DikFromScancode(c.scancode), c.code) << "scancode " << c.scancode;
    }
}

TEST(Keyboard, ReadsFailAndClearWhileTheWindowIsNotInFront) {
    IDirectInputDevice8A* keyboard = testing_support::TestKeyboard();
    BYTE state[256];
    headless::SetKey(DIK_W, true);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(256, state), DI_OK);
    EXPECT_EQ(state[DIK_W], 0x80);
    EXPECT_EQ(state[DIK_S], 0x00);
    headless::SetFocus(false);
    EXPECT_LT(keyboard->GetDeviceState(256, state), 0);
    EXPECT_EQ(state[DIK_W], 0x00);
    EXPECT_LT(keyboard->Acquire(), 0);
    headless::SetFocus(true);
    headless::SetKey(DIK_W, false);
    EXPECT_LT(keyboard->GetDeviceState(100, state), 0) << "only whole 256-byte snapshots";
}

TEST(Messages, ClicksCarryXInTheLowAndYInTheHighSixteenBits) {
    const struct { int x, y; } cases[] = {{0, 0}, {1023, 874}, {65535, 1}, {7, 65535}};
    HWND window = testing_support::TestWindow();
    for (const auto& c : cases) {
        headless::PostClick(window, c.x, c.y);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_LBUTTONDOWN);
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(message.lParam)), c.x);
        EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(message.lParam)), c.y);
        EXPECT_EQ(MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)), message.lParam);
    }
    MSG none;
    EXPECT_FALSE(PeekMessageA(&none, window, 0, 0, PM_REMOVE)) << "one message taken per call, none left";
}

TEST(Clock, HeadlessSecondsFollowThePassNumber) {
    const struct {
        std::int64_t pass;
        crt::Time64 seconds;
    } cases[] = {{0, 0}, {59, 0}, {60, 1}, {119, 1}, {6000, 100}};
    for (const auto& c : cases) {
        headless::SetPass(c.pass);
        EXPECT_EQ(crt::_time64(nullptr) - headless::StartSeconds(), c.seconds) << "pass " << c.pass;
    }
}

TEST(Crt, ItoaWritesDecimalWithSign) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {2700, "2700"}, {-9, "-9"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        char buffer[16];
        EXPECT_STREQ(crt::_itoa(c.value, buffer, 10), c.text);
    }
}

// "#include <SDL...>" or "#include "SDL...", with any blanks between the parts.
bool IncludesSdl(const std::string& line) {
    std::string compact;
    for (char c : line) {
        if (c != ' ' && c != '\t') {
            compact += c;
        }
    }
    return compact.rfind("#include<SDL", 0) == 0 || compact.rfind("#include\"SDL", 0) == 0;
}

TEST(Layout, OnlyThePlatformLayerIncludesSdl) {
    const std::filesystem::path root = DRIFTLE_SOURCE_DIR;
    int checked = 0;
    for (const char* top : {"app", "level", "gameplay", "ui", "tests", "tools", "bench"}) {
        if (!std::filesystem::exists(root / top)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto extension = entry.path().extension();
            if (extension != ".h" && extension != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                EXPECT_FALSE(IncludesSdl(line)) << entry.path() << ":" << number << ": " << line;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
