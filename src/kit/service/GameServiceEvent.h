#pragma once

#include <string>

#include "kit/events/Event.h"

namespace kit {

// A notice of the device's game service, delivered on the game's thread some turns after the request.
class GameServiceEvent : public Event {
public:
    static constexpr const char* SIGN_IN_SUCCEEDED = "signInSucceeded";
    static constexpr const char* SIGN_IN_FAILED = "signInFailed";
    static constexpr const char* SIGNED_OUT = "signedOut";
    static constexpr const char* ACHIEVEMENT_UNLOCKED = "achievementUnlocked";
    static constexpr const char* ACHIEVEMENT_UNLOCK_FAILED = "achievementUnlockFailed";
    static constexpr const char* ACHIEVEMENTS_VIEW_DISMISSED = "achievementsViewDismissed";

    explicit GameServiceEvent(std::string type) : Event(std::move(type)) {}

    std::string playerId;
    std::string playerName;
    // The service identifier of an achievement notice.
    std::string achievementId;
    // Why a request failed.
    std::string reason;
};

}  // namespace kit
