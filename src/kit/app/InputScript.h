#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Application;
class Bitmap;

// Input for a headless run, read from a text of one command a line (blank lines and lines starting with '#'
// are skipped):
//
//   wait F                  step F frames (none for 0)
//   down X Y / move X Y / up X Y   the left mouse button pressed, moved, released at window points
//   tap X Y                 down X Y, wait 1, up X Y, wait 1
//   key CODE                a press and release of the key that arrives as this decimal key code
//   resize W H              the window resized to W × H pixels, as the player drags its border
//   close                   the window's close box
//   shot FILE               the last drawn frame written to FILE as PNG
//   clipboard-save FILE     the clipboard's text written to FILE
//   clipboard-load FILE     the clipboard's text set from FILE
//
// The program steps frames itself; the script hands it each `wait` in turn and performs what lies between.
class InputScript {
public:
    enum class Kind { Wait, Down, Move, Up, Key, Resize, Close, Shot, ClipboardSave, ClipboardLoad };
    // Far above any script the tests write and any launch text; a larger file is refused, not read.
    static constexpr std::size_t MAX_SCRIPT_BYTES = 64 * 1024 * 1024;
    static constexpr std::size_t MAX_CLIPBOARD_BYTES = 1024 * 1024;
    struct Command {
        Kind kind = Kind::Wait;
        int line = 0;
        int frames = 0;
        int x = 0;
        int y = 0;
        std::uint32_t keyCode = 0;
        std::string file;
        bool operator==(const Command&) const = default;
    };

    // A script of no commands.
    InputScript() = default;
    // The script in the text, or none with `error` set to "script line L: <reason>".
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // The same, for a file; a file that cannot be read is an error too.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return _commands; }
    bool isAtEnd() const { return _next >= _commands.size(); }
    // True when a `shot` comes before the next `wait`: the frame stepped now must be kept for it.
    bool needsFrame() const;
    // Performs the commands up to the next `wait` and returns its frame count, or 0 at the end of the script.
    // `lastFrame` is the picture of the last frame stepped (empty before the first); a command that fails
    // sets `error` ("script line L: <reason>") and returns -1.
    int runToWait(Application& app, const Bitmap& lastFrame, std::string& error);

private:
    std::vector<Command> _commands;
    std::size_t _next = 0;
};

}  // namespace kit
