#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/sys/Desktop.h"

namespace kit {

// The desktop of a test: remembers what the game asked for and opens nothing.
class RecordingDesktop : public Desktop {
public:
    bool openUrl(const std::string& url) override;
    std::string clipboardText() override { return clipboard; }
    bool setClipboardText(const std::string& text) override;
    void setScreenSaverEnabled(bool isEnabled) override { screenSaverEnabled.push_back(isEnabled); }
    void exit(int code) override { exitCode = code; }
    std::optional<int> requestedExit() const override { return exitCode; }

    std::vector<std::string> openedUrls;
    std::string clipboard;
    std::optional<int> exitCode;
    // Every screen-saver setting asked for, in order.
    std::vector<bool> screenSaverEnabled;
    // What openUrl answers: false stands for a machine with no application for the scheme.
    bool isOpeningAccepted = true;
};

}  // namespace kit
