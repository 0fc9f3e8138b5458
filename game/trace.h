// The trace of a run: one CSV row per pass of what the game holds after it, written alike by the
// game and the replay program so the two can be compared byte for byte.
#pragma once

#include <cstdint>
#include <string>

class Game;

inline constexpr const char* TRACE_HEADER =
    "frame,state,level,loaded,x,y,vy,on_ground,jump_counter,seconds,finished,fans,aiming,score\n";

// The row of pass frame, with its line feed: the state, level, player, countdown, fans and score.
std::string TraceRow(const Game& game, std::int64_t frame);
