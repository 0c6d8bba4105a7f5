#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dp {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level); // "info", "warning", "error"

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The engine log. Lines go to spdlog (unless muted) and to every listener and capture.
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    using Listener = std::function<void(const LogLine&)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Route lines to spdlog's console logger (on by default). The scenario runner turns it off and prints
    // lines itself.
    static void SetConsoleOutput(bool on);
};

// Collects every line written while it lives; tests assert on exact lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(LogLevel level, const std::string& text) const;
    bool Contains(const std::string& text) const; // any level
    int Count(const std::string& text) const;
    void Clear() { lines.clear(); }

private:
    int id;
    std::vector<LogLine> lines;
};

} // namespace dp
