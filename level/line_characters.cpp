// UTF-8 as the level checker reads it (RFC 3629: no overlong forms, no surrogates, nothing past
// U+10FFFF), and a character as a message shows it.
#include "level/line_characters.h"

#include <cstdio>

namespace {

// The range the second byte of a sequence takes after its first byte; every later byte is 80-BF.
struct Lead {
    unsigned char first, last;  // the lead bytes
    std::size_t size;
    unsigned char secondLow, secondHigh;
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

unsigned char Byte(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The code point of a whole sequence of two bytes or more.
char32_t CodePoint(std::string_view character) {
    const std::size_t size = character.size();
    char32_t point = Byte(character, 0) & (0x7Fu >> size);
    for (std::size_t i = 1; i < size; ++i) {
        point = (point << 6) | (Byte(character, i) & 0x3Fu);
    }
    return point;
}

// Characters that show as nothing or change how the text around them shows: C1 controls, the soft
// hyphen, zero-width spaces and joiners, direction marks and overrides, the byte order mark.
bool Invisible(char32_t point) {
    return (point >= 0x80 && point <= 0x9F) || point == 0xAD || (point >= 0x200B && point <= 0x200F) ||
           (point >= 0x2028 && point <= 0x202E) || (point >= 0x2060 && point <= 0x206F) || point == 0x061C ||
           point == 0xFEFF || (point >= 0xFFF9 && point <= 0xFFFB);
}

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::size_t CharacterSize(std::string_view text, std::size_t begin) {
    const unsigned char first = Byte(text, begin);
    if (first < kLeads[0].first) {
        return 1;  // ASCII, or a byte no sequence begins with: all of a map but the odd letter
    }
    for (const Lead& lead : kLeads) {
        if (first < lead.first || first > lead.last) {
            continue;
        }
        if (text.size() - begin < lead.size) {
            return 1;
        }
        const unsigned char second = Byte(text, begin + 1);
        if (second < lead.secondLow || second > lead.secondHigh) {
            return 1;
        }
        for (std::size_t i = 2; i < lead.size; ++i) {
            if ((Byte(text, begin + i) & 0xC0u) != 0x80u) {
                return 1;
            }
        }
        return lead.size;
    }
    return 1;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharacterSize(text, i)) {
        ++count;
    }
    return count;
}

std::string ShownCharacter(std::string_view character) {
    std::string shown = "\"";
    if (character.size() == 1) {
        const unsigned char c = Byte(character, 0);
        const bool plain = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
        shown += plain ? std::string(1, static_cast<char>(c)) : Hex("\\x%02X", c);
        return shown + "\"";
    }
    const char32_t point = CodePoint(character);
    const std::string code = Hex("U+%04X", static_cast<unsigned>(point));
    if (Invisible(point)) {
        return code;
    }
    return shown + std::string(character) + "\" (" + code + ")";
}
