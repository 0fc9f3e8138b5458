// Inside the platform only: owners for the SDL objects that are freed on their own, whatever holds
// them (a renderer's textures, and what the renderer draws into, need more: see backend.h).
#pragma once

#include <SDL.h>

#include <memory>

namespace platform {

// A deleter that hands the object to the library's own function for freeing it.
template <auto Free>
struct FreedBy {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

using RendererPtr = std::unique_ptr<SDL_Renderer, FreedBy<SDL_DestroyRenderer>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, FreedBy<SDL_FreeSurface>>;
using RWopsPtr = std::unique_ptr<SDL_RWops, FreedBy<SDL_RWclose>>;  // closing a stream frees it
using JoystickPtr = std::unique_ptr<SDL_Joystick, FreedBy<SDL_JoystickClose>>;
using GameControllerPtr = std::unique_ptr<SDL_GameController, FreedBy<SDL_GameControllerClose>>;

}  // namespace platform
