#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lab/LabRun.h"

/// The balance lab's figures for one pilot on one skin, summed over its runs.
struct PilotStats {
    std::string pilot;
    int skin = 0;
    std::string parameters;
    int runs = 0;           ///< runs with a result
    int ended = 0;          ///< of those, runs that reached their game over before the cap
    int failed = 0;         ///< launches that gave no result
    double length[3] = {};  ///< run length in seconds: lower quartile, median, upper quartile
    double score[3] = {};
    /// Share of runs still on at 30, 60, 120 and 300 s.
    double alive[4] = {};
    /// Missiles per kind, summed over the runs (kinds in the order the lab met them).
    std::vector<std::pair<std::string, LabRun::Kind>> kinds;
    double starsPerMinute = 0, pickUpsPerMinute = 0;
    /// Share of the missiles that ended (not in flight) which met another missile.
    double collisionShare = 0;
    /// Runs that lasted 120 s, and the share of them in which every kind flew at least once.
    int longRuns = 0;
    double longRunsWithEveryKind = 0;
    /// Share of runs still on at each whole second from 0 to the cap.
    std::vector<double> survival;
};

/// Turns the lab's runs into its table, per pilot and skin, and writes it as text, JSON and
/// CSV.
class LabTable {
public:
    static constexpr double kAliveAt[4] = {30, 60, 120, 300};

    /// One entry per pilot and skin, in the order first met in `runs`; `cap` is the cap on a
    /// run's length in seconds.
    static std::vector<PilotStats> Summarise(const std::vector<LabRun>& runs, double cap);

    static std::string Text(const std::vector<PilotStats>& table);
    static nlohmann::json Json(const std::vector<PilotStats>& table, double cap);
    static std::string Csv(const std::vector<PilotStats>& table);
};
