/*
 * Turns script text into a flat list of commands, then plays that list against an Application one
 * stretch at a time. Parsing checks the whole text before anything runs, so a malformed line
 * anywhere yields no script at all. Playback keeps its place in _next: runToWait performs commands
 * until a wait and hands its frame count back to the caller, who steps those frames and calls
 * again. Between the two calls needsFrame looks ahead from the same position without moving it.
 */
#include "kit/app/InputScript.h"

#include <charconv>
#include <sstream>

#include "kit/app/Application.h"
#include "kit/render/Bitmap.h"
#include "kit/storage/LocalFiles.h"
#include "kit/sys/Desktop.h"

namespace kit {

namespace {

// Strips "\r" as well as blanks, so a text with CRLF line ends parses like one with LF;
// std::getline removes only the "\n". Text of nothing but blanks gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Whole decimal numbers only: "12x" or "1.5" are faults, not 12 and 1.
template <typename Number>
bool readNumber(const std::string& word, Number& value) {
    const char* end = word.data() + word.size();
    // from_chars takes no leading blank or "+", and a minus only for signed types, so "-5" reads
    // as a coordinate but not as a key code. A number too large for the type is a fault too, not a
    // wrapped value.
    const auto [at, fault] = std::from_chars(word.data(), end, value);
    return fault == std::errc() && at == end && !word.empty();
}

std::string lineError(int line, const std::string& reason) {
    return "script line " + std::to_string(line) + ": " + reason;
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        const std::string content = trimmed(raw);
        if (content.empty() || content[0] == '#') continue;
        const auto space = content.find_first_of(" \t");
        const std::string name = content.substr(0, space);
        // The test for npos must come first: substr with npos as its start would throw for a
        // command without arguments, such as "close".
        const std::string rest = space == std::string::npos ? "" : trimmed(content.substr(space));
        std::vector<std::string> words;
        std::istringstream split(rest);
        for (std::string word; split >> word;) words.push_back(word);
        const auto fail = [&](const std::string& reason) {
            error = lineError(line, reason);
            return std::nullopt;
        };

        Command command;
        command.line = line;
        if (name == "wait") {
            command.kind = Kind::Wait;
            if (words.size() != 1 || !readNumber(words[0], command.frames) || command.frames < 0) {
                return fail("wait takes a frame count");
            }
            // No frames to step: nothing to hand out.
            if (command.frames > 0) script._commands.push_back(command);
        } else if (name == "down" || name == "move" || name == "up" || name == "tap") {
            if (words.size() != 2 || !readNumber(words[0], command.x) || !readNumber(words[1], command.y)) {
                return fail(name + " takes window coordinates X Y");
            }
            if (name == "tap") {
                // The pause keeps Command's default kind, Wait. It parts press from release, which
                // would otherwise be queued for the same turn. "tap 10 20" becomes Down, Wait 1,
                // Up, Wait 1, all carrying the tap's line number.
                Command pause;
                pause.line = line;
                pause.frames = 1;
                command.kind = Kind::Down;
                script._commands.push_back(command);
                script._commands.push_back(pause);
                command.kind = Kind::Up;
                script._commands.push_back(command);
                script._commands.push_back(pause);
                continue;
            }
            command.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
            script._commands.push_back(command);
        } else if (name == "key") {
            command.kind = Kind::Key;
            if (words.size() != 1 || !readNumber(words[0], command.keyCode)) {
                return fail("key takes a decimal key code");
            }
            // Refused here, while the line can still be reported; playback ignores what pushKey
            // returns.
            if (!Application::isKeyCode(command.keyCode)) return fail("no key arrives as code " + words[0]);
            script._commands.push_back(command);
        } else if (name == "resize") {
            command.kind = Kind::Resize;
            if (words.size() != 2 || !readNumber(words[0], command.x) || !readNumber(words[1], command.y) ||
                command.x <= 0 || command.y <= 0) {
                return fail("resize takes a window size W H");
            }
            script._commands.push_back(command);
        } else if (name == "close") {
            command.kind = Kind::Close;
            if (!words.empty()) return fail("close takes nothing");
            script._commands.push_back(command);
        } else if (name == "shot" || name == "clipboard-save" || name == "clipboard-load") {
            command.kind = name == "shot"             ? Kind::Shot
                           : name == "clipboard-save" ? Kind::ClipboardSave
                                                      : Kind::ClipboardLoad;
            // The rest of the line is the file, spaces and all.
            if (rest.empty()) return fail(name + " takes a FILE");
            command.file = rest;
            script._commands.push_back(command);
        } else {
            return fail("unknown command " + name);
        }
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::string readError;
    // The size limit goes to the reader, so an oversized file comes back as a read failure and
    // never reaches parse.
    const auto bytes = LocalFiles::read(path, &readError, MAX_SCRIPT_BYTES);
    if (!bytes) {
        error = "cannot read the script " + path + (readError.empty() ? "" : ": " + readError);
        return std::nullopt;
    }
    return parse(std::string(bytes->begin(), bytes->end()), error);
}

bool InputScript::needsFrame() const {
    // Starts at the first command not yet performed. With "wait 3, shot a.png, wait 2", the answer
    // is true once runToWait has returned 3, and false once it has returned 2.
    for (std::size_t i = _next; i < _commands.size(); ++i) {
        if (_commands[i].kind == Kind::Wait) return false;
        if (_commands[i].kind == Kind::Shot) return true;
    }
    return false;
}

int InputScript::runToWait(Application& app, const Bitmap& lastFrame, std::string& error) {
    while (_next < _commands.size()) {
        // The position moves on before the command runs, so a wait is not returned twice, and a
        // call made after a failure goes on with the command behind the failed one.
        const Command& command = _commands[_next++];
        switch (command.kind) {
            case Kind::Wait:
                return command.frames;
            case Kind::Down:
                // Pointer, key and close input is only queued here and takes effect in the next
                // turn, whereas shots and clipboard commands act at once. A clipboard-save right
                // after a key therefore sees the clipboard as it was before that key; a wait
                // between them lets the key be handled first.
                app.pushPointer(Application::PointerPhase::Down, command.x, command.y);
                break;
            case Kind::Move:
                app.pushPointer(Application::PointerPhase::Move, command.x, command.y);
                break;
            case Kind::Up:
                app.pushPointer(Application::PointerPhase::Up, command.x, command.y);
                break;
            case Kind::Key:
                app.pushKey(command.keyCode);
                break;
            case Kind::Resize:
                app.setWindowSize(command.x, command.y);
                break;
            case Kind::Close:
                app.pushCloseRequest();
                break;
            case Kind::Shot:
                // Reached when a shot comes before the first stepped frame, or when the caller
                // kept no picture despite needsFrame.
                if (lastFrame.isEmpty()) {
                    error = lineError(command.line, "no frame drawn yet");
                    return -1;
                }
                if (!lastFrame.savePng(command.file)) {
                    error = lineError(command.line, "cannot write " + command.file);
                    return -1;
                }
                break;
            case Kind::ClipboardSave: {
                const std::string text = Desktop::instance().clipboardText();
                if (!LocalFiles::write(command.file, LocalFiles::Bytes(text.begin(), text.end()))) {
                    error = lineError(command.line, "cannot write " + command.file);
                    return -1;
                }
                break;
            }
            case Kind::ClipboardLoad: {
                std::string readError;
                const auto bytes = LocalFiles::read(command.file, &readError, MAX_CLIPBOARD_BYTES);
                if (!bytes) {
                    error = lineError(command.line, "cannot read " + command.file + ": " + readError);
                    return -1;
                }
                if (!Desktop::instance().setClipboardText(std::string(bytes->begin(), bytes->end()))) {
                    error = lineError(command.line, "the clipboard took no text");
                    return -1;
                }
                break;
            }
        }
    }
    return 0;
}

}  // namespace kit
