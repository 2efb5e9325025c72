/*
 * Answers game service requests from local state: each request posts a task or hands over a
 * callback, and the outcome comes back as a GameServiceEvent dispatched on this object. Unlocked
 * achievements go to a named key-value store, while the sign-in flag lives in memory only. The
 * callbacks capture a bare this, so a guard travels with each of them.
 */
#include "kit/service/LocalGameService.h"

#include <cstdlib>

#include "kit/storage/KeyValueStore.h"
#include "kit/time/RunLoop.h"

namespace kit {

namespace {
// A variable that is set but empty counts as unset.
std::string environment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

const char* const UNLOCKED_KEY = "unlocked";
}  // namespace

LocalGameService::LocalGameService() = default;

// With neither PELK variable set and USER being "guest", the name is "guest" and the id
// "local-guest"; without USER they are "player" and "local-player".
std::string LocalGameService::playerId() { return environment("PELK_PLAYER_ID", "local-" + playerName()); }

std::string LocalGameService::playerName() { return environment("PELK_PLAYER_NAME", environment("USER", "player")); }

void LocalGameService::notify(GameServiceEvent& event) { dispatchEvent(event); }

void LocalGameService::signIn() {
    RunLoop::instance().post(
        [this] {
            // Changed before the notice goes out, so listeners that ask isSignedIn see the new
            // state.
            _isSignedIn = true;
            GameServiceEvent event(GameServiceEvent::SIGN_IN_SUCCEEDED);
            event.playerId = playerId();
            event.playerName = playerName();
            notify(event);
        },
        guard());
}

void LocalGameService::signOut() {
    RunLoop::instance().post(
        [this] {
            _isSignedIn = false;
            GameServiceEvent event(GameServiceEvent::SIGNED_OUT);
            notify(event);
        },
        guard());
}

void LocalGameService::unlockAchievement(const std::string& achievementId) {
    RunLoop::instance().post(
        [this, achievementId] {
            // Read when the task runs, not when the request is made, so a sign-in or sign-out
            // carried out in between counts.
            if (!_isSignedIn) {
                GameServiceEvent event(GameServiceEvent::ACHIEVEMENT_UNLOCK_FAILED);
                event.achievementId = achievementId;
                event.reason = NOT_SIGNED_IN;
                notify(event);
                return;
            }
            auto& store = KeyValueStore::named(STORE_NAME);
            // The identifier is the member's name and the 1 is a mere marker. Unlocking again sets
            // the same member, so the list gains no duplicate, but a notice is still sent.
            store.setObjectMember(UNLOCKED_KEY, achievementId, 1);
            GameServiceEvent event(store.lastWriteSucceeded() ? GameServiceEvent::ACHIEVEMENT_UNLOCKED
                                                              : GameServiceEvent::ACHIEVEMENT_UNLOCK_FAILED);
            event.achievementId = achievementId;
            if (!store.lastWriteSucceeded()) event.reason = "could not store the achievement";
            notify(event);
        },
        guard());
}

std::vector<std::string> LocalGameService::unlockedAchievements() const {
    std::vector<std::string> names;
    // With nothing stored yet the list is empty.
    if (auto unlocked = KeyValueStore::named(STORE_NAME).object(UNLOCKED_KEY)) {
        for (const auto& [name, value] : *unlocked) names.push_back(name);
    }
    return names;
}

void LocalGameService::showAchievements() {
    // The presenter may hold this callback longer than the service lives, so it checks the guard
    // itself before touching this.
    auto dismiss = [this, alive = guard()] {
        if (!alive.isAlive()) return;
        GameServiceEvent event(GameServiceEvent::ACHIEVEMENTS_VIEW_DISMISSED);
        notify(event);
    };
    if (_presenter) {
        _presenter(unlockedAchievements(), dismiss);
    } else {
        RunLoop::instance().post(dismiss, guard());
    }
}

}  // namespace kit
