#pragma once

#include <memory>
#include <string>

#include "kit/events/EventDispatcher.h"

namespace kit {

// The device's game service: sign-in, achievements and their screen. Requests answer later through
// GameServiceEvent notices sent on this dispatcher. One service is installed for the run.
class GameService : public EventDispatcher {
public:
    // The installed service; a LocalGameService until another is installed.
    static GameService& instance();
    // Installs a service for the rest of the run (or for a test); null restores the local stand-in.
    static void install(std::shared_ptr<GameService> service);

    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool isSignedIn() const = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    virtual void showAchievements() = 0;
};

}  // namespace kit
