#include "platform/engine/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace dp {

namespace {

struct ListenerEntry {
    int id;
    Log::Listener callback;
    bool removed = false;
};

struct LogState {
    // Entries are shared so a callback that removes itself (or adds others, reallocating the vector)
    // keeps running on a live object.
    std::vector<std::shared_ptr<ListenerEntry>> listeners;
    int nextId = 1;
    int dispatchDepth = 0;
    bool consoleOn = true;
    std::shared_ptr<spdlog::logger> console;

    spdlog::logger& Console() {
        if (!console) {
            // Kept out of spdlog's registry so game code registering its own loggers cannot collide.
            console = std::make_shared<spdlog::logger>("droppoint",
                                                       std::make_shared<spdlog::sinks::stdout_sink_st>());
            console->set_pattern("%l: %v");
            console->set_level(spdlog::level::trace);
            // Flush per line so log output interleaves correctly with anything else printed to stdout.
            console->flush_on(spdlog::level::trace);
        }
        return *console;
    }

    void Compact() {
        std::erase_if(listeners, [](const std::shared_ptr<ListenerEntry>& e) { return e->removed; });
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "error";
}

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& state = State();
    if (state.consoleOn) {
        // Passed as a plain message so braces in the text are never read as format fields.
        state.Console().log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    }

    const LogLine line{level, text};
    // Listeners added while this line is being delivered start with the next line.
    const size_t count = state.listeners.size();
    ++state.dispatchDepth;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<ListenerEntry> entry = state.listeners[i];
        if (!entry->removed) entry->callback(line);
    }
    --state.dispatchDepth;
    // Indices must stay stable while any dispatch (including a nested one) is walking the list.
    if (state.dispatchDepth == 0) state.Compact();
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    const int id = state.nextId++;
    state.listeners.push_back(std::make_shared<ListenerEntry>(ListenerEntry{id, std::move(listener)}));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    for (const auto& entry : state.listeners) {
        if (entry->id == id) entry->removed = true;
    }
    if (state.dispatchDepth == 0) state.Compact();
}

void Log::SetConsoleOutput(bool on) {
    State().consoleOn = on;
}

LogCapture::LogCapture() {
    id = Log::AddListener([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id);
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    return std::find(lines.begin(), lines.end(), LogLine{level, text}) != lines.end();
}

bool LogCapture::Contains(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
}

int LogCapture::Count(const std::string& text) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

} // namespace dp
