/*
 * Sends each log line to two places: the live captures first, then a colored stderr console. A
 * capture registers itself on construction and unregisters on destruction, so it receives exactly
 * the lines written during its life. The console switch and level filter affect the console alone.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

std::vector<LogCapture*>& Captures() {
    // A function-local static is built on first use, so a capture or log call made during another
    // file's static initialization still finds a working list.
    static std::vector<LogCapture*> captures;
    return captures;
}

std::shared_ptr<spdlog::logger>& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("horda");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

bool consoleEnabled = true;

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::DEBUG:
            return spdlog::level::debug;
        case LogLevel::INFO:
            return spdlog::level::info;
        case LogLevel::WARNING:
            return spdlog::level::warn;
        case LogLevel::ERROR:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->entries.push_back({level, std::string(text)});
    // The text is passed as an argument to a fixed format, so braces in it, as in "{0}", print as
    // they are instead of being parsed.
    if (consoleEnabled) Console()->log(ToSpd(level), "{}", text);
}

void Debug(std::string_view text) {
    Write(LogLevel::DEBUG, text);
}
void Info(std::string_view text) {
    Write(LogLevel::INFO, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::WARNING, text);
}
void Error(std::string_view text) {
    Write(LogLevel::ERROR, text);
}

void SetConsoleLevel(LogLevel level) {
    Console()->set_level(ToSpd(level));
}
void SetConsoleEnabled(bool enabled) {
    consoleEnabled = enabled;
}

}  // namespace Log

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removal is by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text == text;
    }));
}

}  // namespace engine
