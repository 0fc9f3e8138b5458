// Line by line as the library reads, with its defaults: lines of at most 200 bytes (a longer one is
// read in pieces), sections and names cut at 49 bytes, inline comments, multi-line values, a BOM.
#include "web/inih/ini_stream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace web_ini {

namespace {

constexpr int MAX_LINE = 200;
constexpr std::size_t MAX_SECTION = 50;
constexpr std::size_t MAX_NAME = 50;

bool Blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char* TrimEnd(char* text) {
    char* end = text + std::strlen(text);
    while (end > text && Blank(*(end - 1))) {
        *--end = '\0';
    }
    return text;
}

char* SkipBlanks(char* text) {
    while (*text != '\0' && Blank(*text)) {
        ++text;
    }
    return text;
}

// The first of chars (none given: only a comment ends it), or a ";" after a blank, or the end.
char* FindCharsOrComment(char* text, const char* chars) {
    bool afterBlank = false;
    while (*text != '\0' && (chars == nullptr || std::strchr(chars, *text) == nullptr) &&
           !(afterBlank && *text == ';')) {
        afterBlank = Blank(*text);
        ++text;
    }
    return text;
}

// Cut to size - 1 bytes, as the library's copies are.
void CopyCut(char* to, const char* from, std::size_t size) {
    const std::size_t length = std::min(std::strlen(from), size - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

}  // namespace

int ParseStream(Reader reader, void* stream, Handler handler, void* user) {
    char line[MAX_LINE];
    char section[MAX_SECTION] = "";
    char previousName[MAX_NAME] = "";
    int lineNumber = 0;
    int error = 0;
    while (reader(line, MAX_LINE, stream) != nullptr) {
        ++lineNumber;
        char* start = line;
        if (lineNumber == 1 && static_cast<unsigned char>(start[0]) == 0xEF &&
            static_cast<unsigned char>(start[1]) == 0xBB && static_cast<unsigned char>(start[2]) == 0xBF) {
            start += 3;
        }
        start = SkipBlanks(TrimEnd(start));
        if (*start == ';' || *start == '#') {
            continue;  // a comment
        }
        if (previousName[0] != '\0' && *start != '\0' && start > line) {
            // A line that begins with a blank goes on with the value before it.
            if (handler(user, section, previousName, start) == 0 && error == 0) {
                error = lineNumber;
            }
        } else if (*start == '[') {
            char* end = FindCharsOrComment(start + 1, "]");
            if (*end == ']') {
                *end = '\0';
                CopyCut(section, start + 1, sizeof section);
                previousName[0] = '\0';
            } else if (error == 0) {
                error = lineNumber;
            }
        } else if (*start != '\0') {
            char* end = FindCharsOrComment(start, "=:");
            if (*end == '=' || *end == ':') {
                *end = '\0';
                const char* name = TrimEnd(start);
                char* value = end + 1;
                end = FindCharsOrComment(value, nullptr);
                if (*end != '\0') {
                    *end = '\0';
                }
                value = SkipBlanks(value);
                TrimEnd(value);
                CopyCut(previousName, name, sizeof previousName);
                if (handler(user, section, name, value) == 0 && error == 0) {
                    error = lineNumber;
                }
            } else if (error == 0) {
                error = lineNumber;
            }
        }
    }
    return error;
}

}  // namespace web_ini
