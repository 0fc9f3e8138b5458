// Where the window opens, from the place it was left at and the displays attached now.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/window_place.h"

namespace {

using platform::WindowPlace;

TEST(WindowPlace, KeptWhereItWasLeftWhileADisplayStillShowsIt) {
    const WindowPlace primary{0, 0, 1920, 1080};
    const WindowPlace right{1920, 0, 2560, 1440};  // a second display beside it
    const std::vector<WindowPlace> both{primary, right};
    const std::vector<WindowPlace> one{primary};
    struct Case {
        const char* name;
        std::optional<WindowPlace> kept;
        std::vector<WindowPlace> displays;
        bool opensThere;
        WindowPlace place;  // where it opens when it does
    };
    const std::vector<Case> cases = {
        {"none kept: the first place", std::nullopt, one, false, {}},
        {"on screen", WindowPlace{200, 100, 1264, 900}, one, true, {200, 100, 1264, 900}},
        {"on the second display", WindowPlace{2200, 300, 1600, 1000}, both, true, {2200, 300, 1600, 1000}},
        {"across both displays", WindowPlace{1500, 200, 1024, 875}, both, true, {1500, 200, 1024, 875}},
        {"partly off to the right, its left part still shown",
         WindowPlace{1700, 500, 1024, 875},
         one,
         true,
         {1700, 500, 1024, 875}},
        {"partly above the screen, the top of it lost",
         WindowPlace{300, -400, 1024, 875},
         one,
         true,
         {300, -400, 1024, 875}},
        {"too little left on screen to take hold of", WindowPlace{1880, 500, 1024, 875}, one, false, {}},
        {"entirely off every display", WindowPlace{-3000, 0, 1024, 875}, both, false, {}},
        {"its display removed", WindowPlace{2200, 300, 1600, 1000}, one, false, {}},
        {"no display at all", WindowPlace{0, 0, 1024, 875}, {}, false, {}},
        {"larger than its display: shrunk onto it",
         WindowPlace{2000, 100, 3000, 1600},
         both,
         true,
         {1920, 0, 2560, 1440}},
        {"taller than a smaller display now: shrunk onto it",
         WindowPlace{100, 50, 1264, 1300},
         one,
         true,
         {100, 0, 1264, 1080}},
        {"absurdly small", WindowPlace{10, 10, 1, 1}, one, false, {}},
        {"no size", WindowPlace{10, 10, 0, 875}, one, false, {}},
        {"negative size", WindowPlace{500, 500, -1024, -875}, one, false, {}},
        {"absurdly large", WindowPlace{0, 0, 100000, 875}, one, false, {}},
        {"at the end of the numbers", WindowPlace{2147483000, 2147483000, 1024, 875}, one, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::WindowOpening opening = platform::OpeningOf(c.kept, c.displays);
        EXPECT_EQ(opening.kept, c.opensThere);
        if (c.opensThere) {
            EXPECT_EQ(opening.place, c.place);
        }
    }
}

}  // namespace
