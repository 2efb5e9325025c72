/*
 * Sends each log line to the installed sink, or to stderr when there is none. LogCapture installs
 * a sink that collects lines and puts the previous one back when destroyed, so nested captures
 * must end in reverse order.
 */
#include "kit/util/Log.h"

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::line(std::string_view text) {
    if (auto& sink = currentSink()) {
        sink(std::string(text));
        return;
    }
    // A string_view need not end in a null byte, so the length is passed along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::string Log::excerpt(std::string_view text, std::size_t maxBytes) {
    const bool isCut = text.size() > maxBytes;
    std::string shown;
    shown.reserve(std::min(text.size(), maxBytes) + 3);
    for (unsigned char c : text.substr(0, maxBytes)) {
        if (c == '\n' || c == '\r' || c == '\t') {
            shown += ' ';
        } else {
            shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
    }
    // The dots come on top of maxBytes, so a cut result is maxBytes + 3 long.
    if (isCut) shown += "...";
    return shown;
}

Log::Sink Log::setSink(Sink sink) {
    auto previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = Log::setSink([this](const std::string& text) { _lines.push_back(text); });
}

LogCapture::~LogCapture() { Log::setSink(std::move(_previous)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& text : _lines) {
        if (text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace kit
