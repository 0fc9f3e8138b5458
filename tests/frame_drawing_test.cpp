// Drawing into a frame on the headless renderer: a clip that leaves the rest of the frame as it was
// and draws inside it exactly as without, opaque fills, text drawn in its colour and the lines kept
// of it, a layer taken from the frame it was drawn in, and an image's pixels given back and taken
// again.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

using testing_support::DrawFrame;
using testing_support::OpenScreen;

std::vector<std::uint32_t> Pixels(const std::function<void()>& draw) {
    return DrawFrame(draw).pixels;
}

// A picture with edges and see-through parts, so that any pixel drawn differently shows.
platform::Image Pattern(const std::string& name) {
    OpenScreen();
    return platform::LoadImage(png_fixture::WritePng("drawing/" + name, 96, 80, [](int x, int y) {
        const std::uint32_t alpha =
            (x * 7 + y * 3) % 5 == 0 ? 0x00u : static_cast<std::uint32_t>(60 + (x + y) % 196);
        return alpha << 24 | static_cast<std::uint32_t>(x * 2) << 16 |
               static_cast<std::uint32_t>(y * 3) << 8 | 0x40u;
    }));
}

// What every frame below is drawn over: stripes of colours, blended over by what follows.
void Ground() {
    for (int y = 0; y < 875; y += 25) {
        platform::FillRect(Rect{0, y, 1024, y + 25},
                           0xFF000000u | static_cast<std::uint32_t>(y * 2654435761u >> 8));
    }
}

int Outside(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const Rect& box,
            bool inside) {
    int differ = 0;
    for (int y = 0; y < 875; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const std::size_t i = static_cast<std::size_t>(y) * 1024 + x;
            differ += in == inside && a[i] != b[i] ? 1 : 0;
        }
    }
    return differ;
}

// Each drawing crosses the clip's edges: inside the clip it draws what it draws without one, and
// outside it nothing changes.
TEST(ClipFrame, DrawsInsideAsWithoutAndLeavesTheRestAsItWas) {
    const platform::Image pattern = Pattern("pattern.png");
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    const Rect clip{200, 150, 420, 330};
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"an opaque fill",
         [] {
             platform::FillRect(Rect{150, 100, 300, 400}, 0xFF20A040u);
         }},
        {"a see-through fill",
         [] {
             platform::FillRect(Rect{150, 100, 300, 400}, 0x8020A040u);
         }},
        {"a four-sided shape",
         [] {
             platform::FillQuad({Vector2(150, 120), Vector2(460, 170), Vector2(400, 360), Vector2(180, 300)},
                                0x6050B0FFu);
         }},
        {"an image", [&] { platform::DrawImage(pattern, Vector2(170, 120)); }},
        {"an image tinted", [&] { platform::DrawImage(pattern, Vector2(370, 290), 0x90FFC080u); }},
        {"an image turned", [&] { platform::DrawImageTurned(pattern, Vector2(410, 160), 0.7f); }},
        {"text",
         [&] {
             platform::DrawText(font, "Clipped words\nand more", Rect{150, 300, 700, 400}, GOLD);
         }},
    };
    const std::vector<std::uint32_t> ground = Pixels(Ground);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> whole = Pixels([&] {
            Ground();
            c.draw();
        });
        const std::vector<std::uint32_t> clipped = Pixels([&] {
            Ground();
            platform::ClipFrame(clip);
            c.draw();
        });
        ASSERT_GT(Outside(whole, ground, clip, true), 0) << "the drawing reaches into the clip";
        ASSERT_GT(Outside(whole, ground, clip, false), 0) << "and out of it";
        EXPECT_EQ(Outside(clipped, whole, clip, true), 0);
        EXPECT_EQ(Outside(clipped, ground, clip, false), 0);
    }
}

// The frame's clear covers the whole frame, clip or not; a layer is drawn unclipped, and the clip
// holds again after it; a new frame starts unclipped.
TEST(ClipFrame, NeverClipsTheClearALayerOrTheNextFrame) {
    const Rect clip{100, 100, 200, 200};
    Pixels([] { platform::FillRect(Rect{0, 0, 1024, 875}, WHITE); });
    const headless::Picture& cleared = DrawFrame([&] {
        platform::ClipFrame(clip);
        platform::FillRect(Rect{0, 0, 1024, 875}, GOLD);
    });
    EXPECT_EQ(cleared.At(150, 150), GOLD);
    EXPECT_EQ(cleared.At(50, 50), BLACK) << "cleared, not left as the last frame had it";

    platform::Layer layer;
    const headless::Picture& layered = DrawFrame([&] {
        platform::ClipFrame(clip);
        ASSERT_TRUE(platform::BeginLayer(layer));
        platform::FillRect(Rect{0, 0, 1024, 875}, RED);
        platform::EndLayer();
        platform::FillRect(Rect{0, 0, 1024, 875}, GOLD);  // clipped again
    });
    EXPECT_EQ(layered.At(150, 150), GOLD);
    EXPECT_EQ(layered.At(50, 50), BLACK);
    EXPECT_EQ(DrawFrame([&] { platform::DrawLayer(layer); }).At(50, 50), RED);
    EXPECT_EQ(DrawFrame([] { platform::FillRect(Rect{0, 0, 1024, 875}, GOLD); }).At(50, 50), GOLD);
}

TEST(FillRect, AnOpaqueColourCoversItsBoxAndASeeThroughOneBlends) {
    const headless::Picture& picture = DrawFrame([] {
        platform::FillRect(Rect{0, 0, 400, 400}, 0xFF4080C0u);
        platform::FillRect(Rect{100, 100, 200, 200}, 0xFF102030u);
        platform::FillRect(Rect{250, 100, 350, 200}, 0x80FFFFFFu);
    });
    EXPECT_EQ(picture.At(150, 150), 0xFF102030u);
    EXPECT_EQ(picture.At(50, 50), 0xFF4080C0u);
    const std::uint32_t blended = picture.At(300, 150);
    EXPECT_GT(testing_support::Red(blended), 0x40u);
    EXPECT_LT(testing_support::Red(blended), 0xFFu);
    EXPECT_EQ(picture.At(500, 500), BLACK);
}

// The brightest pixel of a line, where a glyph covers it wholly, is the colour itself.
std::uint32_t Brightest(const headless::Picture& picture) {
    std::uint32_t best = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        const auto sum = [](std::uint32_t p) {
            return testing_support::Red(p) + testing_support::Green(p) + testing_support::Blue(p);
        };
        best = sum(pixel) > sum(best) ? pixel : best;
    }
    return best & 0xFFFFFFu;
}

TEST(DrawText, TheSameLineInTwoColoursIsDrawnInEachAndKeptOncePerColour) {
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    const Rect box{100, 100, 400, 140};
    EXPECT_EQ(Brightest(DrawFrame([&] { platform::DrawText(font, "MMMM", box, GOLD); })), GOLD & 0xFFFFFFu);
    EXPECT_EQ(Brightest(DrawFrame([&] { platform::DrawText(font, "MMMM", box, 0xFF40C0FFu); })), 0x40C0FFu);
    EXPECT_EQ(Brightest(DrawFrame([&] { platform::DrawText(font, "MMMM", box, GOLD); })), GOLD & 0xFFFFFFu);
    // The last two frames drew the two, and nothing else is kept.
    EXPECT_EQ(headless::TextLinesHeld(font), 2);
}

// A line drawn in a frame is kept for the next; one neither of the last two frames drew is let
// go, so a countdown read every second keeps one line, whatever the run's length.
TEST(DrawText, LinesNotDrawnInTheLastTwoFramesGo) {
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    const Rect box{100, 100, 900, 140};
    Pixels([&] {
        for (int i = 0; i < 40; ++i) {
            platform::DrawText(font, ("line " + std::to_string(i)).c_str(), box, WHITE);
        }
    });
    EXPECT_GE(headless::TextLinesHeld(font), 40);
    Pixels([&] { platform::DrawText(font, "300", box, GOLD); });
    EXPECT_GE(headless::TextLinesHeld(font), 41) << "the frame before's are kept";
    for (int second = 299; second > 0; --second) {
        Pixels([&] { platform::DrawText(font, std::to_string(second).c_str(), box, GOLD); });
        ASSERT_LE(headless::TextLinesHeld(font), 2) << second;
    }
    // A line drawn frame after frame is the one kept.
    Pixels([&] { platform::DrawText(font, "kept", box, GOLD); });
    Pixels([&] { platform::DrawText(font, "kept", box, GOLD); });
    EXPECT_EQ(headless::TextLinesHeld(font), 1);
}

// What is drawn into a layer in its frame shows in that frame, and the layer holds it for the next,
// as a layer drawn apart would.
TEST(BeginLayerInFrame, HoldsWhatTheFrameShowsAsALayerDrawnApartWould) {
    const platform::Image pattern = Pattern("in_frame.png");
    const auto draw = [&] {
        Ground();
        platform::DrawImage(pattern, Vector2(300, 200));
        platform::DrawImageTurned(pattern, Vector2(500, 500), 2.1f);
    };
    platform::Layer apart;
    const std::vector<std::uint32_t> drawnApart = Pixels([&] {
        ASSERT_TRUE(platform::BeginLayer(apart));
        draw();
        platform::EndLayer();
        platform::DrawLayer(apart);
    });
    platform::Layer inFrame;
    const std::vector<std::uint32_t> drawnInFrame = Pixels([&] {
        ASSERT_TRUE(platform::BeginLayerInFrame(inFrame));
        draw();
        platform::EndLayer();
    });
    EXPECT_EQ(drawnInFrame, drawnApart);
    EXPECT_EQ(Pixels([&] { platform::DrawLayer(inFrame); }), drawnApart);
    EXPECT_TRUE(inFrame.Ready());
}

// A frame drawn into already is no layer's picture: the layer is drawn apart, without what the frame
// held before.
TEST(BeginLayerInFrame, AfterADrawingInTheFrameIsALayerDrawnApart) {
    platform::Layer layer;
    const headless::Picture& first = DrawFrame([&] {
        platform::FillRect(Rect{0, 0, 100, 100}, RED);
        ASSERT_TRUE(platform::BeginLayerInFrame(layer));
        platform::FillRect(Rect{200, 200, 300, 300}, GOLD);
        platform::EndLayer();
    });
    EXPECT_EQ(first.At(50, 50), RED);
    EXPECT_EQ(first.At(250, 250), BLACK) << "drawn into the layer, not the frame";
    const headless::Picture& next = DrawFrame([&] { platform::DrawLayer(layer); });
    EXPECT_EQ(next.At(250, 250), GOLD);
    EXPECT_EQ(next.At(50, 50), BLACK);
}

// Pixels given back come again as the image is next drawn, looking the same; the image keeps its
// size and the part of it that shows meanwhile, and a file gone meanwhile leaves it empty.
TEST(SparePixels, TheImageDrawsTheSameOnceItsPixelsComeBack) {
    OpenScreen();
    const std::string file = png_fixture::WritePng("drawing/spared.png", 96, 80, [](int x, int y) {
        return x >= 10 && x < 90 && y >= 5 && y < 70 ? 0xFF000000u | static_cast<std::uint32_t>(x * 997 + y)
                                                     : 0u;
    });
    const platform::Image image = platform::LoadImage(file);
    const int images = headless::LiveImages();
    const std::vector<std::uint32_t> drawn = Pixels([&] { platform::DrawImage(image, Vector2(100, 100)); });
    const std::uint64_t serial = image.Serial();
    const Rect shown = image.Shown();
    platform::SparePixels(image);
    EXPECT_FALSE(image.PixelsHeld());
    EXPECT_FALSE(image.Empty());
    EXPECT_EQ(image.Width(), 96);
    EXPECT_EQ(image.Shown(), shown);
    EXPECT_EQ(image.Serial(), serial);
    EXPECT_EQ(headless::LiveImages(), images);
    EXPECT_EQ(Pixels([&] { platform::DrawImage(image, Vector2(100, 100)); }), drawn);
    EXPECT_TRUE(image.PixelsHeld());
    EXPECT_EQ(image.Serial(), serial);

    platform::SparePixels(image);
    platform::RestorePixels(image);
    EXPECT_TRUE(image.PixelsHeld());

    platform::SparePixels(image);
    std::filesystem::remove(file);
    EXPECT_EQ(Pixels([&] { platform::DrawImage(image, Vector2(100, 100)); }), Pixels([] {}));
    EXPECT_TRUE(image.Empty());
}

}  // namespace
