#pragma once
#include <functional>
#include <string>

/// A local calendar date and time of day, as a person reads it off a clock.
struct LocalTime {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    int hour = 0;   ///< 0..23
    int minute = 0;
    int second = 0;
};

/// The local date and time the game reads (for file names). Tests may set a fixed time or a
/// source of their own; everything else reads the system clock in the local time zone.
class Clock {
public:
    /// The local time now.
    static LocalTime Now();
    /// Makes Now() return what `source` gives; an empty source goes back to the system clock.
    static void SetSource(std::function<LocalTime()> source);
    /// Makes Now() return `t` until the next SetSource or Reset.
    static void SetFixed(LocalTime t);
    /// Back to the system clock.
    static void Reset();

    /// `t` in the pattern "yyyy-MM-dd-HHmmss" (four-digit year, two digits for the rest).
    static std::string FileStamp(const LocalTime& t);
};
