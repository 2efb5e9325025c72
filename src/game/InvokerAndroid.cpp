/*
 * Takes a command text from a launch event or, at start-up, from the clipboard, and brings both to
 * one reader. That reader strips an optional scheme, splits the text at the star into command and
 * checksum, and passes the command's colon-separated pieces to GameState only when the checksum
 * matches. A text refused on the way leaves GameState untouched. The steps are recorded in one
 * growing string, which is copied to the text field at the end of a reading.
 */
#include "game/InvokerAndroid.h"

#include <algorithm>
#include <vector>

#include "game/data/CommandChecksum.h"
#include "game/htmlDecode.h"
#include "game/model/GameState.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/InvokeEvent.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/text/TextField.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

// Empty pieces are kept, so "a::b" has three.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        // There is at least one piece even for an empty text, and a separator at the end adds an
        // empty last piece, so callers may read the first piece untested.
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// What a command's second piece is: the 32 lower-case hexadecimal digits of its checksum.
bool isChecksumShaped(std::string_view text) {
    const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return text.size() == 32 && std::all_of(text.begin(), text.end(), isDigit);
}

}  // namespace

std::shared_ptr<InvokerAndroid> InvokerAndroid::atLaunch() {
    auto invoker = std::make_shared<InvokerAndroid>();
    const std::string clipboard = kit::Desktop::instance().clipboardText();
    if (!clipboard.empty()) invoker->onPelkURLInvoke(clipboard, TextSource::CLIPBOARD);
    return invoker;
}

// The text field is built from _lines, so _lines has to stay declared before _transcript in the
// class.
InvokerAndroid::InvokerAndroid()
    : _lines("Initted invoker\n"),
      _transcript(std::make_shared<kit::TextField>(768, 1024, _lines)),
      _invokeListener(kit::listen(this, &InvokerAndroid::onInvoke)) {
    addChild(_transcript);
    // The listener is kept as a member because stopListening has to name the same one to remove
    // it.
    kit::LaunchArguments::instance().addInvokeListener(_invokeListener);
}

InvokerAndroid::~InvokerAndroid() { stopListening(); }

void InvokerAndroid::dispose() {
    stopListening();
    kit::Sprite::dispose();
}

void InvokerAndroid::stopListening() {
    kit::LaunchArguments::instance().removeEventListener(kit::InvokeEvent::INVOKE, _invokeListener);
}

const std::string& InvokerAndroid::transcript() const { return _lines; }

void InvokerAndroid::append(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) _lines += part;
    _lines += '\n';
}

void InvokerAndroid::showTranscript() { _transcript->setText(_lines); }

bool InvokerAndroid::isTooLong(std::size_t bytes) {
    if (bytes <= MAX_COMMAND_BYTES) return false;
    kit::Log::line("[Invoker] a launch text of " + std::to_string(bytes) + " bytes is no command; ignored");
    return true;
}

void InvokerAndroid::onInvoke(kit::InvokeEvent& event) {
    // The length of the line written below, commas included: "ab" and "c" make 1 + 3 = 4 bytes, as
    // in "ab,c". It is measured before anything is appended.
    std::size_t bytes = event.arguments.empty() ? 0 : event.arguments.size() - 1;
    for (const auto& argument : event.arguments) bytes += argument.size();
    if (isTooLong(bytes)) return;
    _lines += "Invoked args:";
    for (std::size_t i = 0; i < event.arguments.size(); ++i) {
        if (i > 0) _lines += ',';
        _lines += event.arguments[i];
    }
    _lines += '\n';
    // Only the first argument is read as a command; the others are just recorded. HTML decoding
    // happens on this path alone, as clipboard text is read as it stands.
    if (!event.arguments.empty()) onPelkURLInvoke(htmlDecode::decode(event.arguments.front()));
    showTranscript();
}

void InvokerAndroid::onPelkURLInvoke(std::string_view text, TextSource source) {
    // Clipboard text arrives here without passing onInvoke, so the limit is tested again.
    if (isTooLong(text.size())) return;
    append({"Processing pelk arg:", text});
    readCommand(text, source);
    showTranscript();
}

void InvokerAndroid::readCommand(std::string_view text, TextSource source) {
    const bool hasScheme = text.substr(0, 7) == SCHEME;
    if (hasScheme) text.remove_prefix(7);
    const auto pieces = split(text, '*');
    // An ordinary copied text (a password, say, even one with a star in it) is neither a false alarm at every start
    // nor the log's business: without the scheme, only a text shaped as a signed command is one.
    const bool isCommandShaped = pieces.size() == 2 && isChecksumShaped(pieces[1]);
    // Leaves without a log line, while a launch argument of the same shape goes on to be refused
    // with one.
    if (source == TextSource::CLIPBOARD && !hasScheme && !isCommandShaped) return;
    // A star inside the command would make three pieces, so a command cannot contain one.
    if (pieces.size() != 2) {
        kit::Log::line("[Invoker] launch text refused, it is no command*checksum: " + kit::Log::excerpt(text, 60));
        return;
    }
    const std::string& command = pieces[0];
    const std::string& checksum = pieces[1];
    append({"commands:", command, " & checksum:", checksum});
    // Every verb is signed: an unsigned "send" found on the clipboard would hand the progress to another
    // application at every launch.
    if (!CommandChecksum::matches(command, checksum)) {
        kit::Log::line("[Invoker] launch command refused, its checksum does not match (forged or cut short): " +
                       kit::Log::excerpt(command, 60));
        append({"checksum invalid: command dropped"});
        return;
    }
    append({"checksum valid"});
    // The checksum covers the whole command, so it is split at the colons only now.
    GameState::instance().setURLCommand(split(command, ':'));
}

}  // namespace pelk
