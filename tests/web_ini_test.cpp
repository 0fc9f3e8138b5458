// The browser build's INI reading against the library the desktop links: the same values handed
// over in the same order, and the same line said to be wrong, for every kind of line the game's
// files may hold (and some they never should).
#include <ini.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/inih/ini_stream.h"

namespace {

struct Reading {
    std::string text;
    std::size_t at = 0;
    std::vector<std::string> calls;  // "section|name|value" of each call
    int refuseCall = -1;             // the handler says no to this call
};

// As the game's readers hand lines over: up to size - 1 bytes, through the line feed.
char* NextLine(char* line, int size, void* stream) {
    Reading& reading = *static_cast<Reading*>(stream);
    if (reading.at >= reading.text.size()) {
        return nullptr;
    }
    std::size_t length = 0;
    while (reading.at < reading.text.size() && length + 1 < static_cast<std::size_t>(size)) {
        const char c = reading.text[reading.at++];
        line[length++] = c;
        if (c == '\n') {
            break;
        }
    }
    line[length] = '\0';
    return line;
}

int Take(void* user, const char* section, const char* name, const char* value) {
    Reading& reading = *static_cast<Reading*>(user);
    reading.calls.push_back(std::string(section) + "|" + name + "|" + value);
    return static_cast<int>(reading.calls.size()) - 1 == reading.refuseCall ? 0 : 1;
}

struct Result {
    int error = 0;
    std::vector<std::string> calls;
};

template <typename Parse>
Result Read(const std::string& text, int refuseCall, Parse parse) {
    Reading reading{text, 0, {}, refuseCall};
    Result result;
    result.error = parse(NextLine, &reading, Take, &reading);
    result.calls = reading.calls;
    return result;
}

TEST(WebIniReading, ReadsEveryLineAsTheLibraryDoes) {
    const std::string longLine = "name = " + std::string(260, 'v') + "\n";
    const std::string longSection = "[" + std::string(70, 's') + "]\nkey = 1\n";
    const struct {
        const char* what;
        std::string text;
        int refuseCall;
    } cases[] = {
        {"a profile",
         "; written by the game\n[driftle]\nversion = 1\n[pack 0123456789abcdef]\nlevel1 = cleared "
         "passes=3\n",
         -1},
        {"blanks around names and values", "[s]\n  \n\tkey\t=\t value with  spaces \t\nother:colon\n", -1},
        {"comments and inline comments", "# hash\n; semi\n[s] ; after\nk = v ; gone\nk2 = v;kept\n", -1},
        {"a byte-order mark", "\xEF\xBB\xBF[s]\nk = v\n", -1},
        {"a value continued", "[s]\nk = first\n  second\n\tthird\n", -1},
        {"CRLF line ends", "[s]\r\nk = v\r\n\r\n", -1},
        {"no line feed at the end", "[s]\nk = v", -1},
        {"a section never closed", "[s\nk = v\n[t]\nk = w\n", -1},
        {"a line with no value", "[s]\njust words\nk = v\n", -1},
        {"an empty name and value", "[s]\n = \n=\n", -1},
        {"a line longer than the library reads", "[s]\n" + longLine, -1},
        {"a section name cut short", longSection, -1},
        {"a value refused by the handler", "[s]\na = 1\nb = 2\nc = 3\n", 1},
        {"nothing", "", -1},
        {"control bytes",
         std::string("[s]\nk = a\x01"
                     "b\nn\x7f = 1\n"),
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result library = Read(c.text, c.refuseCall, ini_parse_stream);
        const Result ours = Read(c.text, c.refuseCall, web_ini::ParseStream);
        EXPECT_EQ(ours.error, library.error);
        EXPECT_EQ(ours.calls, library.calls);
    }
}

}  // namespace
