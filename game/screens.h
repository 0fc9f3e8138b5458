// Screens on a stack, and the one main loop that drives the top one a pass at a time: the game, the
// level editor and its test play are each a screen. A screen updates and says what its frame shows;
// the loop alone decides whether the frame is drawn, begins it and ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "ui/pad_keys.h"
#include "ui/touch_controls.h"

// What a screen's frame shows this pass, for the main loop to tell whether to draw it: a picture that
// moves is drawn whenever the window wants a frame; a still one, told by a value of the screen's own
// that changes with whatever it shows, only when that value changes or the window lost its picture.
class FramePicture {
public:
    // Drawn whenever the window wants a frame.
    static FramePicture Moving() { return FramePicture(Kind::Moving); }
    // Drawn again only when shows changes (by its ==) or the window lost the picture.
    template <typename T>
    static FramePicture Still(T shows) {
        return FramePicture(Kind::Still, std::make_shared<const Shows<T>>(std::move(shows)));
    }
    // Drawn now (when the window wants a frame), and still from then on as shows tells.
    template <typename T>
    static FramePicture Changed(T shows) {
        return FramePicture(Kind::Changed, std::make_shared<const Shows<T>>(std::move(shows)));
    }
    // No frame at all: the screen is leaving in this pass, and the pass is not held to its time.
    static FramePicture None() { return FramePicture(Kind::None); }

    bool Drawn() const { return kind_ != Kind::None; }
    // The same still picture as shown, told the same way.
    bool SameStill(const FramePicture& shown) const {
        return kind_ == Kind::Still && shows_ && shown.shows_ && shows_->Same(*shown.shows_);
    }
    // What a frame drawn of this picture leaves shown: none for one that moves.
    FramePicture AsShown() const {
        return shows_ ? FramePicture(Kind::Still, shows_) : FramePicture(Kind::Moving);
    }

private:
    enum class Kind { Moving, Still, Changed, None };
    struct Told {
        virtual ~Told() = default;
        virtual bool Same(const Told& other) const = 0;
    };
    template <typename T>
    struct Shows : Told {
        explicit Shows(T value) : value(std::move(value)) {}
        bool Same(const Told& other) const override {
            const auto* same = dynamic_cast<const Shows<T>*>(&other);
            return same != nullptr && same->value == value;
        }
        T value;
    };
    explicit FramePicture(Kind kind, std::shared_ptr<const Told> shows = {})
        : kind_(kind), shows_(std::move(shows)) {}
    Kind kind_;
    std::shared_ptr<const Told> shows_;
};

// What is drawn over every screen's frame, for a player without a mouse or a keyboard: the pad's
// pointer, where it is shown, and the controls for a finger, with the buttons they stand for.
struct FrameOverlay {
    std::optional<Vector2> pointer;
    TouchControls::Picture touch;
    PadButtons buttons;
    bool operator==(const FrameOverlay&) const = default;
};

// The picture the window was last given, and the window's picture number after it; what was drawn
// over it.
struct ShownFrame {
    FramePicture picture = FramePicture::Moving();
    std::uint64_t number = 0;
    FrameOverlay overlay;
};

// The frame of one pass: drawn (begun cleared to background, drawn by draw, overlay over it, ended)
// unless picture is still, the overlay as it was and the window still shows it, or the window asks to
// skip it; ended either way, but for FramePicture::None. The only place a frame is begun or ended.
void ShowFrame(const FramePicture& picture, Argb background, const std::function<void()>& draw,
               ShownFrame& shown, const FrameOverlay& overlay = {});

class ScreenStack;

class Screen {
public:
    virtual ~Screen() = default;
    // The pass's input in: what the screen does with it before its frame. Pushing and popping screens
    // takes effect once the pass is over.
    virtual void Update(const platform::PassInput& input, ScreenStack& screens) = 0;
    // What this pass's frame shows.
    virtual FramePicture Picture() const { return FramePicture::Moving(); }
    // The colour the frame is begun with.
    virtual Argb Background() const { return BLACK; }
    // The frame's picture, between its beginning and its end.
    virtual void Draw() const = 0;
    // What the pass does once its frame is drawn or skipped.
    virtual void AfterFrame(ScreenStack& /*screens*/) {}
};

class ScreenStack {
public:
    void Push(std::unique_ptr<Screen> screen);
    // The top screen leaves once the pass is over; popping twice, the one below it too. Pops are made
    // before pushes, so popping and pushing in one pass replaces the top screen.
    void Pop();
    Screen* Top() const { return screens_.empty() ? nullptr : screens_.back().get(); }
    bool Empty() const { return screens_.empty(); }
    // Makes the pushes and pops of the pass just run.
    void Apply();
    // What the window shows of the screens' frames.
    ShownFrame& Shown() { return shown_; }
    // What is drawn over every screen's frame from now on.
    void ShowOverlay(const FrameOverlay& overlay) { overlay_ = overlay; }
    const FrameOverlay& Overlay() const { return overlay_; }

private:
    std::vector<std::unique_ptr<Screen>> screens_;
    std::vector<std::unique_ptr<Screen>> pushed_;
    int pops_ = 0;
    ShownFrame shown_;
    FrameOverlay overlay_;
};

// One pass of screen as the main loop runs it (the top one of screens, or one run by hand in a test):
// its update, its frame, what follows the frame, then the pushes and pops it made.
void RunPass(Screen& screen, const platform::PassInput& input, ScreenStack& screens);

// Where the input of pass F comes from: the window system, or a replay's script. None: no more
// passes are run.
using InputSource = std::function<std::optional<platform::PassInput>(std::int64_t pass)>;
// Told of every pass once it has run, with the input it ran on.
using PassObserver = std::function<void(std::int64_t pass, const platform::PassInput& input)>;

// The input of each pass from the window system, as the game plays in a window.
std::optional<platform::PassInput> WindowInput(std::int64_t pass);

// Runs passes, from 0, until no screen is left or the source has no more input. The number of
// passes run.
std::int64_t RunScreens(ScreenStack& screens, const InputSource& source, const PassObserver& afterPass = {});
