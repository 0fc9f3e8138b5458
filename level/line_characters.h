// The characters of a line of a level file as a player sees them, and how a message shows one: the
// checker counts and names characters, while the game reads a byte as a cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes the character that begins at byte begin of text (before its end) takes: a whole
// UTF-8 sequence, or 1 for a byte that is not part of one.
std::size_t CharacterSize(std::string_view text, std::size_t begin);

// How many characters text holds: a UTF-8 letter counts once, and so does each byte that is not
// valid UTF-8.
std::size_t CountCharacters(std::string_view text);

// A character (as CharacterSize finds it) in double quotes for a message, never raw where it could
// hide or harm: a printable ASCII character as itself; a control byte, a quote, a backslash and a
// byte that is not valid UTF-8 as \xNN; any other character as itself and its code point,
// "é" (U+00E9), or only by its code point when it is itself invisible (U+FEFF).
std::string ShownCharacter(std::string_view character);
