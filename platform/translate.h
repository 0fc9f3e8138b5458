// The words the game shows, in the player's language. Every text drawn or printed goes through
// Tr, with its English as the key; until a catalogue is loaded it is the English itself.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The text to show for english. The pointer lives as long as the program.
const char* Tr(const char* english);
// Marks english for the catalogues where it stands in a table; Tr translates it where it is shown.
constexpr const char* TrLater(const char* english) {
    return english;
}
// The text to show for a count: one (its English for 1) or many, as the language counts.
const char* TrCount(const char* one, const char* many, long long count);
// pattern with {1}, {2} ... replaced by the values in order: a sentence is translated whole, and a
// language puts the numbers and names where its word order wants them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace platform
