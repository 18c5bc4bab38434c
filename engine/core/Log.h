#pragma once
// Engine log: four levels over spdlog, plus a capture that tests read so the
// game's fixed log texts can be checked exactly.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// DEBUG lines are kept off the console unless SetConsoleLevel asks for them.
enum class LogLevel { DEBUG, INFO, WARNING, ERROR };

/// One captured log line.
struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {

/// Writes a line for developers, hidden from players by default.
void Debug(std::string_view text);
/// Writes an informational line.
void Info(std::string_view text);
/// Writes a warning line.
void Warning(std::string_view text);
/// Writes an error line.
void Error(std::string_view text);
/// Writes a line at the given level.
void Write(LogLevel level, std::string_view text);

/// Lowest level printed to the console (captures record every level).
void SetConsoleLevel(LogLevel level);
/// Turns console output off entirely (tests that expect errors keep the output clean).
void SetConsoleEnabled(bool enabled);

}  // namespace Log

/// Records every log line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line written since construction or the last Clear, in order.
    const std::vector<LogEntry>& Entries() const { return entries; }
    /// Number of lines at this level whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    /// True if some line at this level has exactly this text.
    bool Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { entries.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries;
};

}  // namespace engine
