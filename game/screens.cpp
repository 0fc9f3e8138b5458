// The screen stack and the main loop.
#include "game/screens.h"

void ScreenStack::Push(std::unique_ptr<Screen> screen) {
    pushed_.push_back(std::move(screen));
}

void ScreenStack::Pop() {
    ++pops_;
}

void ScreenStack::Apply() {
    // Pops take the screens there were as the pass ran, then what it pushed goes on top: a pop and a
    // push replace the top screen.
    for (; pops_ > 0 && !screens_.empty(); --pops_) {
        screens_.pop_back();
    }
    pops_ = 0;
    for (std::unique_ptr<Screen>& screen : pushed_) {
        screens_.push_back(std::move(screen));
    }
    pushed_.clear();
}

void ShowFrame(const FramePicture& picture, Argb background, const std::function<void()>& draw,
               ShownFrame& shown) {
    if (!picture.Drawn()) {
        return;
    }
    if ((picture.SameStill(shown.picture) && platform::PictureNumber() == shown.number) ||
        !platform::FrameWanted()) {
        platform::EndFrame();
        return;
    }
    platform::BeginFrame(background);
    draw();
    platform::EndFrame();
    shown.picture = picture.AsShown();
    shown.number = platform::PictureNumber();
}

void RunPass(Screen& screen, const platform::PassInput& input, ScreenStack& screens) {
    screen.Update(input, screens);
    ShowFrame(
        screen.Picture(), screen.Background(), [&screen] { screen.Draw(); }, screens.Shown());
    screen.AfterFrame(screens);
    screens.Apply();
}

std::optional<platform::PassInput> WindowInput(std::int64_t) {
    return platform::BeginPass();
}

std::int64_t RunScreens(ScreenStack& screens, const InputSource& source, const PassObserver& afterPass) {
    screens.Apply();
    std::int64_t pass = 0;
    for (; !screens.Empty(); ++pass) {
        const std::optional<platform::PassInput> input = source(pass);
        if (!input) {
            break;
        }
        RunPass(*screens.Top(), *input, screens);
        if (afterPass) {
            afterPass(pass, *input);
        }
    }
    return pass;
}
