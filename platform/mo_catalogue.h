// A compiled gettext catalogue (a .mo file) read whole, for where the system has no gettext of its
// own (the browser): the same lookups as dgettext and dngettext.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class MoCatalogue {
public:
    // Reads the bytes of a .mo file (either byte order). False, and an empty catalogue, when they
    // are not one.
    bool Read(std::string_view bytes);
    // The translation of english, or nullptr when the catalogue has none.
    const char* Find(std::string_view english) const;
    // The form of one's translation for count, by the catalogue's plural rule; nullptr when none.
    const char* FindCount(std::string_view one, long long count) const;
    bool Empty() const { return texts_.empty(); }

private:
    // English (the singular of a plural) to the translation, its forms apart by '\0'.
    std::unordered_map<std::string, std::string> texts_;
    // The plural rule of the catalogue's header, of those the game's languages use.
    enum class Plural { OneOther, ZeroOneOther, Single } plural_ = Plural::OneOther;
};

}  // namespace platform
