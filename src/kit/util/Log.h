#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Debug tracing. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void line(std::string_view text);
    // The start of a text fit for one log line: at most maxBytes, control and non-ASCII bytes shown as "?",
    // and "..." when cut. For naming what failed without copying a whole file, binary included, into the log.
    static std::string excerpt(std::string_view text, std::size_t maxBytes = 60);
    // Returns the previous sink so that a scope can restore it.
    static Sink setSink(Sink sink);
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view fragment) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    Log::Sink _previous;
};

}  // namespace kit
