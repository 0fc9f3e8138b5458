// Which language the game speaks: chosen once at start-up (the command line, the settings or the
// environment) and then read by every Tr. English is the source and needs no catalogue.
#pragma once

#include <string>

namespace platform {

// Whether the game can speak code: "en", or a language it has a catalogue for ("fr", "de").
bool LanguageKnown(const std::string& code);
// The language the player's machine asks for, or "en" when it names none of the game's: on the
// desktop the first of LANGUAGE (a list), LC_ALL, LC_MESSAGES and LANG that is set; in the browser
// the page's language.
std::string LanguageAsked();
// Speaks code from now on, its catalogue read from folder (folder/CODE/LC_MESSAGES/driftle.mo).
// False, and English, when the catalogue cannot be read; "en" is always true.
bool UseLanguage(const std::string& code, const std::string& folder);
// The language spoken now: "en" until UseLanguage chose another.
std::string LanguageInUse();

}  // namespace platform
