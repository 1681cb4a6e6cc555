/*
 * Sends every console line through one replaceable sink, shared by the whole program. The Log
 * functions build a LogLine and pass it on; LogCapture swaps in a sink that stores the lines and
 * puts the old one back when it is destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {
namespace {

void PrintLine(const LogLine& line) {
    switch (line.level) {
        case LogLevel::Info:
            std::fprintf(stdout, "%s\n", line.text.c_str());
            std::fflush(stdout);
            break;
        case LogLevel::Warning:
            std::fprintf(stderr, "warning: %s\n", line.text.c_str());
            break;
        case LogLevel::Error:
            std::fprintf(stderr, "error: %s\n", line.text.c_str());
            break;
    }
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink = PrintLine;
    return sink;
}

void Emit(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // An empty sink is allowed and drops the line.
    if (auto& sink = CurrentSink()) sink(line);
}

}  // namespace

void Debug::Log(std::string_view text) {
    Emit(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Emit(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Emit(LogLevel::Error, text);
}
void Debug::LogException(const std::exception& e) {
    Emit(LogLevel::Error, std::string("exception: ") + e.what());
}
void Debug::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}
void Debug::ResetSink() {
    CurrentSink() = PrintLine;
}

LogCapture::LogCapture() : previous_(CurrentSink()) {
    // The sink holds this, which is why a capture can't be copied. Echo prints directly, so an
    // outer capture does not see the line.
    CurrentSink() = [this](const LogLine& line) {
        lines_.push_back(line);
        if (echo) PrintLine(line);
    };
}

LogCapture::~LogCapture() {
    CurrentSink() = previous_;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
