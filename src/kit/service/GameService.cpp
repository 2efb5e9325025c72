/*
 * Keeps the current game service in a static slot, which instance fills with a LocalGameService
 * whenever it finds it empty. Installing another service drops the slot's hold on the old one, so
 * don't keep references from instance across that.
 */
#include "kit/service/GameService.h"

#include "kit/service/LocalGameService.h"

namespace kit {

namespace {
std::shared_ptr<GameService>& installed() {
    static std::shared_ptr<GameService> service;
    return service;
}
}  // namespace

GameService& GameService::instance() {
    auto& service = installed();
    if (!service) service = std::make_shared<LocalGameService>();
    return *service;
}

void GameService::install(std::shared_ptr<GameService> service) { installed() = std::move(service); }

}  // namespace kit
