// The DirectInput keyboard over the backend's key state: physical keys mapped to DIK_ codes, read
// only while the cooperative window is in front.
#include <cstring>

#include "platform/backend.h"
#include "platform/dinput.h"

// Gives the game a keyboard through DirectInput's interfaces, with SDL and the backend underneath.
// DirectInput8Create makes the input object, whose CreateDevice makes the keyboard device; both
// are handed to platform::Track and given up through Release. A device needs SetDataFormat before
// Acquire, and Acquire before GetDeviceState gives any keys. Under a foreground level, losing the
// front ends the acquisition, and the caller must call Acquire again. DikFromScancode is the
// separate table from SDL's physical keys to DIK_ codes.
const GUID GUID_SysKeyboard = {0x6f1d2b61, 0x0001, 0x0001, {'d', 'r', 'i', 'f', 't', 'k', 'b', 'd'}};
const GUID IID_IDirectInput8A = {0x6f1d2b61, 0x0008, 0x0001, {'d', 'r', 'i', 'f', 't', 'd', 'i', '8'}};
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};

namespace {

// The casts are needed because these values do not fit a signed 32-bit number as written; they
// turn negative, which is what marks an HRESULT as a failure.
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);

bool SameGuid(const GUID& a, const GUID& b) {
    // Comparing raw bytes works because a GUID's fields lie together without padding.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

struct DirectInputObject final : IDirectInput8A, platform::Resource {};

// The state behind the device interface. The interface's methods reach it through Self, and a new
// device starts with no window, no level, no format and not acquired.
struct KeyboardDevice final : IDirectInputDevice8A, platform::Resource {
    HWND window = nullptr;
    DWORD cooperation = 0;
    bool formatSet = false;
    bool acquired = false;
};

// The cast is unchecked: it holds because CreateDevice makes no other kind of device than
// KeyboardDevice.
KeyboardDevice& Self(IDirectInputDevice8A* device) {
    return static_cast<KeyboardDevice&>(*device);
}

// Whether the device may read keys now. Without the foreground flag the answer is always yes, and
// that includes a device whose level was never set, as its cooperation is 0.
bool InFront(const KeyboardDevice& keyboard) {
    if ((keyboard.cooperation & DISCL_FOREGROUND) == 0) {
        return true;
    }
    // The liveness test must come first, since the window is dereferenced after it; a window that
    // is gone counts as not in front.
    return platform::IsLiveWindow(keyboard.window) && platform::backend::HasKeyboardFocus(*keyboard.window);
}

}  // namespace

// Scancodes name places on the keyboard, not letters, so the mapping stays the same whatever
// layout the player uses. The two numberings are unrelated: SDL_SCANCODE_UP is 82 while DIK_UP is
// 200. The cases run in the order of the DIK_ codes, which helps in finding one but has no effect
// on the result.
BYTE DikFromScancode(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return DIK_ESCAPE;
        case SDL_SCANCODE_1:
            return DIK_1;
        case SDL_SCANCODE_2:
            return DIK_2;
        case SDL_SCANCODE_3:
            return DIK_3;
        case SDL_SCANCODE_4:
            return DIK_4;
        case SDL_SCANCODE_5:
            return DIK_5;
        case SDL_SCANCODE_6:
            return DIK_6;
        case SDL_SCANCODE_7:
            return DIK_7;
        case SDL_SCANCODE_8:
            return DIK_8;
        case SDL_SCANCODE_9:
            return DIK_9;
        case SDL_SCANCODE_0:
            return DIK_0;
        case SDL_SCANCODE_MINUS:
            return DIK_MINUS;
        case SDL_SCANCODE_EQUALS:
            return DIK_EQUALS;
        case SDL_SCANCODE_BACKSPACE:
            return DIK_BACK;
        case SDL_SCANCODE_TAB:
            return DIK_TAB;
        case SDL_SCANCODE_Q:
            return DIK_Q;
        case SDL_SCANCODE_W:
            return DIK_W;
        case SDL_SCANCODE_E:
            return DIK_E;
        case SDL_SCANCODE_R:
            return DIK_R;
        case SDL_SCANCODE_T:
            return DIK_T;
        case SDL_SCANCODE_Y:
            return DIK_Y;
        case SDL_SCANCODE_U:
            return DIK_U;
        case SDL_SCANCODE_I:
            return DIK_I;
        case SDL_SCANCODE_O:
            return DIK_O;
        case SDL_SCANCODE_P:
            return DIK_P;
        case SDL_SCANCODE_LEFTBRACKET:
            return DIK_LBRACKET;
        case SDL_SCANCODE_RIGHTBRACKET:
            return DIK_RBRACKET;
        // The main Return key and the keypad's Enter have separate codes, so whoever wants either
        // must look at both.
        case SDL_SCANCODE_RETURN:
            return DIK_RETURN;
        case SDL_SCANCODE_LCTRL:
            return DIK_LCONTROL;
        case SDL_SCANCODE_A:
            return DIK_A;
        case SDL_SCANCODE_S:
            return DIK_S;
        case SDL_SCANCODE_D:
            return DIK_D;
        case SDL_SCANCODE_F:
            return DIK_F;
        case SDL_SCANCODE_G:
            return DIK_G;
        case SDL_SCANCODE_H:
            return DIK_H;
        case SDL_SCANCODE_J:
            return DIK_J;
        case SDL_SCANCODE_K:
            return DIK_K;
        case SDL_SCANCODE_L:
            return DIK_L;
        case SDL_SCANCODE_SEMICOLON:
            return DIK_SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE:
            return DIK_APOSTROPHE;
        case SDL_SCANCODE_GRAVE:
            return DIK_GRAVE;
        case SDL_SCANCODE_LSHIFT:
            return DIK_LSHIFT;
        case SDL_SCANCODE_BACKSLASH:
            return DIK_BACKSLASH;
        case SDL_SCANCODE_Z:
            return DIK_Z;
        case SDL_SCANCODE_X:
            return DIK_X;
        case SDL_SCANCODE_C:
            return DIK_C;
        case SDL_SCANCODE_V:
            return DIK_V;
        case SDL_SCANCODE_B:
            return DIK_B;
        case SDL_SCANCODE_N:
            return DIK_N;
        case SDL_SCANCODE_M:
            return DIK_M;
        case SDL_SCANCODE_COMMA:
            return DIK_COMMA;
        case SDL_SCANCODE_PERIOD:
            return DIK_PERIOD;
        case SDL_SCANCODE_SLASH:
            return DIK_SLASH;
        case SDL_SCANCODE_RSHIFT:
            return DIK_RSHIFT;
        case SDL_SCANCODE_KP_MULTIPLY:
            return DIK_MULTIPLY;
        // DirectInput calls the Alt keys Menu keys.
        case SDL_SCANCODE_LALT:
            return DIK_LMENU;
        case SDL_SCANCODE_SPACE:
            return DIK_SPACE;
        case SDL_SCANCODE_CAPSLOCK:
            return DIK_CAPITAL;
        case SDL_SCANCODE_F1:
            return DIK_F1;
        case SDL_SCANCODE_F2:
            return DIK_F2;
        case SDL_SCANCODE_F3:
            return DIK_F3;
        case SDL_SCANCODE_F4:
            return DIK_F4;
        case SDL_SCANCODE_F5:
            return DIK_F5;
        case SDL_SCANCODE_F6:
            return DIK_F6;
        case SDL_SCANCODE_F7:
            return DIK_F7;
        case SDL_SCANCODE_F8:
            return DIK_F8;
        case SDL_SCANCODE_F9:
            return DIK_F9;
        case SDL_SCANCODE_F10:
            return DIK_F10;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return DIK_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK:
            return DIK_SCROLL;
        // The keypad's digits go by place, whatever Num Lock says, and stay apart from Home, the
        // arrows and the rest, which have codes of their own further down.
        case SDL_SCANCODE_KP_7:
            return DIK_NUMPAD7;
        case SDL_SCANCODE_KP_8:
            return DIK_NUMPAD8;
        case SDL_SCANCODE_KP_9:
            return DIK_NUMPAD9;
        case SDL_SCANCODE_KP_MINUS:
            return DIK_SUBTRACT;
        case SDL_SCANCODE_KP_4:
            return DIK_NUMPAD4;
        case SDL_SCANCODE_KP_5:
            return DIK_NUMPAD5;
        case SDL_SCANCODE_KP_6:
            return DIK_NUMPAD6;
        case SDL_SCANCODE_KP_PLUS:
            return DIK_ADD;
        case SDL_SCANCODE_KP_1:
            return DIK_NUMPAD1;
        case SDL_SCANCODE_KP_2:
            return DIK_NUMPAD2;
        case SDL_SCANCODE_KP_3:
            return DIK_NUMPAD3;
        case SDL_SCANCODE_KP_0:
            return DIK_NUMPAD0;
        case SDL_SCANCODE_KP_PERIOD:
            return DIK_DECIMAL;
        case SDL_SCANCODE_F11:
            return DIK_F11;
        case SDL_SCANCODE_F12:
            return DIK_F12;
        case SDL_SCANCODE_KP_ENTER:
            return DIK_NUMPADENTER;
        case SDL_SCANCODE_RCTRL:
            return DIK_RCONTROL;
        case SDL_SCANCODE_KP_DIVIDE:
            return DIK_DIVIDE;
        case SDL_SCANCODE_RALT:
            return DIK_RMENU;
        case SDL_SCANCODE_HOME:
            return DIK_HOME;
        case SDL_SCANCODE_UP:
            return DIK_UP;
        // Page Up and Page Down are Prior and Next in DirectInput's names.
        case SDL_SCANCODE_PAGEUP:
            return DIK_PRIOR;
        case SDL_SCANCODE_LEFT:
            return DIK_LEFT;
        case SDL_SCANCODE_RIGHT:
            return DIK_RIGHT;
        case SDL_SCANCODE_END:
            return DIK_END;
        case SDL_SCANCODE_DOWN:
            return DIK_DOWN;
        case SDL_SCANCODE_PAGEDOWN:
            return DIK_NEXT;
        case SDL_SCANCODE_INSERT:
            return DIK_INSERT;
        case SDL_SCANCODE_DELETE:
            return DIK_DELETE;
        case SDL_SCANCODE_LGUI:
            return DIK_LWIN;
        case SDL_SCANCODE_RGUI:
            return DIK_RWIN;
        default:
            // No key has the code 0, so it can stand for a key without a case here, such as Pause
            // or Print Screen.
            return 0;
    }
}

// Checks the arguments before asking the backend, so a wrong version or interface gets its own
// error even while input fails. Once out is known not to be null it is cleared, and every later
// failure leaves it null.
HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID riid, void** out, void*) {
    if (out == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *out = nullptr;
    // Only an older version is refused; a newer one passes.
    if (version < DIRECTINPUT_VERSION) {
        return DIERR_INVALIDPARAM;
    }
    if (!SameGuid(riid, IID_IDirectInput8A)) {
        return E_NOINTERFACE;
    }
    if (platform::backend::InputFails()) {
        return DIERR_NOTINITIALIZED;
    }
    auto object = std::make_unique<DirectInputObject>();
    // Taken before the move below, which leaves object empty.
    IDirectInput8A* handle = object.get();
    // Tracked under its interface address, the same pointer that Release passes on; the object's
    // other base may lie at another address.
    platform::Track(std::move(object), static_cast<const IDirectInput8A*>(handle));
    *out = handle;
    return DI_OK;
}

ULONG IDirectInput8A::Release() {
    return platform::ReleaseReference(this);
}

// Works as DirectInput8Create does: the result is cleared first, and the identifier is checked
// before the backend. The system keyboard is the only device there is.
HRESULT IDirectInput8A::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void*) {
    if (device == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *device = nullptr;
    if (!SameGuid(guid, GUID_SysKeyboard)) {
        return DIERR_DEVICENOTREG;
    }
    if (platform::backend::InputFails()) {
        return DIERR_NOTINITIALIZED;
    }
    auto object = std::make_unique<KeyboardDevice>();
    IDirectInputDevice8A* handle = object.get();
    platform::Track(std::move(object), static_cast<const IDirectInputDevice8A*>(handle));
    *device = handle;
    return DI_OK;
}

ULONG IDirectInputDevice8A::Release() {
    return platform::ReleaseReference(this);
}

HRESULT IDirectInputDevice8A::SetDataFormat(const DIDATAFORMAT* format) {
    // 256 bytes, one for each possible BYTE code, is the only layout GetDeviceState can fill.
    if (format == nullptr || format->dataSize != 256) {
        return DIERR_INVALIDPARAM;
    }
    Self(this).formatSet = true;
    return DI_OK;
}

HRESULT IDirectInputDevice8A::SetCooperativeLevel(HWND window, DWORD flags) {
    // Exactly one flag of each pair must be set. Foreground with nonexclusive passes; adding
    // background makes both sides of oneScope true, so they are equal and the call is refused.
    const bool oneAccess = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if (!oneAccess || !oneScope || !platform::IsLiveWindow(window)) {
        return DIERR_INVALIDPARAM;
    }
    KeyboardDevice& self = Self(this);
    self.window = window;
    // Of these flags only the foreground one is looked at later, by InFront. An acquisition
    // already held is kept, and the next read is judged by the new window and level.
    self.cooperation = flags;
    return DI_OK;
}

HRESULT IDirectInputDevice8A::Acquire() {
    KeyboardDevice& self = Self(this);
    if (!self.formatSet) {
        return DIERR_INVALIDPARAM;
    }
    // A failed attempt also ends an acquisition held before.
    self.acquired = InFront(self);
    return self.acquired ? DI_OK : DIERR_OTHERAPPHASPRIO;
}

// Succeeds even when nothing was acquired.
HRESULT IDirectInputDevice8A::Unacquire() {
    Self(this).acquired = false;
    return DI_OK;
}

// Fills the caller's 256 bytes with the keys, indexed by DIK_ code. A wrong size or a null buffer
// is refused with nothing written; the two failures after that clear the buffer, so a caller that
// ignores the result sees no key held down.
HRESULT IDirectInputDevice8A::GetDeviceState(DWORD size, void* data) {
    KeyboardDevice& self = Self(this);
    if (data == nullptr || size != 256) {
        return DIERR_INVALIDPARAM;
    }
    BYTE* keys = static_cast<BYTE*>(data);
    if (!self.acquired) {
        std::memset(keys, 0, 256);
        return DIERR_NOTACQUIRED;
    }
    if (!InFront(self)) {
        // Loss of the front is reported once as lost input; later reads say not acquired until
        // Acquire succeeds, even if the window is in front again by then.
        self.acquired = false;
        std::memset(keys, 0, 256);
        return DIERR_INPUTLOST;
    }
    platform::backend::ReadKeys(keys);
    return DI_OK;
}
