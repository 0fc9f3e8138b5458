// The screen stack and the main loop.
#include "game/screens.h"

#include <array>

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

namespace {

// An arrow with its tip on the point, white in a dark rim: seen on any level.
void DrawPointer(Vector2 tip) {
    auto arrow = [tip](float grow) {
        return std::array<Vector2, 4>{Vector2{tip.x - grow * 0.5f, tip.y - grow},
                                      Vector2{tip.x - grow * 0.5f, tip.y + 22.0f + grow * 1.5f},
                                      Vector2{tip.x + 6.0f, tip.y + 16.0f + grow},
                                      Vector2{tip.x + 16.0f + grow * 1.5f, tip.y + 16.0f + grow * 0.5f}};
    };
    platform::FillQuad(arrow(2.0f), 0xFF101010);
    platform::FillQuad(arrow(0.0f), 0xFFFFFFFF);
}

}  // namespace

void ShowFrame(const FramePicture& picture, Argb background, const std::function<void()>& draw,
               ShownFrame& shown, const FrameOverlay& overlay) {
    if (!picture.Drawn()) {
        return;
    }
    if ((picture.SameStill(shown.picture) && overlay == shown.overlay &&
         platform::PictureNumber() == shown.number) ||
        !platform::FrameWanted()) {
        platform::EndFrame();
        return;
    }
    platform::BeginFrame(background);
    draw();
    platform::ClipFrame(std::nullopt);
    DrawTouchControls(overlay.touch, overlay.buttons);
    if (overlay.pointer) {
        DrawPointer(*overlay.pointer);
    }
    platform::EndFrame();
    shown.picture = picture.AsShown();
    shown.number = platform::PictureNumber();
    shown.overlay = overlay;
}

void RunPass(Screen& screen, const platform::PassInput& input, ScreenStack& screens) {
    screen.Update(input, screens);
    ShowFrame(
        screen.Picture(), screen.Background(), [&screen] { screen.Draw(); }, screens.Shown(),
        screens.Overlay());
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
