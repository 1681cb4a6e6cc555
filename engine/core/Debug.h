#pragma once
// The console: info, warning and error lines with fixed texts. Tests install a capture sink to read them.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(const std::exception& e);

    // Every line goes to the sink; the default sink prints info to stdout and the rest to stderr.
    using Sink = std::function<void(const LogLine&)>;
    static void SetSink(Sink sink);
    static void ResetSink();
};

// Collects every console line for the lifetime of the object (for tests); restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line equal to or containing the text
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }
    // When set, lines are also printed as usual.
    bool echo = false;

private:
    std::vector<LogLine> lines_;
    Debug::Sink previous_;
};

}  // namespace engine
