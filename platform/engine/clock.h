#pragma once
// Where the Runtime's time comes from: the real steady clock for the app, or a virtual clock
// that only moves when told (tests and scripted runs). Both anchor a starting UTC instant, so
// DateTime::UtcNow can read the same time the frame loop sees.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    // 100-ns ticks since 0001-01-01 (the DateTime epoch) of 1970-01-01T00:00:00Z.
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t kTicksPerSecond = 10000000LL;

    explicit Clock(std::int64_t startUtcTicks) : m_startUtcTicks(startUtcTicks) {}
    virtual ~Clock() = default;

    // Seconds since the clock started.
    virtual double Now() const = 0;
    virtual bool IsVirtual() const = 0;

    std::int64_t StartUtcTicks() const { return m_startUtcTicks.load(); }
    void SetStartUtcTicks(std::int64_t ticks) { m_startUtcTicks.store(ticks); }
    std::int64_t UtcTicksNow() const;

    // The system's current UTC time in ticks.
    static std::int64_t SystemUtcTicks();

private:
    std::atomic<std::int64_t> m_startUtcTicks;
};

class RealClock final : public Clock {
public:
    RealClock();
    explicit RealClock(std::int64_t startUtcTicks);
    double Now() const override;
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point m_start;
};

// Moves only through Advance. Safe to read from other threads (DateTime::UtcNow).
class VirtualClock final : public Clock {
public:
    VirtualClock();  // starts at the system's current UTC time
    explicit VirtualClock(std::int64_t startUtcTicks);
    double Now() const override { return m_seconds.load(); }
    bool IsVirtual() const override { return true; }
    void Advance(double seconds);

private:
    std::atomic<double> m_seconds{0.0};
};

}  // namespace engine
