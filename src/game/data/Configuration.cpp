/*
 * Reads the built-in settings from lines of "key=value" text into a value that is either complete
 * or refused as a whole. Parsing stops at the first bad line, and the required settings are
 * checked together once all lines are read. The shared instance falls back to an empty, invalid
 * configuration when the text is refused, so callers can tell the two apart by its validity flag.
 */
#include "game/data/Configuration.h"

#include <algorithm>
#include <set>

#include "game/data/CommandChecksum.h"
#include "game/data/GameServiceAchievements.h"
#include "game/embedded/EmbeddedFiles.h"

namespace pelk {

namespace {

constexpr std::string_view REVIEW_PREFIX = "review.";
// The closing dot keeps this prefix apart from the next one: "achievementTitle.x" does not start
// with "achievement.", so the order of the two tests does not matter.
constexpr std::string_view ACHIEVEMENT_PREFIX = "achievement.";
constexpr std::string_view ACHIEVEMENT_TITLE_PREFIX = "achievementTitle.";

// The result is a view into the same text, so it lasts only as long as that text. Dropping '\r'
// lets files with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A text shorter than the prefix gives a shorter piece and compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isSessionKey(std::string_view key) {
    return key.size() == Configuration::SESSION_KEY_LENGTH &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

const Configuration& Configuration::instance() {
    // A function-local static is built once, at the first call, even when several threads arrive
    // together.
    static const Configuration configuration = fromText(embedded::text(FILE_NAME)).value_or(Configuration());
    return configuration;
}

std::optional<Configuration> Configuration::fromText(std::string_view text) {
    Configuration read;
    std::set<std::string, std::less<>> seen;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a line break; the whole rest is then consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A '#' starts a comment only at the front of a line; later in a line it belongs to the
        // key or value.
        if (line.empty() || line.front() == '#') continue;

        // Splits at the first '=', so a value may contain more of them: "review.gplay = a?b=c"
        // gives the value "a?b=c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value(trimmed(line.substr(equals + 1)));
        // A value given twice would leave it to the order of the lines which one counts.
        if (value.empty() || !seen.insert(std::string(key)).second) return std::nullopt;

        if (key == "command.checksumText") {
            read._commandChecksumText = value;
        } else if (key == "analytics.sessionKey") {
            read._analyticsSessionKey = value;
        } else if (key == "credits.maker") {
            read._creditsMakerName = value;
        } else if (key == "credits.designAndCode") {
            read._creditsDesignAndCodeName = value;
        } else if (key == "credits.art") {
            // A bare "review." names no store kind, so it falls through to the refusal below.
            read._creditsArtName = value;
        } else if (startsWith(key, REVIEW_PREFIX) && key.size() > REVIEW_PREFIX.size()) {
            read._reviewAddresses.emplace(key.substr(REVIEW_PREFIX.size()), value);
        } else if (startsWith(key, ACHIEVEMENT_PREFIX) &&
                   GameServiceAchievements::isGameSideName(key.substr(ACHIEVEMENT_PREFIX.size()))) {
            read._achievementIds.emplace(key.substr(ACHIEVEMENT_PREFIX.size()), value);
        } else if (startsWith(key, ACHIEVEMENT_TITLE_PREFIX) &&
                   GameServiceAchievements::isGameSideName(key.substr(ACHIEVEMENT_TITLE_PREFIX.size()))) {
            read._achievementTitles.emplace(key.substr(ACHIEVEMENT_TITLE_PREFIX.size()), value);
        } else {
            // A misspelt key would otherwise leave its setting silently empty.
            return std::nullopt;
        }
    }

    // Names are already unique through their keys; this set finds identifiers shared by two names.
    std::set<std::string> ids;
    for (const auto& [name, id] : read._achievementIds) ids.insert(id);
    // Titles are not required here, so an achievement may have an identifier and no title. Further
    // store kinds are accepted beside the two required ones.
    const bool isComplete =
        read._commandChecksumText.size() == CommandChecksum::FIXED_TEXT_LENGTH &&
        isSessionKey(read._analyticsSessionKey) && read._reviewAddresses.count("gplay") &&
        read._reviewAddresses.count("amazon") && !read._creditsMakerName.empty() &&
        !read._creditsDesignAndCodeName.empty() && !read._creditsArtName.empty() &&
        read._achievementIds.size() == GameServiceAchievements::NAMES.size() &&
        // The unlock notice names the identifier alone: two names on one would be indistinguishable.
        ids.size() == read._achievementIds.size();
    if (!isComplete) return std::nullopt;
    // Set only after every check has passed, so a valid configuration is a complete one.
    read._isValid = true;
    return read;
}

// The map's transparent comparison finds the view without building a string; the caller gets its
// own copy of the value.
std::optional<std::string> Configuration::reviewAddress(std::string_view storeKind) const {
    auto found = _reviewAddresses.find(storeKind);
    if (found == _reviewAddresses.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Configuration::achievementId(std::string_view name) const {
    auto found = _achievementIds.find(name);
    if (found == _achievementIds.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Configuration::achievementTitle(std::string_view name) const {
    auto found = _achievementTitles.find(name);
    if (found == _achievementTitles.end()) return std::nullopt;
    return found->second;
}

}  // namespace pelk
