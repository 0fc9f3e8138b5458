// Shared fixtures for the tests: the headless window, renderer and keyboard made once per process,
// and a way to draw one frame and read back the picture.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "ui/game_state.h"

// A game state as its number, as the trace writes it, in the tests' messages.
inline std::ostream& operator<<(std::ostream& out, GameState state) {
    return out << static_cast<unsigned>(state);
}

namespace testing_support {

// Opens the 1024 by 875 window, its renderer and the scripted keyboard, once per process (the
// game's own start-up then keeps them). Every test that loads or draws an image calls it first.
void OpenScreen();

// Clears to opaque black, runs draw, ends the frame, and returns the presented picture.
const headless::Picture& DrawFrame(const std::function<void()>& draw);

// A file in a fresh temporary directory holding text; the directory is removed at exit.
std::string WriteTempFile(const std::string& name, const std::string& text);

// word in single quotes for the shell, whatever it holds.
std::string Quoted(const std::string& word);
// The whole file, empty when there is none.
std::string ReadAll(const std::string& path);

// Writes bytes to a file at path, making its folders first.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets the file's modification time to nanoseconds since 1970 (its access time to now).
void SetModified(const std::string& path, std::int64_t nanoseconds);
// Writes bytes over the start of the file itself, its inode kept, as an editor saving in place does.
void WriteInPlace(const std::string& path, const std::string& bytes);
// Returns once the clock the file system stamps changes with has moved past nanoseconds (since
// 1970): a change made then cannot share the time of one made before.
void WaitForTheClockToPass(std::int64_t nanoseconds);

// Sets an environment variable for as long as it lives, or unsets it (nullopt).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The set of keys held.
inline KeySet Keys(const std::vector<Key>& held) {
    KeySet keys;
    for (Key key : held) {
        keys.Set(key);
    }
    return keys;
}

// A pass's input with the keyboard keys named held (platform/key_names.h), as the headless keyboard
// gives them; Pressing has each pressed too, once, in order, with modifiers.
inline platform::PassInput Holding(const std::vector<std::string>& names) {
    platform::PassInput input;
    for (const std::string& name : names) {
        input.keyboard.Set(headless::PressOf(name).code);
    }
    return input;
}
inline platform::PassInput Pressing(const std::vector<std::string>& names, Modifiers modifiers = {}) {
    platform::PassInput input = Holding(names);
    for (const std::string& name : names) {
        input.presses.push_back(headless::PressOf(name, modifiers));
    }
    return input;
}

// Channels of a 0xAARRGGBB pixel.
inline int Red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
inline int Green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
inline int Blue(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

}  // namespace testing_support
