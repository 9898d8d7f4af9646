#pragma once
// The engine's log sink: one global on/off switch, three levels, listeners for tests and the
// app's console. Thread-safe; listeners run on the thread that logs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

class Debug {
public:
    using Listener = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // The global switch (the engine logger's logEnabled). Off drops every message.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Console output to stderr (on by default; tests may silence it).
    static void SetConsole(bool enabled);

    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

// Collects log lines while alive; for tests.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();

private:
    struct State;
    State* m_state;
    int m_token;
};

}  // namespace engine
