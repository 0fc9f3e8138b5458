// One frame's update and render, each one switch on the game state.
#pragma once

void UpdateFrame();
void RenderFrame();
