// The level editor at the bottom of its stack of screens, as the game's command runs it, driven a
// pass at a time by the headless backend's input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/editor_screen.h"
#include "game/asset_directory.h"
#include "game/screens.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace editor_fixture {

struct EditorStack {
    ScreenStack screens;
    EditorScreen* editorScreen = nullptr;

    EditorScreen& Editor() { return *editorScreen; }

    // The headless window and the game's assets, with no key held, the pointer away and no click
    // waiting: what each test starts from. False when the assets are not there.
    static bool Prepare() {
        testing_support::OpenScreen();
        headless::ReleaseAllKeys();
        headless::SetPointer(0, 0, false, false);
        headless::DiscardPendingEvents();
        return UseAssetDirectory(DRIFTLE_ASSET_DIR);
    }

    // Opens level number of the file at path in a new editor, the only screen; false, with why in
    // error, when the editor would not open it.
    bool Open(const std::string& path, long number, std::string& error) {
        auto editor = std::make_unique<EditorScreen>();
        if (!editor->Model().Open(path, number, error)) {
            return false;
        }
        editor->LoadResources();
        editorScreen = editor.get();
        screens = ScreenStack();
        screens.Push(std::move(editor));
        screens.Apply();
        return true;
    }
    // One pass of the screen on top, on input; false once no screen is left (the editor ended).
    bool Pass(const platform::PassInput& input) {
        if (screens.Empty()) {
            return false;
        }
        RunPass(*screens.Top(), input, screens);
        screens.Apply();
        return !screens.Empty();
    }
};

}  // namespace editor_fixture
