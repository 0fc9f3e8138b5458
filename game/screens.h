// Screens on a stack, and the one main loop that drives the top one a pass at a time: the game, the
// level editor and its test play are each a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"

class ScreenStack;

class Screen {
public:
    virtual ~Screen() = default;
    // One pass of this screen: the pass's input in, one frame drawn. Pushing and popping screens
    // takes effect once the pass is over.
    virtual void Pass(const platform::PassInput& input, ScreenStack& screens) = 0;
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

private:
    std::vector<std::unique_ptr<Screen>> screens_;
    std::vector<std::unique_ptr<Screen>> pushed_;
    int pops_ = 0;
};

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
