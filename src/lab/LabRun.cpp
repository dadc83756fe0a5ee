/*
 * Turns one program report into a LabRun, taking the figures of a finished run if there is one and
 * those of the run still in progress otherwise.
 */
#include "lab/LabRun.h"

LabRun LabRun::FromReport(const nlohmann::json& report) {
    LabRun run;
    try {
        const nlohmann::json& pilot = report.at("autopilot");
        run.pilot = pilot.at("pilot").get<std::string>();
        run.parameters = pilot.at("parameters").get<std::string>();
        const nlohmann::json& runs = pilot.at("runs");
        // A finished run wins over one in progress; of several, the first counts.
        if (!runs.empty()) {
            const nlohmann::json& r = runs.front();
            run.ended = true;
            run.seconds = r.at("seconds").get<double>();
            run.score = r.at("score").get<int>();
            run.stars = r.at("stars").get<int>();
            run.pickUps = r.at("pickUps").get<long>();
        } else if (!pilot.at("runningFor").is_null()) {
            run.seconds = pilot.at("runningFor").get<double>();
            run.score = report.at("currentScore").get<int>();
            run.stars = report.at("currentStars").get<int>();
            run.pickUps = report.at("pickUpsTaken").get<long>();
        } else {
            run.error = "the report shows no run";
        }
        // Read even when no run was found, in the name order of the JSON object's keys.
        for (const auto& [name, k] : report.at("missilesByKind").items())
            run.kinds.push_back({name,
                                 {k.at("launched").get<long>(), k.at("fuel").get<long>(),
                                  k.at("missile").get<long>(), k.at("shield").get<long>(),
                                  k.at("plane").get<long>(), k.at("inFlight").get<long>()}});
    } catch (const nlohmann::json::exception& e) {
        // A field of the wrong type lands here too; what was read before it stays in the run, so
        // check `error` first.
        run.error = std::string("the report lacks a field: ") + e.what();
    }
    return run;
}
