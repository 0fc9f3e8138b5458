// Which renderer draws and why: the judgement of an accelerated renderer by its first frames, what
// each choice gives and says, and the software renderer put in the place of one that fell behind,
// with every image the game loaded still drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/setup.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/renderer_trial.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

using platform::RendererTrial;
using Verdict = platform::RendererTrial::Verdict;

// The pacer's counts, pass by pass, as the trial reads them.
struct Passes {
    RendererTrial trial;
    long drawn = 0;
    long skipped = 0;
    Verdict verdict = Verdict::Judging;

    // Passes after the pattern's, over and over, until frames were asked for: d a frame drawn, s one
    // skipped, - none asked for (a still picture).
    Passes& Run(const std::string& pattern, long frames, int width = 3840, int height = 2160) {
        for (std::size_t i = 0; frames > 0; ++i) {
            const char pass = pattern[i % pattern.size()];
            drawn += pass == 'd' ? 1 : 0;
            skipped += pass == 's' ? 1 : 0;
            frames -= pass == '-' ? 0 : 1;
            verdict = trial.After(drawn, skipped, width, height);
        }
        return *this;
    }
};

constexpr long kWarmUp = RendererTrial::WARM_UP_FRAMES;
constexpr long kJudged = RendererTrial::JUDGED_FRAMES;

TEST(RendererTrial, JudgesTheFramesAfterTheFirstAtOneSize) {
    const struct {
        const char* name;
        std::string warmUp;  // the pattern of the first kWarmUp frames
        std::string judged;  // then of kJudged frames
        Verdict verdict;
        long skipped;
    } cases[] = {
        {"every frame drawn", "d", "d", Verdict::KeptUp, 0},
        {"one in three skipped", "d", "dds", Verdict::FellBehind, 40},
        {"one in five skipped", "d", "dddds", Verdict::FellBehind, 24},
        {"one in six skipped", "d", "ddddds", Verdict::KeptUp, 20},
        {"a hitch of four in a row", "d", std::string(40, 'd') + "ssss" + std::string(76, 'd'),
         Verdict::KeptUp, 4},
        {"skipped while textures upload, then drawn", "ds", "d", Verdict::KeptUp, 0},
        {"still pictures between the frames count for nothing", "d-", "s-d-d-d--", Verdict::FellBehind, 30},
    };
    for (const auto& c : cases) {
        Passes passes;
        passes.Run(c.warmUp, kWarmUp);
        EXPECT_EQ(passes.verdict, Verdict::Judging) << c.name;
        EXPECT_EQ(Passes(passes).Run(c.judged, kJudged - 1).verdict, Verdict::Judging)
            << c.name << ": judged before its last frame";
        passes.Run(c.judged, kJudged);
        EXPECT_EQ(passes.verdict, c.verdict) << c.name;
        EXPECT_EQ(passes.trial.Skipped(), c.skipped) << c.name;
        EXPECT_EQ(passes.trial.Judged(), kJudged) << c.name;
        // The verdict stands while the size does, whatever comes after.
        passes.Run(c.verdict == Verdict::KeptUp ? "s" : "d", 1000);
        EXPECT_EQ(passes.verdict, c.verdict) << c.name << ", later";
    }
}

TEST(RendererTrial, AStillPictureIsNeverJudged) {
    RendererTrial trial;
    for (int pass = 0; pass < 100000; ++pass) {
        ASSERT_EQ(trial.After(1, 0, 3840, 2160), Verdict::Judging) << "pass " << pass;
    }
}

TEST(RendererTrial, ANewSizeIsJudgedAfresh) {
    // Kept up in a window, then made fullscreen on a screen with four times the pixels: judged there.
    Passes fullscreen;
    fullscreen.Run("d", kWarmUp + kJudged, 1024, 875);
    EXPECT_EQ(fullscreen.verdict, Verdict::KeptUp);
    fullscreen.Run("ds", kWarmUp + kJudged - 1);
    EXPECT_EQ(fullscreen.verdict, Verdict::Judging);
    fullscreen.Run("s", 1);
    EXPECT_EQ(fullscreen.verdict, Verdict::FellBehind);
    EXPECT_EQ(fullscreen.trial.Skipped(), kJudged / 2);

    // A window being resized skips frames at each size it passes through, judged at none of them;
    // at the size it keeps, it keeps up.
    Passes resized;
    for (int width = 1024; width < 1100; ++width) {
        resized.Run("s", 50, width, 875);
    }
    EXPECT_EQ(resized.verdict, Verdict::Judging);
    resized.Run("d", kWarmUp + kJudged, 1100, 875);
    EXPECT_EQ(resized.verdict, Verdict::KeptUp);
}

// The window, renderer and keyboard are one per process and the other tests need them open, so
// each case runs in a process of its own.
class WhichRenderer : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WhichRenderer, EachChoiceSaysWhichRendererDrawsAndWhy) {
    const struct {
        const char* name;
        RendererChoice choice;
        bool failAccelerated;
        const char* said;  // kind, device and why
    } cases[] = {
        {"automatic", RendererChoice::Automatic, false, "accelerated, headless, taken by itself"},
        {"automatic, no accelerated one", RendererChoice::Automatic, true,
         "software, headless, no accelerated renderer could be made"},
        {"accelerated", RendererChoice::Accelerated, false, "accelerated, headless, asked for"},
        {"accelerated, none to be had", RendererChoice::Accelerated, true,
         "software, headless, no accelerated renderer could be made"},
        {"software", RendererChoice::Software, false, "software, headless, asked for"},
        {"software, no accelerated one", RendererChoice::Software, true, "software, headless, asked for"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                headless::FailRenderers(c.failAccelerated, false);
                platform::OpenWindow("test", 0, 0, 1024, 875);
                WindowOptions options;
                options.renderer = c.choice;
                const bool made = InitializeDevice(options);
                const platform::RendererInUse now = platform::Renderer();
                std::fprintf(stderr, "made=%d said=[%s, %s, %s]\n", made,
                             now.kind == platform::RendererKind::Accelerated ? "accelerated" : "software",
                             now.device.c_str(), now.why.c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), std::string("made=1 said=\\[") + c.said + "\\]")
            << c.name;
    }
}

bool IsGreen(std::uint32_t p) {
    return p == 0xFF00FF00u;
}

TEST_F(WhichRenderer, TheSoftwareRendererPutInPlaceDrawsEveryImageOfTheOneThatFellBehind) {
    EXPECT_EXIT(
        {
            using testing_support::DrawFrame;
            const std::string path =
                png_fixture::WritePng("renderer_choice/block.png", 64, 64,
                                      [](int x, int) { return x < 32 ? 0xFF00FF00u : 0x00000000u; });
            testing_support::OpenScreen();
            // One of an earlier renderer, left over: it draws nothing, now or after.
            const platform::Image stale = platform::LoadImage(path);
            platform::DestroyRenderer();
            platform::CreateRenderer(platform::RendererKind::Automatic);
            const platform::Image image = platform::LoadImage(path);
            const std::uint64_t serial = image.Serial();
            platform::Layer layer;
            DrawFrame([&] {
                platform::BeginLayer(layer);
                platform::FillRect(Rect{500, 500, 600, 600}, 0xFF0000FFu);
                platform::EndLayer();
            });
            // Turned a quarter turn anticlockwise about (132, 132) the green left half lies below.
            const auto drawn = [&] {
                const headless::Picture& picture = DrawFrame([&] {
                    platform::DrawImage(image, Vector2(0, 0));
                    platform::DrawImageTurned(image, Vector2(132, 232), -1.5707964f);
                    platform::DrawImage(stale, Vector2(300, 0));
                });
                return std::to_string(IsGreen(picture.At(10, 10))) +
                       std::to_string(IsGreen(picture.At(50, 10))) +
                       std::to_string(IsGreen(picture.At(132, 250))) +
                       std::to_string(IsGreen(picture.At(132, 210))) +
                       std::to_string(IsGreen(picture.At(310, 10)));
            };
            const std::string before = drawn();
            const int live = headless::LiveImages();
            const std::uint64_t pictureNumber = platform::PictureNumber();

            headless::FallBehind("it fell behind: 40 of 120 frames skipped");
            const platform::RendererInUse now = platform::Renderer();
            const bool layerGone = !layer.Ready();
            const std::string after = drawn();
            std::fprintf(stderr,
                         "before=%s after=%s kind=%d why=[%s] layer-gone=%d images=%d picture-moved=%d "
                         "serial-new=%d stale-empty=%d\n",
                         before.c_str(), after.c_str(), now.kind == platform::RendererKind::Software,
                         now.why.c_str(), layerGone, headless::LiveImages() - live,
                         platform::PictureNumber() > pictureNumber, image.Serial() != serial, stale.Empty());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "before=10100 after=10100 kind=1 why=\\[it fell behind: 40 of 120 frames skipped\\] layer-gone=1 "
        "images=0 picture-moved=1 serial-new=1 stale-empty=1");
}

}  // namespace
