// Everything the game asks of the machine: one window, a renderer, the input of each pass, images, fonts,
// drawing a frame, and the whole-second clock. Two backends stand behind it, a real window and a headless
// one; the game cannot tell them apart.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/picture_scale.h"
#include "platform/window_place.h"

namespace platform {

// A picture loaded from a PNG file. An empty image (not loaded, or unreadable) draws nothing. A
// copy is an image of its own, loaded again from the same file; its owner frees it when it goes.
class Image {
public:
    struct Data;

    Image();
    explicit Image(std::unique_ptr<Data> data);
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image other) noexcept;
    ~Image();

    bool Empty() const;
    // Whether its pixels are in memory now: not given back (SparePixels), and not empty.
    bool PixelsHeld() const;
    int Width() const;
    int Height() const;
    // The part of the picture that shows (a file may leave its transparent rest out), in the
    // picture's own pixels: what a click on it hits. Empty for an empty image.
    Rect Shown() const;
    // Never the same for two loadings of a picture: tells whether an image is still the one that
    // was drawn before, where its address alone cannot (a slot loaded anew); 0 for none.
    std::uint64_t Serial() const;
    Data* data() const { return data_.get(); }

private:
    std::unique_ptr<Data> data_;
};

// A picture of the frame's size kept from frame to frame: what stays still in a scene is drawn
// into it once (BeginLayer ... EndLayer), and each frame then starts with one opaque copy of it
// (DrawLayer) instead of drawing it all again. It holds pixels only while the renderer it was
// drawn with lasts. Not copied: a copy would be a second picture to keep up to date.
class Layer {
public:
    struct Data;

    Layer();
    Layer(const Layer&) = delete;
    Layer(Layer&& other) noexcept;
    Layer& operator=(Layer&& other) noexcept;
    ~Layer();

    // Holds a picture that DrawLayer can show in the frame being drawn: drawn with this renderer,
    // over the colour this frame was begun with.
    bool Ready() const;

private:
    friend bool BeginLayer(Layer& layer);
    friend bool BeginLayerInFrame(Layer& layer);
    friend bool ResumeLayer(Layer& layer);
    friend void DrawLayer(const Layer& layer);
    std::unique_ptr<Data> data_;
};

// A typeface at one cell height. An empty font draws nothing. A copy opens the same face again.
class Font {
public:
    struct Data;

    Font();
    explicit Font(std::unique_ptr<Data> data);
    Font(const Font& other);
    Font(Font&& other) noexcept;
    Font& operator=(Font other) noexcept;
    ~Font();

    bool Empty() const;
    // Ascent plus descent in pixels: the distance from one line of text to the next.
    int CellHeight() const;
    Data* data() const { return data_.get(); }

private:
    std::unique_ptr<Data> data_;
};

// The one window. width and height are its client area and the size of every frame; the player may
// resize the window, and a screen too small gets it scaled down: frames are then scaled to fit it,
// between black bars, and clicks come back in frame pixels. False, with the
// reason on standard error, when no window can be shown (no display). iconPath, when given, is a PNG
// the window system shows for the window; one that cannot be used is a warning, never a failure.
bool OpenWindow(const std::string& title, int x, int y, int width, int height,
                const std::string& iconPath = {});
// Desktop fullscreen on or off, as F11 and Alt+Enter toggle it: the picture is scaled to the screen
// between black bars.
void SetFullscreen(bool on);
// Whether the window is fullscreen now (F11 and Alt+Enter change it too).
bool Fullscreen();
// Scales the picture by whole multiples only (2 by 2 pixels, 3 by 3, ...), every pixel sharp, with
// wider bars, where one fits; below twice the game's size the largest factor that fits is taken
// all the same, and a window smaller than the game's size still shrinks it to fit (ScaleFor).
void SetIntegerScaling(bool on);
// The scale the picture is shown at now, in the window as it is, and why that one.
PictureScale ScalingNow();
// The window opens where it was left (OpeningOf, on the displays attached as it opens) rather than
// at OpenWindow's place and size; asked before OpenWindow. None: at OpenWindow's.
void OpenWhereLeft(const std::optional<WindowPlace>& kept);
// Where the window is and how large, as it was last seen neither fullscreen, maximised nor
// minimised: the place to keep for the next start. None while it is where it was first seen as it
// opened at the place kept (nothing to keep), and where no window has such a place (the browser,
// headless).
std::optional<WindowPlace> PlaceToKeep();
// Takes the window off the screen: no more events, and frames are no longer shown. Once the
// renderer is gone it also frees the window. Closing a closed window does nothing.
void CloseWindow();

// Draws into the window: accelerated, or in software, as the player asked; or the one that suits the
// machine (Automatic), which is the software renderer unless the accelerated one keeps up. False
// when that kind cannot be made (Automatic: neither). Asking again while a renderer exists keeps the
// one there is.
// Automatic takes no accelerated renderer that is a software rasteriser behind OpenGL (a machine
// without a GPU): it costs several times what the software renderer does. On the desktop it then
// judges the accelerated one by its first frames at each size of the window, and should it fall
// behind (one frame in five skipped) puts the software one in its place between two frames, every
// image with it. The browser takes its WebGL as it is.
enum class RendererKind { Automatic, Accelerated, Software };
bool CreateRenderer(RendererKind kind);
// Which renderer draws now, and why that one, as --stats says it.
struct RendererInUse {
    RendererKind kind = RendererKind::Automatic;  // Accelerated or Software; Automatic before any
    std::string device;                           // what draws: "opengl: llvmpipe (LLVM 15.0.6)"
    std::string why;  // "asked for", "the accelerated one is a software GL, llvmpipe ...", ...
};
RendererInUse Renderer();
// Frees the renderer and with it every image's pixels; images left over draw nothing.
void DestroyRenderer();

// Makes the keyboard readable. When this fails every pass reads no key down.
bool OpenKeyboard();

// The mouse as the level editor reads it: where it is in game pixels (mapped as clicks are) and
// which of its two buttons are held. inside is false off the window and on the bars around a scaled
// picture; then x and y mean nothing.
struct Pointer {
    bool inside = false;
    int x = 0;
    int y = 0;
    bool leftDown = false;
    bool rightDown = false;
    bool operator==(const Pointer&) const = default;
};

// A button press in client pixels, 0..65535: the left button's, or the right's (rightClick).
struct Click {
    int x = 0;
    int y = 0;
    bool operator==(const Click&) const = default;
};

// A finger on the picture, in game pixels as clicks are: id tells one from another while it stays.
struct Touch {
    std::int64_t id = 0;
    int x = 0;
    int y = 0;
    bool operator==(const Touch&) const = default;
};

// Everything the game is told in one pass, taken once as the pass begins. Of what the window
// system queued, at most one thing is handed out per pass, oldest first: a click, the player asking
// to close the window, or the window losing the front; so two clicks of one moment reach the game
// in two passes.
struct PassInput {
    // The keyboard's keys held as the pass began, by their codes (see key_names.h). While the window
    // is not in front, or without a keyboard, none.
    KeyboardState keyboard;
    // Every key that went down since the last pass, oldest first, under the same rule: one pressed
    // and let go again between two passes is here, and one pressed twice is here twice. F11 and
    // Alt+Enter are not: they turn fullscreen on and off, and do nothing else.
    std::vector<KeyPress> presses;
    // The text typed since the last pass, in UTF-8, as the keyboard's layout and its input method
    // make it (a key's press is in presses as well): what a name being typed takes. Under the same
    // rule as the keys.
    std::string text;
    // The keyboard was not the game's at some moment since the last pass (another window came in
    // front, or there is none): what it held and pressed before then is over. Presses before it are
    // not given.
    bool keyboardLost = false;
    // The gamepad's controls held (any pad the game controller database knows; plugged in or out at
    // any time), under the same rule as the keys.
    PadSet pad;
    // The pad's controls that went down since the last pass: held now, not at the last look.
    PadSet padPressed;
    // The pad's right stick, under the same rule.
    PadStick aim;
    std::optional<Click> click;
    // The fingers on the picture as the pass began, and each put down since the last pass, oldest
    // first (one put down and lifted again between two passes is there too). A touch is no click and
    // moves no mouse: what a finger does is the game's to say.
    std::vector<Touch> touches;
    std::vector<Touch> touchesBegun;
    // A right-button press, queued as a click is; only the level editor reads it.
    std::optional<Click> rightClick;
    bool close = false;
    bool focusLost = false;
    Pointer pointer;
    // How far the mouse wheel turned over the window since the last pass, in notches: away from
    // the player is more than 0, towards the player less. All of it, however many notches.
    int wheel = 0;
    // A signal asked the program to end (see CatchTerminateSignals); every pass from then on says so.
    bool terminate = false;
};

// The pass boundary: collects what happened since the last pass without waiting, and counts the
// pass (the pass clock, and the first pass of a renderer starting its 60 a second). While the window
// is closed nothing is collected and no pass is counted, but a request to end is still reported. While it is
// minimised or hidden nothing is drawn, and EndFrame still holds 60 passes a second.
PassInput BeginPass();

// From now on SIGTERM, SIGINT and SIGHUP no longer end the program at once: each pass reports them
// as a request to end (PassInput::terminate), so that it can keep what it must first. A handler only
// notes the signal. A signal ignored when this is called (nohup ignores SIGHUP) stays ignored. The
// real window asks for this as it opens.
void CatchTerminateSignals();
// The signal that asked the program to end, 0 while none did.
int TerminateSignal();

// Whether the program may end from its own menu: not in a browser's page, which the player leaves by
// closing it (a program ended there leaves a dead page). The headless backend is a desktop's.
bool ProgramMayEnd();
// Whether the player may choose the renderer (RendererKind): not in a browser's page, which draws with
// the WebGL the browser gives it. The headless backend is a desktop's, unless a test says otherwise.
bool RendererMayBeChosen();

// The system's clipboard, as text: what the level editor copies a level's code to and pastes one
// from. Empty when it holds no text (or there is no window). The headless backend keeps its own.
void SetClipboardText(const std::string& text);
std::string ClipboardText();

// A modal message; the same text goes to standard error as "caption: text".
void ShowError(const std::string& caption, const std::string& text);

Image LoadImage(const std::string& path);
// Gives the image's pixels back, as when a layer holds what was drawn with it, until RestorePixels
// or the next drawing of it loads them again from its file. It stays the same image, its size, the
// part of it that shows and its Serial kept.
void SparePixels(const Image& image);
void RestorePixels(const Image& image);
// The face is matched by name (a similar one stands in when it is not installed); cellHeight is
// the height of a line in pixels.
Font OpenFont(const std::string& face, int cellHeight, bool bold);

// Whether this pass draws its frame. The real window says no to a pass that is behind its time
// (at most a few in a row), so that a frame costing more than a pass slows the picture, never the
// game; the headless one always says yes. A pass that draws nothing still ends with EndFrame.
bool FrameWanted();
// Counts the pictures the window has had: it moves on with every frame shown, and whenever the
// picture is lost (exposed, resized, fullscreen on or off, a new renderer, shown again), so a screen
// that finds it where it left it after its last frame may draw nothing while nothing on it changed.
std::uint64_t PictureNumber();

// Starts a frame cleared to colour.
void BeginFrame(Argb colour);
// The whole image, unscaled, with its top-left corner at position, alpha-blended and modulated by
// tint (WHITE leaves it unchanged).
void DrawImage(const Image& image, Vector2 position, Argb tint = WHITE);
// The whole image with its middle on centre, turned by angle (radians, clockwise) about it.
void DrawImageTurned(const Image& image, Vector2 centre, float angle);
// UTF-8 text from the box's top-left corner, lines broken at "\n" only, clipped to the box.
void DrawText(const Font& font, const char* text, const Rect& box, Argb colour);
// How wide text is drawn on one line, in pixels; 0 with an empty font.
int TextWidth(const Font& font, const std::string& text);
// The box filled with colour, alpha-blended (an opaque colour simply covers it).
void FillRect(const Rect& box, Argb colour);
// The four-sided shape with these corners, in cyclic order, filled with colour, alpha-blended.
void FillQuad(const std::array<Vector2, 4>& corners, Argb colour);
// From here until the frame ends (or this is called again), drawing changes only what lies inside
// box; none: the whole frame. The frame's clear is never clipped, nor drawing into a layer.
void ClipFrame(std::optional<Rect> box);
// Shows the frame begun, if one was (else the window keeps its picture), then holds the loop at 60
// passes per second.
void EndFrame();

// How the passes went so far, as --stats reports them: every pass, the frames drawn and skipped,
// and the time between one pass's start and the next (the headless clock has none: all zero).
struct PassStats {
    std::int64_t passes = 0;
    double seconds = 0;  // from the first pass's start to the last's
    long framesDrawn = 0;
    long framesSkipped = 0;
    double p50 = 0;  // pass intervals, milliseconds
    double p99 = 0;
    double max = 0;
};
PassStats Stats();

// Everything drawn from here until EndLayer goes into layer instead of the frame, over the colour
// the frame was begun with, as if the frame began there; what it held before is given up. False,
// and drawing still goes into the frame, when the renderer cannot draw into a picture of its own
// (or nothing is drawn now, the window being minimised). One layer at a time, inside a frame.
bool BeginLayer(Layer& layer);
// As BeginLayer, but adds to what layer holds; false also when it is not Ready.
bool ResumeLayer(Layer& layer);
// As BeginLayer, but what follows is drawn straight into the frame, which EndLayer then copies into
// layer: the layer takes its pixels only then, so what was drawn from may be given back first
// (SparePixels), and the frame, the layer and a picture of their size drawn into them are never
// all held at once. The frame must have nothing drawn into it yet, and no clip; else it is
// BeginLayer. Either way DrawLayer shows the layer after it.
bool BeginLayerInFrame(Layer& layer);
// Drawing goes into the frame again, as it was before BeginLayer.
void EndLayer();
// The layer, over the whole frame, covering whatever the frame held; nothing when it is not Ready.
void DrawLayer(const Layer& layer);

// The speeds the player may choose, in percent of 60 passes a second: 50 to 100 by tens.
inline constexpr int SLOWEST_SPEED = 50;
inline constexpr int FULL_SPEED = 100;
inline constexpr int SPEED_STEP = 10;
inline constexpr bool IsSpeed(int percent) {
    return percent >= SLOWEST_SPEED && percent <= FULL_SPEED && percent % SPEED_STEP == 0;
}
// The window runs percent (IsSpeed) of 60 passes a second from the next pass on, an assist: every
// rule is a distance per pass, so the game plays the same, only slower. While slower, the clock
// below counts game time, 60 passes to its second, from what it read as the speed came down, so a
// slower game gives as much time in passes; back at full speed it follows the wall clock again from
// where it was left. The headless backend runs as fast as it is fed, and its clock counts passes
// at any speed.
void SetSpeed(int percent);

// Whole seconds of the wall clock.
std::int64_t WallSeconds();
// From now on the clock counts passes, as a replay's does: during pass F (from 0, the F + 1st look
// into the event queue) it reads T0 + floor(F / 60), T0 being its first reading. A recorded run
// then replays to the same countdown at any speed.
void UsePassClock();
// From now on, until it is set again, the clock reads T0 + floor(pass / 60): the pass of a run being
// watched, whatever pass the window is at, so its countdown reads as it did when it was played. A
// pass below 0 gives the clock back to what it read before (the headless clock reads its pass).
void SetClockPass(std::int64_t pass);

}  // namespace platform
