// The screen stack and the one main loop: what a pass pushes and pops takes effect after it, the loop
// ends when no screen is left or the input runs out, and every pass is told to the observer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/screens.h"
#include "platform/headless/headless.h"
#include "tests/test_support.h"

namespace {

// A screen that logs its passes and does, at a chosen pass, what it is told.
struct ScriptedScreen : Screen {
    std::string name;
    std::vector<std::string>& log;
    std::function<void(std::int64_t, ScreenStack&)> act;
    std::int64_t passes = 0;

    ScriptedScreen(std::string name, std::vector<std::string>& log,
                   std::function<void(std::int64_t, ScreenStack&)> act = {})
        : name(std::move(name)), log(log), act(std::move(act)) {}
    void Draw() const override {}
    void Update(const platform::PassInput&, ScreenStack& screens) override {
        log.push_back(name + std::to_string(passes));
        if (act) {
            act(passes, screens);
        }
        ++passes;
    }
};

std::optional<platform::PassInput> Forever(std::int64_t) {
    return platform::PassInput{};
}

TEST(Screens, OnlyTheTopScreenRunsAndChangesTakeEffectAfterThePass) {
    std::vector<std::string> log;
    ScreenStack screens;
    // The base pushes a screen at its second pass; that one pops itself after two passes, and the base
    // ends at its fourth.
    screens.Push(std::make_unique<ScriptedScreen>("base", log, [&log](std::int64_t pass, ScreenStack& s) {
        if (pass == 1) {
            s.Push(std::make_unique<ScriptedScreen>("over", log, [](std::int64_t p, ScreenStack& t) {
                if (p == 1) {
                    t.Pop();
                }
            }));
        }
        if (pass == 3) {
            s.Pop();
        }
    }));
    std::vector<std::int64_t> told;
    const std::int64_t passes = RunScreens(
        screens, Forever, [&told](std::int64_t pass, const platform::PassInput&) { told.push_back(pass); });
    EXPECT_EQ(log, (std::vector<std::string>{"base0", "base1", "over0", "over1", "base2", "base3"}));
    EXPECT_EQ(passes, 6);
    EXPECT_EQ(told, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}))
        << "the pass that ends the loop is told too";
    EXPECT_TRUE(screens.Empty());
}

TEST(Screens, TwoPopsTakeTwoScreensAndAPopWithAPushReplacesTheTop) {
    std::vector<std::string> log;
    ScreenStack screens;
    screens.Push(std::make_unique<ScriptedScreen>("bottom", log));
    screens.Push(std::make_unique<ScriptedScreen>("middle", log));
    screens.Push(std::make_unique<ScriptedScreen>("top", log, [](std::int64_t, ScreenStack& s) {
        s.Pop();
        s.Pop();
    }));
    screens.Apply();
    RunPass(*screens.Top(), {}, screens);
    screens.Apply();
    RunPass(*screens.Top(), {}, screens);
    EXPECT_EQ(log, (std::vector<std::string>{"top0", "bottom0"}));

    screens.Push(std::make_unique<ScriptedScreen>("old", log, [&log](std::int64_t, ScreenStack& s) {
        s.Pop();
        s.Push(std::make_unique<ScriptedScreen>("new", log));
    }));
    screens.Apply();
    RunPass(*screens.Top(), {}, screens);
    screens.Apply();
    RunPass(*screens.Top(), {}, screens);
    screens.Apply();
    screens.Pop();
    screens.Apply();
    EXPECT_EQ(log.back(), "new0");
    ASSERT_FALSE(screens.Empty()) << "the replacement took the old screen's place, not the one below";
    RunPass(*screens.Top(), {}, screens);
    EXPECT_EQ(log.back(), "bottom1");
}

TEST(Screens, TheLoopEndsWhenTheInputRunsOut) {
    std::vector<std::string> log;
    ScreenStack screens;
    screens.Push(std::make_unique<ScriptedScreen>("game", log));
    const auto threePasses = [](std::int64_t pass) -> std::optional<platform::PassInput> {
        if (pass >= 3) {
            return std::nullopt;
        }
        return platform::PassInput{};
    };
    EXPECT_EQ(RunScreens(screens, threePasses), 3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(screens.Empty());
}

// A screen whose frame shows what each pass's entry says, and which logs its steps.
struct PictureScreen : Screen {
    std::vector<FramePicture> pictures;
    std::vector<std::string> log;
    std::size_t pass = 0;
    void Update(const platform::PassInput&, ScreenStack&) override { log.push_back("update"); }
    FramePicture Picture() const override { return pictures[pass]; }
    void Draw() const override { const_cast<PictureScreen*>(this)->log.push_back("draw"); }
    void AfterFrame(ScreenStack&) override {
        log.push_back("after");
        ++pass;
    }
};

// The loop alone draws: a still picture again only when what it shows changes, one that moves or
// has just changed every pass, and none at all as a screen leaves.
TEST(Screens, TheLoopDrawsAFrameOnlyWhenItsPictureMayHaveChanged) {
    testing_support::OpenScreen();
    const struct {
        const char* what;
        FramePicture picture;
        bool drawn;
    } cases[] = {
        {"the first still picture", FramePicture::Still(1), true},
        {"the same again", FramePicture::Still(1), false},
        {"another", FramePicture::Still(2), true},
        {"changed, told the same", FramePicture::Changed(2), true},
        {"still after a change, as it was told", FramePicture::Still(2), false},
        {"moving", FramePicture::Moving(), true},
        {"moving again", FramePicture::Moving(), true},
        {"still after moving", FramePicture::Still(2), true},
        {"told by a value of another kind", FramePicture::Still(std::string("2")), true},
        {"no frame as the screen leaves", FramePicture::None(), false},
        {"the window still shows the last frame", FramePicture::Still(std::string("2")), false},
    };
    auto owned = std::make_unique<PictureScreen>();
    PictureScreen& screen = *owned;
    for (const auto& c : cases) {
        screen.pictures.push_back(c.picture);
    }
    ScreenStack screens;
    screens.Push(std::move(owned));
    screens.Apply();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen.log.clear();
        const int presents = headless::PresentCount();
        RunPass(screen, platform::PassInput{}, screens);
        EXPECT_EQ(headless::PresentCount() - presents, c.drawn ? 1 : 0);
        const std::vector<std::string> steps = c.drawn ? std::vector<std::string>{"update", "draw", "after"}
                                                       : std::vector<std::string>{"update", "after"};
        EXPECT_EQ(screen.log, steps);
    }
}

}  // namespace
