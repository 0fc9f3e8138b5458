// Controls of the headless backend, for the replay program and the tests: a scripted keyboard (a US
// one) and clicks, the simulated clock, failure injection and the presented picture. Not in the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"

namespace headless {

// A key of the keyboard, by its name (platform/key_names.h), going down or up as a player's does:
// going down it is pressed too, in the next pass, with the modifiers the keys held make then. A name
// that is no key's does nothing.
void SetKey(std::string_view name, bool down);
// A key held or let go without being pressed: what a replay script says, pass by pass.
void HoldKey(std::string_view name, bool held);
// A press of the key in the next pass with these modifiers, whatever is held: as keys come in a
// burst, pressed and let go again before the pass looks (SetKey holds it as well).
void PressKey(std::string_view name, Modifiers modifiers = {});
// Lets every key go, and forgets the presses the next pass would take.
void ReleaseAllKeys();
// The press of the key as the headless keyboard makes it, for an input made by hand.
KeyPress PressOf(std::string_view name, Modifiers modifiers = {});
// Forgets every click, close request and loss of the front not yet handed to the game.
void DiscardPendingEvents();

// A gamepad plugged in through SDL's virtual joysticks, read by the game like any other: its
// controls by their game-controller names. Unplugging lets every control go.
enum class PadControl {
    South,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    East,
    West,
    North,
    Back,
    LeftShoulder,
    RightShoulder
};
bool PlugInPad();
void UnplugPad();
void SetPadControl(PadControl control, bool held);
// The left stick, each axis from -32768 to 32767; SetPadAimStick the right one's.
void SetPadStick(int x, int y);
void SetPadAimStick(int x, int y);

// Whether the window is in front; while it is not, no key can be read.
void SetFocus(bool focused);

// Queues a left-button press at client pixel (x, y), as the window would; PostRightClick the
// right button's.
// Text typed, as a keyboard's layout makes it (the keys' presses are PressKey's): the next pass's.
void TypeText(std::string_view text);
void PostClick(int x, int y);
void PostRightClick(int x, int y);
// Where the mouse is, in client pixels, and whether its buttons are held; inside false puts it off
// the window. A press is not a click: PostClick queues that.
void SetPointer(int x, int y, bool leftDown, bool inside = true, bool rightDown = false);
// A finger put down at game pixel (x, y), moved there while it stays (the same id), or lifted.
void Touch(std::int64_t id, int x, int y, bool down);
// Turns the mouse wheel by notches (away from the player more than 0): the next pass reads them all.
void TurnWheel(int notches);

// Queues a close request, as the window's close box does.
void PostClose();
// Queues the window's losing the front, as another window coming in front does.
void PostFocusLost();
// Whether the window is shown; minimised or hidden, nothing is drawn or presented.
void SetShown(bool shown);

// Called at every look into the event queue, which the game makes once per pass: lets a test
// script input pass by pass while the game's own loop runs. An empty function removes it.
void SetEventPumpHook(std::function<void()> hook);

// The clock reads T0 + floor(pass / PASSES_PER_SECOND) whole seconds, T0 being its reading at program start.
void SetPass(std::int64_t pass);
std::int64_t Pass();
std::int64_t StartSeconds();

// Makes the next renderers of that kind fail, and the keyboard fail to open.
void FailRenderers(bool accelerated, bool software);
// The renderer falls behind, as the real window finds an accelerated one it judges does: the
// software one takes its place, every image with it, and says why.
void FallBehind(const std::string& why);
void FailKeyboard(bool fail);
// Whether platform::RendererMayBeChosen says yes (as the desktop does, by default) or no (as the
// browser does).
void OfferRendererChoice(bool offered);
// Makes every layer refuse to be drawn into, as on a renderer that cannot draw into a picture of
// its own: what would be drawn into one is drawn straight into the frame.
void RefuseLayers(bool refuse);

// The last presented picture, 0xAARRGGBB per pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
const Picture& PresentedPicture();
// Whether each frame shown is copied for PresentedPicture (on by default); a long replay turns it
// off for the passes it takes no screenshot of.
void SetPictureCapture(bool capture);
int PresentCount();
// False, with why in error, when the picture cannot be encoded or any write of the file fails.
bool SavePicturePng(const Picture& picture, const std::string& path, std::string& error);

// Whether the game's sound is recorded: from the next OpenSound on, every pass's sound is mixed into
// one recording in memory, 44,100 samples a second, left and right interleaved; otherwise the game is
// silent. Each call starts the recording afresh (and drops one being written to a file).
void RecordSound(bool record);
const std::vector<std::int16_t>& RecordedSound();

// The recording written as it is made, for a run of any length: from the next OpenSound on, the
// sound goes to a WAV file that takes path's place whole at FinishRecordedSound, as
// platform::WriteFileAtomically saves one; only a second or two of it is ever held. False, with why
// in error, when no file can be made for path (a device there, a folder that is not): nothing is
// recorded then. A write that fails on the way (a full disk) ends the recording there and removes
// what was written; Finish says why.
bool RecordSoundTo(const std::string& path, std::string& error);
// Puts the file in path's place, its sizes written in. False, with why in error, when a write failed
// or the run was longer than a WAV file holds: path is untouched then. Either way the recording ends.
bool FinishRecordedSound(std::string& error);

// Texts of the errors shown so far, "caption: text".
const std::vector<std::string>& ErrorsShown();

// How many images and fonts are alive right now (an image whose renderer went still counts).
int LiveImages();
int LiveFonts();
// Every line of text drawn so far wider than the box it was drawn in (and so cut off), once each.
std::vector<std::string> TextsCutOff();
// The lines of text kept drawn with font's face (every font of that face and height shares them),
// ready to be copied again.
int TextLinesHeld(const platform::Font& font);

}  // namespace headless
