// Where the file of a face is: found among the installed fonts on the desktop, bundled with the
// game in the browser.
#pragma once

#include <string>

namespace platform {

// The file of the face that best matches the name, bold or regular; empty when there is none.
std::string MatchFontFile(const std::string& face, bool bold);

}  // namespace platform
