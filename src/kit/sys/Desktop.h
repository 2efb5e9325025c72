#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {

// What the game asks of the desktop around it: other applications, the clipboard and leaving. The installed
// desktop is SDL's; tests install a RecordingDesktop so that nothing leaves the process.
class Desktop {
public:
    virtual ~Desktop() = default;

    static Desktop& instance();
    // Returns the previous desktop; none brings back SDL's.
    static std::shared_ptr<Desktop> install(std::shared_ptr<Desktop> desktop);

    // Opens the address in the application that handles its scheme; false when none took it.
    virtual bool openUrl(const std::string& url) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string clipboardText() = 0;
    virtual bool setClipboardText(const std::string& text) = 0;
    // Lets the desktop's screen saver (and sleep) start while the game is idle, or holds it off.
    virtual void setScreenSaverEnabled(bool isEnabled) = 0;
    // Asks the application loop to end after the current turn with this exit code.
    virtual void exit(int code) = 0;
    // The code of an exit asked for, for the application loop.
    virtual std::optional<int> requestedExit() const = 0;
};

}  // namespace kit
