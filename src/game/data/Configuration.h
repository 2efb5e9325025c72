#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// The settings built into the game (the embedded "config.txt"): the command checksum text, the analytics session
// key, the review addresses, the credits texts, and the game-service identifiers with the titles the achievements
// are listed by. Read once, on first use; a plain value afterwards, never changed.
//
// Nothing here writes to the log, and the checksum text is open to CommandChecksum alone, so that it cannot reach
// a log line or a transcript. A text that fails any check gives an invalid configuration, whose values are all
// empty; the shipped file is checked by the tests.
class Configuration {
public:
    static constexpr const char* FILE_NAME = "config.txt";
    static constexpr std::size_t SESSION_KEY_LENGTH = 20;

    // The configuration of the game, read from the embedded file at the first call.
    static const Configuration& instance();
    // None unless every key is known, given once and valid, and every required one is there.
    static std::optional<Configuration> fromText(std::string_view text);

    bool isValid() const { return _isValid; }
    // 20 upper-case letters and digits.
    const std::string& analyticsSessionKey() const { return _analyticsSessionKey; }
    // The review page for a store kind ("gplay", "amazon"); none for a kind that has no page.
    std::optional<std::string> reviewAddress(std::string_view storeKind) const;
    // The credits page: the maker, and the names of the "Game Design and Code" and "Art" sections.
    const std::string& creditsMakerName() const { return _creditsMakerName; }
    const std::string& creditsDesignAndCodeName() const { return _creditsDesignAndCodeName; }
    const std::string& creditsArtName() const { return _creditsArtName; }
    // The service identifier of a game-side achievement name; none for a name the service does not know.
    std::optional<std::string> achievementId(std::string_view name) const;
    // The title a game-side achievement name is listed by; none for a name given no title.
    std::optional<std::string> achievementTitle(std::string_view name) const;

private:
    friend class CommandChecksum;

    Configuration() = default;
    const std::string& commandChecksumText() const { return _commandChecksumText; }

    bool _isValid = false;
    std::string _commandChecksumText;
    std::string _analyticsSessionKey;
    std::map<std::string, std::string, std::less<>> _reviewAddresses;
    std::string _creditsMakerName;
    std::string _creditsDesignAndCodeName;
    std::string _creditsArtName;
    std::map<std::string, std::string, std::less<>> _achievementIds;
    std::map<std::string, std::string, std::less<>> _achievementTitles;
};

}  // namespace pelk
