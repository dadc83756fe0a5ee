#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// The run report (`--report`): one JSON object printed at exit. Each subsystem adds a
/// writer once, at registration; writers run in the order they were added.
class Report {
public:
    using Writer = std::function<void(nlohmann::json& report)>;
    static void AddWriter(Writer writer) { Writers().push_back(std::move(writer)); }
    /// Runs every writer into `report`.
    static void Write(nlohmann::json& report) {
        for (auto& w : Writers()) w(report);
    }

private:
    static std::vector<Writer>& Writers() {
        static std::vector<Writer> writers;
        return writers;
    }
};
