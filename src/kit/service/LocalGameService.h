#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/service/GameService.h"
#include "kit/service/GameServiceEvent.h"

namespace kit {

// A game service that lives on this machine, standing in where the device has none. A local player signs in on
// a later loop turn; unlocked achievements are kept in the service's own store in application storage (apart from
// the game's files); requests made while signed out fail with a notice, as a real service's do.
class LocalGameService : public GameService {
public:
    static constexpr const char* STORE_NAME = "localGameService";
    static constexpr const char* NOT_SIGNED_IN = "not signed in";

    // Draws the achievements screen with the unlocked identifiers and calls the dismiss function when the player
    // closes it. Without a presenter the screen closes on the next turn.
    using ScreenPresenter = std::function<void(const std::vector<std::string>& unlocked, std::function<void()> dismiss)>;

    LocalGameService();

    void signIn() override;
    void signOut() override;
    bool isSignedIn() const override { return _isSignedIn; }
    void unlockAchievement(const std::string& achievementId) override;
    void showAchievements() override;

    // The identifiers unlocked so far, in order of name.
    std::vector<std::string> unlockedAchievements() const;
    void setScreenPresenter(ScreenPresenter presenter) { _presenter = std::move(presenter); }

    // The local player; from PELK_PLAYER_ID and PELK_PLAYER_NAME, else the machine's user.
    static std::string playerId();
    static std::string playerName();

private:
    void notify(GameServiceEvent& event);

    bool _isSignedIn = false;
    ScreenPresenter _presenter;
};

}  // namespace kit
