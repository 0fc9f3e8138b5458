// Finding a face's file through fontconfig, which stands in a similar face for one not installed.
#include "platform/common/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/common/sdl_owners.h"

namespace platform {

namespace {

using PatternPtr = std::unique_ptr<FcPattern, FreedBy<FcPatternDestroy>>;

}  // namespace

// The file of the installed face that best matches the name (fontconfig stands in a similar one).
std::string MatchFontFile(const std::string& face, bool bold) {
    const std::string name = face + (bold ? ":bold" : ":regular") + ":roman:scalable=true";
    const PatternPtr pattern(FcInit() == FcTrue ? FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()))
                                                : nullptr);
    if (!pattern) {
        return {};
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;  // belongs to the match
    std::string file;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    return file;
}

}  // namespace platform
