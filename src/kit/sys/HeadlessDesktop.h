#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/sys/Desktop.h"

namespace kit {

// The desktop of a headless run: the one it wraps in everything but opening addresses, which would start other
// applications on the machine the run is tested on. An address the game opens is put on the clipboard instead,
// where a script (or the next run) can pick it up, and logged.
class HeadlessDesktop : public Desktop {
public:
    explicit HeadlessDesktop(std::shared_ptr<Desktop> inner) : _inner(std::move(inner)) {}

    bool openUrl(const std::string& url) override;
    std::string clipboardText() override { return _inner->clipboardText(); }
    bool setClipboardText(const std::string& text) override { return _inner->setClipboardText(text); }
    void setScreenSaverEnabled(bool isEnabled) override { _inner->setScreenSaverEnabled(isEnabled); }
    void exit(int code) override { _inner->exit(code); }
    std::optional<int> requestedExit() const override { return _inner->requestedExit(); }

private:
    std::shared_ptr<Desktop> _inner;
};

}  // namespace kit
