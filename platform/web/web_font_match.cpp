// The browser has no installed fonts: the page's data holds Liberation Sans, which stands in for
// every face the game names, as fontconfig has it stand in for Arial on the desktop.
#include "platform/common/font_match.h"

namespace platform {

std::string MatchFontFile(const std::string&, bool bold) {
    return bold ? "/fonts/LiberationSans-Bold.ttf" : "/fonts/LiberationSans-Regular.ttf";
}

}  // namespace platform
