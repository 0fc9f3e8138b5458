// Text from a file as a message may show it: bytes that are not printable as \xNN, and a long text
// cut, so a damaged or hostile file cannot write raw bytes (escape sequences) to the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string ShownText(std::string_view text, std::size_t longest = 40);
