// The window's icon is found where each layout keeps it: among the assets in the build tree, in the
// hicolor theme beside share/driftle once installed (which holds no copy of its own), and when
// neither has it, named where the assets would hold it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kIcon = "icons/hicolor/64x64/apps/driftle.png";

struct Layout {
    const char* name;
    std::vector<fs::path> icons;  // under the layout's root
    fs::path assets;              // the asset directory given, under the root
    bool trailingSlash;           // given as "DIR/", as AssetPath("") gives it
    fs::path expected;            // under the root
};

TEST(WindowIcon, IsFoundWhereEachLayoutKeepsIt) {
    const fs::path root = fs::temp_directory_path() / ("driftle-icon-" + std::to_string(::getpid()));
    const std::vector<Layout> layouts = {
        {"build tree", {"build/assets" / kIcon}, "build/assets", false, "build/assets" / kIcon},
        {"installed", {"usr/share" / kIcon}, "usr/share/driftle", false, "usr/share" / kIcon},
        {"given as DIR/", {"usr/share" / kIcon}, "usr/share/driftle", true, "usr/share" / kIcon},
        {"own copy first", {"b/assets" / kIcon, "b" / kIcon}, "b/assets", true, "b/assets" / kIcon},
        {"neither", {}, "bare/share/driftle", false, "bare/share/driftle" / kIcon},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        fs::create_directories(root / layout.assets);
        for (const fs::path& icon : layout.icons) {
            testing_support::WriteFile(root / icon, "png");
        }
        const std::string given = (root / layout.assets).string() + (layout.trailingSlash ? "/" : "");
        EXPECT_EQ(WindowIconIn(given), (root / layout.expected).string());
    }
    // A relative asset directory is the one below the working directory.
    const fs::path here = fs::current_path();
    fs::current_path(root / "usr/share");
    EXPECT_EQ(WindowIconIn("driftle"), (root / "usr/share" / kIcon).string());
    fs::current_path(here);
    fs::remove_all(root);
}

}  // namespace
