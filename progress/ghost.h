// The ghost of a best run as text: where the character stood after each update, one "x y" line per
// update, each number with enough digits to read back bit for bit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core.h"

// The ghost's text; false, with why in error, for a place that is not a finite number (it could not
// be read back).
bool GhostText(const std::vector<Vector2>& ghost, std::string& text, std::string& error);

// Reads a ghost's text strictly: every line "x y" and ended, at least one of them, nothing else. False
// for anything more or less (a file cut short is no ghost).
bool ReadGhostText(std::string_view text, std::vector<Vector2>& ghost);
