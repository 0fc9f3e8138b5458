// What a clear earns against its level's targets, and the words the game shows of it.
#include "level/medal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "platform/core.h"
#include "platform/translate.h"

namespace {

// template with each "{}" in turn given the next of values: the words stay whole for a translator.
std::string Fill(const char* text, std::initializer_list<std::string_view> values) {
    std::string filled;
    const std::string_view rest(text);
    std::size_t at = 0;
    for (const std::string_view value : values) {
        const std::size_t mark = rest.find("{}", at);
        if (mark == std::string_view::npos) {
            break;
        }
        filled.append(rest.substr(at, mark - at));
        filled.append(value);
        at = mark + 2;
    }
    filled.append(rest.substr(at));
    return filled;
}

std::string TimeText(std::int64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

std::string FansText(int fans) {
    return fans == 0
               ? platform::Tr("no fans")
               : Fill(fans == 1 ? platform::Tr("{} fan") : platform::Tr("{} fans"), {std::to_string(fans)});
}

// What meeting a target takes: "0:09.50 or faster", "1 fan or fewer", "no fans".
std::string TimeNeeded(std::int64_t hundredths) {
    return Fill(platform::Tr("{} or faster"), {TimeText(hundredths)});
}
std::string FansNeeded(int fans) {
    return fans == 0 ? FansText(0) : Fill(platform::Tr("{} or fewer"), {FansText(fans)});
}

// A whole number of digits alone, at most digits long.
bool ReadDigits(std::string_view text, std::size_t most, std::int64_t& value) {
    if (text.empty() || text.size() > most ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// M:SS.cc, as the game shows a time: minutes, two digits of seconds under 60, two of hundredths.
bool ReadTime(std::string_view text, std::int64_t& hundredths) {
    const std::size_t colon = text.find(':');
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t cents = 0;
    if (colon == std::string_view::npos || text.size() != colon + 6 || text[colon + 3] != '.' ||
        !ReadDigits(text.substr(0, colon), 3, minutes) ||
        !ReadDigits(text.substr(colon + 1, 2), 2, seconds) ||
        !ReadDigits(text.substr(colon + 4, 2), 2, cents) || seconds >= 60) {
        return false;
    }
    hundredths = (minutes * 60 + seconds) * 100 + cents;
    return true;
}

}  // namespace

std::int64_t ShownHundredths(std::int64_t passes) {
    return passes * 100 / PASSES_PER_SECOND;
}

Medal MedalOf(const MedalTargets& targets, std::int64_t passes, int fans) {
    if (!targets.Any()) {
        return Medal::None;
    }
    const int set = (targets.hundredths ? 1 : 0) + (targets.fans ? 1 : 0);
    const int met = (targets.hundredths && ShownHundredths(passes) <= *targets.hundredths ? 1 : 0) +
                    (targets.fans && fans <= *targets.fans ? 1 : 0);
    return met == set ? Medal::Gold : met > 0 ? Medal::Silver : Medal::Bronze;
}

bool ReadMedalTargets(std::string_view text, MedalTargets& targets, std::string& error) {
    std::vector<std::string_view> words;
    for (std::size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;
         at = text.find_first_not_of(" \t", at)) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    if (words.size() != 2) {
        error = "the targets \"" + std::string(text) +
                "\" are not a time and a count of fans (such as \"0:09.50 1\", either - for none)";
        return false;
    }
    MedalTargets read;
    std::int64_t hundredths = 0;
    if (words[0] != "-" && (!ReadTime(words[0], hundredths) || hundredths == 0)) {
        error =
            "the target time \"" + std::string(words[0]) + "\" is not a time M:SS.cc above 0:00.00 (or -)";
        return false;
    }
    if (words[0] != "-") {
        read.hundredths = hundredths;
    }
    std::int64_t fans = 0;
    if (words[1] != "-" && !ReadDigits(words[1], 3, fans)) {
        error = "the target fans \"" + std::string(words[1]) + "\" are not a count from 0 to " +
                std::to_string(MOST_TARGET_FANS) + " (or -)";
        return false;
    }
    if (words[1] != "-") {
        read.fans = static_cast<int>(fans);
    }
    targets = read;
    return true;
}

const char* MedalName(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return platform::Tr("Gold");
        case Medal::Silver:
            return platform::Tr("Silver");
        case Medal::Bronze:
            return platform::Tr("Bronze");
        case Medal::None:
            break;
    }
    return "";
}

std::string MedalVerdict(const MedalTargets& targets, std::int64_t passes, int fans) {
    const Medal medal = MedalOf(targets, passes, fans);
    const bool both = targets.hundredths && targets.fans;
    const bool timeMet = targets.hundredths && ShownHundredths(passes) <= *targets.hundredths;
    switch (medal) {
        case Medal::Gold:
            return both                 ? platform::Tr("Gold: both targets met")
                   : targets.hundredths ? platform::Tr("Gold: target time met")
                                        : platform::Tr("Gold: target fans met");
        case Medal::Silver:
            return timeMet ? Fill(platform::Tr("Silver: time met  \u00b7  gold needs {}"),
                                  {FansNeeded(*targets.fans)})
                           : Fill(platform::Tr("Silver: fans met  \u00b7  gold needs {}"),
                                  {TimeNeeded(*targets.hundredths)});
        case Medal::Bronze:
            if (both) {
                return Fill(platform::Tr("Bronze  \u00b7  silver needs {} or {}, gold both"),
                            {TimeText(*targets.hundredths), FansText(*targets.fans)});
            }
            return Fill(platform::Tr("Bronze  \u00b7  gold needs {}"),
                        {targets.hundredths ? TimeNeeded(*targets.hundredths) : FansNeeded(*targets.fans)});
        case Medal::None:
            break;
    }
    return {};
}

std::string GoldAsks(const MedalTargets& targets) {
    if (targets.hundredths && targets.fans) {
        return Fill(platform::Tr("gold: {}, {}"), {TimeText(*targets.hundredths), FansText(*targets.fans)});
    }
    if (targets.Any()) {
        return Fill(platform::Tr("gold: {}"),
                    {targets.hundredths ? TimeText(*targets.hundredths) : FansText(*targets.fans)});
    }
    return {};
}
