#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace VORLIX::calendartest
{

/** Switches the process's time zone for as long as it lives and puts the previous one back. */
class ScopedTimeZone
{
public:
    /** Remembers the zone of the moment, to be put back at the end, without switching yet. */
    ScopedTimeZone()
    {
        if (const char* tz = std::getenv ("TZ"))
        {
            previous = tz;
            hadZone = true;
        }
    }

    explicit ScopedTimeZone (const char* zone) : ScopedTimeZone() { use (zone); }

    ~ScopedTimeZone()
    {
        if (hadZone)
            setenv ("TZ", previous.c_str(), 1);
        else
            unsetenv ("TZ");
        tzset();
    }

    /** Switches again; the destructor still restores the zone from before the first switch. */
    static void use (const char* zone)
    {
        setenv ("TZ", zone, 1);
        tzset();
    }

    ScopedTimeZone (const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator= (const ScopedTimeZone&) = delete;

private:
    std::string previous;
    bool hadZone = false;
};

} // namespace VORLIX::calendartest
