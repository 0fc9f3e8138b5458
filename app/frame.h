// One frame's update and render, each one switch on the game state.
#pragma once

#include "platform/d3d9.h"

void UpdateFrame();
void RenderFrame(IDirect3DDevice9* device);
