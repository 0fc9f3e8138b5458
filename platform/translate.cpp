// The language in use and its catalogue: GNU gettext's on the desktop; in the browser, which has
// none, the same .mo files read by MoCatalogue.
#include "platform/translate.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/language.h"
#include "platform/mo_catalogue.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <clocale>
#include <optional>

#include <libintl.h>
#endif

namespace platform {

namespace {

constexpr const char* kDomain = "driftle";
constexpr const char* kLanguages[] = {"en", "fr", "de"};

// Process-wide, as the language is: "en" speaks the English itself and looks nothing up.
std::string inUse = "en";
#ifdef __EMSCRIPTEN__
MoCatalogue catalogue;
#endif

// The language of a locale's name ("fr_CA.UTF-8", "de", "C"), or "" when it is none of the game's.
std::string LanguageOfLocale(std::string name) {
    name = name.substr(0, name.find_first_of("_.@-"));
    for (char& c : name) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return LanguageKnown(name) ? name : "";
}

}  // namespace

bool LanguageKnown(const std::string& code) {
    for (const char* known : kLanguages) {
        if (code == known) {
            return true;
        }
    }
    return false;
}

#ifdef __EMSCRIPTEN__

EM_JS(char*, PageLanguage, (), {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    return stringToNewUTF8(language);
});

std::string LanguageAsked() {
    char* asked = PageLanguage();
    const std::string language = LanguageOfLocale(asked != nullptr ? asked : "");
    std::free(asked);
    return language.empty() ? "en" : language;
}

bool UseLanguage(const std::string& code, const std::string& folder) {
    inUse = "en";
    catalogue = MoCatalogue();
    if (code == "en") {
        return true;
    }
    std::ifstream file(folder + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!LanguageKnown(code) || !catalogue.Read(bytes)) {
        return false;
    }
    inUse = code;
    return true;
}

const char* Tr(const char* english) {
    const char* found = inUse == "en" ? nullptr : catalogue.Find(english);
    return found != nullptr ? found : english;
}

const char* TrCount(const char* one, const char* many, long long count) {
    const char* found = inUse == "en" ? nullptr : catalogue.FindCount(one, count);
    return found != nullptr ? found : count == 1 ? one : many;
}

#else

std::string LanguageAsked() {
    // As gettext reads them: LANGUAGE, a list of languages in order, before the locale's own name.
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
        std::string rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string language = LanguageOfLocale(rest.substr(0, colon));
            if (!language.empty()) {
                return language;
            }
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            const std::string language = LanguageOfLocale(value);
            return language.empty() ? "en" : language;
        }
    }
    return "en";
}

namespace {

// LANGUAGE and the messages' locale as the program found them, before the game chose its own;
// given back with English, so that the system's own messages (strerror) speak as they did.
struct Environment {
    bool saved = false;
    std::optional<std::string> language;
    std::string messages;
};
Environment found;

void KeepEnvironment() {
    if (found.saved) {
        return;
    }
    found.saved = true;
    if (const char* language = std::getenv("LANGUAGE"); language != nullptr) {
        found.language = language;
    }
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    found.messages = messages != nullptr ? messages : "C";
}

void GiveEnvironmentBack() {
    if (!found.saved) {
        return;
    }
    if (found.language) {
        setenv("LANGUAGE", found.language->c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
    std::setlocale(LC_MESSAGES, found.messages.c_str());
    textdomain(kDomain);
}

}  // namespace

bool UseLanguage(const std::string& code, const std::string& folder) {
    inUse = "en";
    GiveEnvironmentBack();
    if (code == "en") {
        return true;
    }
    const std::string file = folder + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo";
    if (!LanguageKnown(code) || !std::ifstream(file, std::ios::binary).good()) {
        return false;
    }
    // gettext picks the catalogue by LANGUAGE, which it heeds in any locale but "C"; only the
    // messages' part of the locale changes: numbers are written the same in every language, as
    // the trace and the player's files need.
    KeepEnvironment();
    setenv("LANGUAGE", code.c_str(), 1);
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) {
        std::setlocale(LC_MESSAGES, "");
    }
    bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    // Naming the domain again tells gettext to forget the translations it looked up before.
    textdomain(kDomain);
    inUse = code;
    return true;
}

const char* Tr(const char* english) {
    return inUse == "en" ? english : dgettext(kDomain, english);
}

const char* TrCount(const char* one, const char* many, long long count) {
    if (inUse == "en") {
        return count == 1 ? one : many;
    }
    return dngettext(kDomain, one, many, static_cast<unsigned long>(count < 0 ? -count : count));
}

#endif

std::string LanguageInUse() {
    return inUse;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const auto place = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (place < values.size()) {
                text += *(values.begin() + place);
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace platform
