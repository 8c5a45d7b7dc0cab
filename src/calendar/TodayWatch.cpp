#include "calendar/TodayWatch.h"

namespace VORLIX
{

namespace
{
// The timer may fire a little early; aiming just past midnight keeps a check from landing on the
// old day and spending a whole minute there.
constexpr juce::int64 pastMidnightMs = 20;
} // namespace

TodayWatch::TodayWatch() = default;

TodayWatch::~TodayWatch()
{
    stopTimer();
}

void TodayWatch::start (WallClock newClock)
{
    clock = std::move (newClock);
    const auto now = clock();
    current = localDateAt (now);
    aim (now);
}

void TodayWatch::stop()
{
    stopTimer();
}

void TodayWatch::check()
{
    if (clock == nullptr)
        return;

    const auto now = clock();
    const auto date = localDateAt (now);
    aim (now);

    if (date == current)
        return;

    current = date;
    if (onNewDay != nullptr)
        onNewDay (date);
}

void TodayWatch::timerCallback()
{
    check();
}

void TodayWatch::aim (juce::int64 now)
{
    const auto untilMidnight = localStartOfNextDay (localDateAt (now)) - now + pastMidnightMs;
    startTimer (static_cast<int> (juce::jlimit<juce::int64> (1, longestWaitMs, untilMidnight)));
}

} // namespace VORLIX
