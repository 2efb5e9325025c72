#pragma once

#include <memory>
#include <string_view>

#include "kit/display/Sprite.h"

namespace pelk {

// The on-screen debug console, switched off in this build: it shows nothing and keeps nothing. One instance,
// made on first use and kept for the whole run.
class ConsoleOverlay : public kit::Sprite {
public:
    static const std::shared_ptr<ConsoleOverlay>& instance();

    void log(std::string_view /*text*/) {}
};

}  // namespace pelk
