#pragma once
#include <string>
#include <vector>

#include "lab/LabTable.h"

/// The survival curves of the lab's pilots in one chart: the share of runs still on against
/// the seconds into the run, one line per pilot and skin, as an SVG document.
class SurvivalPlot {
public:
    /// The chart up to `seconds` (the cap, or less to show the start better).
    static std::string Svg(const std::vector<PilotStats>& table, double seconds);
};
