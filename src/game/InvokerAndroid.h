#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "kit/display/Sprite.h"
#include "kit/events/Listener.h"

namespace kit {
class InvokeEvent;
class TextField;
}  // namespace kit

namespace pelk {

// The launch-command reader: takes a command text from the launch arguments or the clipboard, tests its checksum
// and hands the command to the progress store. Made once by the entry object, which keeps it for the run; it is
// never put on the display, so its transcript is for the debugger only.
class InvokerAndroid : public kit::Sprite {
public:
    static constexpr const char* SCHEME = "pelk://";
    // Far above any real command (eight full stages sign in under 300 bytes); a longer text, such as a large
    // clipboard, is refused before it is copied anywhere.
    static constexpr std::size_t MAX_COMMAND_BYTES = 64 * 1024;

    // The reader of the run. Always made, so that a "pelk://" launch is heard even when the clipboard is empty;
    // the clipboard text is read as a command only when there is some.
    static std::shared_ptr<InvokerAndroid> atLaunch();

    InvokerAndroid();
    ~InvokerAndroid() override;

    // Where a text came from: whatever else the player copied is not a refused command.
    enum class TextSource { LAUNCH_ARGUMENT, CLIPBOARD };

    // Reads one command text, with or without the scheme; a text that fails any test changes nothing.
    void onPelkURLInvoke(std::string_view text, TextSource source = TextSource::LAUNCH_ARGUMENT);

    // Every line the reader wrote, each ending with a line break.
    const std::string& transcript() const;
    void dispose() override;

private:
    void onInvoke(kit::InvokeEvent& event);
    void readCommand(std::string_view text, TextSource source);
    // Appends one line made of the parts.
    void append(std::initializer_list<std::string_view> parts);
    void showTranscript();
    // True, with one log line, for a text too long to be a command.
    static bool isTooLong(std::size_t bytes);
    void stopListening();

    // Lines are appended here and the text field is handed the whole once per reading, not once per line.
    std::string _lines;
    std::shared_ptr<kit::TextField> _transcript;
    kit::Listener _invokeListener;
};

}  // namespace pelk
