#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

/// One run the balance lab played: a fresh program start, flown by one pilot on one skin
/// until its first game over or the cap, read back from the program's own report.
struct LabRun {
    /// How the missiles of one kind fared in the run; launched = the sum of the rest.
    struct Kind {
        long launched = 0, fuel = 0, missile = 0, shield = 0, plane = 0, inFlight = 0;
    };

    std::string pilot;
    int skin = 0;
    uint32_t seed = 0;
    /// The run reached its game over (else it was still on at the cap).
    bool ended = false;
    double seconds = 0;
    int score = 0;
    int stars = 0;
    long pickUps = 0;
    std::vector<std::pair<std::string, Kind>> kinds;
    std::string parameters;
    /// Why the run gave no result (empty when it did).
    std::string error;

    /// Reads a `--report` object of a program flown with `--runs 1`; sets `error` when the
    /// report lacks what the lab needs.
    static LabRun FromReport(const nlohmann::json& report);
};
