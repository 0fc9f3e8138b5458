// The text of profile.ini: what Save writes, and the strict reading of it back (its layout is told at
// the top of profile.cpp).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "progress/profile.h"

// Whether key is what PackKey gives: 16 lowercase hexadecimal digits, so it can name a folder too.
bool IsPackKey(std::string_view key);

// name as the profile keeps it: cut short (never inside a character) where the file could not hold
// more of it on one line.
std::string KeptPackName(std::string_view name);

// The file's text for packs, each cleared level's line followed by the seal of its best run when it
// has one; false, with why in error, for what the file cannot hold (a key that is no pack key, a
// cleared level past MAX_PROFILE_LEVELS).
// With firstHintsDone, the [driftle] section says the player has done what level 1's first-time
// hints show (first-hints = done), a key older games pass over.
bool ProfileText(const std::map<std::string, PackRecord>& packs, const RunSeals& seals, std::string& text,
                 std::string& error, bool firstHintsDone = false);

// Reads the file's text into packs and the seals of the cleared levels' best runs into seals (a seal
// of a level not cleared is passed over). False, with why in error ("line 7: ..."), when it is
// damaged: anything this game did not write, past the few keys it passes over.
// firstHintsDone, when given, is told whether the file says first-hints = done.
bool ReadProfileText(std::string_view text, std::map<std::string, PackRecord>& packs, RunSeals& seals,
                     std::string& error, bool* firstHintsDone = nullptr);
bool ReadProfileText(std::string_view text, std::map<std::string, PackRecord>& packs, std::string& error);
