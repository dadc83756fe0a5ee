/*
 * Splits the system's time into local calendar fields, unless a replaceable function held in one
 * shared static supplies them; Now() looks that function up afresh on each call.
 */
#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace {
std::function<LocalTime()>& Source() {
    static std::function<LocalTime()> source;
    return source;
}

LocalTime SystemNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}
}  // namespace

LocalTime Clock::Now() {
    return Source() ? Source()() : SystemNow();
}

void Clock::SetSource(std::function<LocalTime()> source) {
    Source() = std::move(source);
}

void Clock::SetFixed(LocalTime t) {
    Source() = [t] { return t; };
}

void Clock::Reset() {
    Source() = nullptr;
}

std::string Clock::FileStamp(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}
