/*
 * Folds the lab's runs into one PilotStats per pilot and skin and renders that table as text, JSON
 * or CSV. Summarise first collects the kinds of all runs, then adds up run by run, and last turns
 * the sums into shares, rates and quartiles. The three writers only read its result. They count on
 * the kinds standing in the same order in every entry, which Summarise ensures by filling them in
 * when it creates the entry.
 */
#include "lab/LabTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {
// The value below which a share q of the sorted values lie (linear between neighbours).
double Quantile(std::vector<double> v, double q) {
    // Besides giving 0 for no values, this keeps `v.size() - 1` below from wrapping around.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // For 10, 20, 30, 40 and q = 0.25, `at` is 0.75, so the result lies three quarters of the way
    // from 10 to 20: 17.5.
    double at = q * static_cast<double>(v.size() - 1);
    size_t lo = static_cast<size_t>(std::floor(at));
    // With a single value or q = 1 there is no upper neighbour, so `hi` stays on the last value.
    size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Finds the kind by name or appends it with zero counts. The reference holds only until the vector
// next grows.
LabRun::Kind& KindIn(std::vector<std::pair<std::string, LabRun::Kind>>& kinds,
                     const std::string& name) {
    for (auto& k : kinds)
        if (k.first == name) return k.second;
    kinds.push_back({name, {}});
    return kinds.back().second;
}

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}
}  // namespace

std::vector<PilotStats> LabTable::Summarise(const std::vector<LabRun>& runs, double cap) {
    // Every kind any run launched, so a kind that one pilot never met still has its column.
    std::vector<std::pair<std::string, LabRun::Kind>> allKinds;
    // Failed runs add their kinds as well, so the later lookups in an entry's own list always find
    // the name and never append.
    for (const LabRun& r : runs)
        for (const auto& k : r.kinds) KindIn(allKinds, k.first);

    std::vector<PilotStats> table;
    // Finds or creates the entry of the run's pilot and skin. A new entry may move the whole
    // table, so the reference must be fetched again for each run.
    auto statsFor = [&](const LabRun& r) -> PilotStats& {
        for (PilotStats& s : table)
            if (s.pilot == r.pilot && s.skin == r.skin) return s;
        table.push_back({});
        table.back().pilot = r.pilot;
        table.back().skin = r.skin;
        for (const auto& k : allKinds) table.back().kinds.push_back({k.first, {}});
        return table.back();
    };
    // Rounded up so that the curve covers a fractional cap: 90.5 gives 91, hence 92 points from 0
    // to 91.
    const int seconds = static_cast<int>(std::ceil(cap));
    std::vector<std::vector<double>> lengths, scores;
    std::vector<double> minutes, stars, pickUps;
    for (const LabRun& r : runs) {
        PilotStats& s = statsFor(r);
        // The entry's position in the table also indexes the side lists. They grow before the
        // check for failure, because the closing loop reads them for every entry, even one whose
        // runs all failed.
        size_t i = static_cast<size_t>(&s - table.data());
        lengths.resize(table.size());
        scores.resize(table.size());
        minutes.resize(table.size());
        stars.resize(table.size());
        pickUps.resize(table.size());
        // A failed run shows only in `failed`; it enters no sum and no divisor.
        if (!r.error.empty()) {
            ++s.failed;
            continue;
        }
        if (s.parameters.empty()) s.parameters = r.parameters;
        ++s.runs;
        if (r.ended) ++s.ended;
        lengths[i].push_back(r.seconds);
        scores[i].push_back(r.score);
        minutes[i] += r.seconds / 60;
        stars[i] += r.stars;
        pickUps[i] += static_cast<double>(r.pickUps);
        // A run that ended at 75 s counts at 30 and 60 but not at 120 or 300; one cut off by the
        // cap counts at every mark.
        for (int a = 0; a < 4; ++a)
            if (!r.ended || r.seconds > kAliveAt[a]) s.alive[a] += 1;
        bool everyKind = true;
        for (const auto& [name, k] : r.kinds) {
            LabRun::Kind& sum = KindIn(s.kinds, name);
            sum.launched += k.launched;
            sum.fuel += k.fuel;
            sum.missile += k.missile;
            sum.shield += k.shield;
            sum.plane += k.plane;
            sum.inFlight += k.inFlight;
        }
        // Measured against the kinds of the whole lab, not just this pilot's: a kind that is
        // absent from the run or has zero launches clears the flag.
        for (const auto& k : allKinds) {
            bool flew = false;
            for (const auto& rk : r.kinds) flew |= rk.first == k.first && rk.second.launched > 0;
            everyKind &= flew;
        }
        // The bound is inclusive, unlike the marks above: a run that ended at exactly 120 s is a
        // long run yet not alive at 120. The second figure is a plain count until the closing loop
        // divides it.
        if (r.seconds >= 120) {
            ++s.longRuns;
            if (everyKind) s.longRunsWithEveryKind += 1;
        }
        // Sized at the first run with a result, so the curve stays empty for an entry that has
        // none.
        if (s.survival.empty()) s.survival.assign(static_cast<size_t>(seconds) + 1, 0);
        for (int t = 0; t <= seconds; ++t)
            if (!r.ended || r.seconds > t) s.survival[static_cast<size_t>(t)] += 1;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        PilotStats& s = table[i];
        // At least 1, so an entry without results keeps its zeros instead of dividing by zero.
        const double n = std::max(1, s.runs);
        for (int q = 0; q < 3; ++q) {
            // q = 0, 1, 2 gives the quantiles 0.25, 0.5 and 0.75.
            s.length[q] = Quantile(lengths[i], 0.25 * (q + 1));
            s.score[q] = Quantile(scores[i], 0.25 * (q + 1));
        }
        for (double& a : s.alive) a /= n;
        for (double& v : s.survival) v /= n;
        // Total over total, so long runs weigh more: 3 stars in 1 minute and 1 star in 3 minutes
        // make 4 / 4 = 1 per minute, not the mean of the two rates.
        if (minutes[i] > 0) {
            s.starsPerMinute = stars[i] / minutes[i];
            s.pickUpsPerMinute = pickUps[i] / minutes[i];
        }
        // Missiles still in flight have no outcome yet and are left out: 10 launched, 2 in flight
        // and 4 that met a missile give 4 / 8 = 0.5.
        long ended = 0, met = 0;
        for (const auto& [name, k] : s.kinds) {
            ended += k.launched - k.inFlight;
            met += k.missile;
        }
        if (ended > 0) s.collisionShare = static_cast<double>(met) / static_cast<double>(ended);
        // From count to share: 3 of 4 long runs become 0.75.
        if (s.longRuns > 0) s.longRunsWithEveryKind /= s.longRuns;
    }
    return table;
}

std::string LabTable::Text(const std::vector<PilotStats>& table) {
    std::ostringstream out;
    char line[400];
    // The column widths here must match those of the row format in the loop below, or the headings
    // drift off their figures.
    std::snprintf(line, sizeof line,
                  "%-20s %4s %5s %5s %19s %16s %5s %5s %5s %5s %6s %6s %6s %8s\n", "pilot", "skin",
                  "runs", "ended", "length s q1/med/q3", "score q1/med/q3", "@30", "@60", "@120",
                  "@300", "star/m", "pick/m", "m-m", "all@120");
    out << line;
    for (const PilotStats& s : table) {
        char length[32], score[32], all[24];
        std::snprintf(length, sizeof length, "%.1f/%.1f/%.1f", s.length[0], s.length[1],
                      s.length[2]);
        std::snprintf(score, sizeof score, "%.0f/%.0f/%.0f", s.score[0], s.score[1], s.score[2]);
        // Share and base together, such as "75% of 4", since few runs may last that long.
        std::snprintf(all, sizeof all, "%s of %d", Percent(s.longRunsWithEveryKind).c_str(),
                      s.longRuns);
        // The strings from Percent are temporaries that live until this call is done, so their
        // pointers hold while it formats.
        std::snprintf(
            line, sizeof line, "%-20s %4d %5d %5d %19s %16s %5s %5s %5s %5s %6.1f %6.2f %6s %8s\n",
            s.pilot.c_str(), s.skin, s.runs, s.ended, length, score, Percent(s.alive[0]).c_str(),
            Percent(s.alive[1]).c_str(), Percent(s.alive[2]).c_str(), Percent(s.alive[3]).c_str(),
            s.starsPerMinute, s.pickUpsPerMinute, Percent(s.collisionShare).c_str(), all);
        out << line;
        if (s.failed) out << "    " << s.failed << " launches gave no result\n";
    }
    out << "\nMissiles per kind: launched = fuel + missile + shield + plane + in flight at the "
           "end\n";
    for (const PilotStats& s : table) {
        out << s.pilot << " (skin " << s.skin << "):";
        for (const auto& [name, k] : s.kinds) {
            std::snprintf(line, sizeof line, "  %s %ld = %ld+%ld+%ld+%ld+%ld", name.c_str(),
                          k.launched, k.fuel, k.missile, k.shield, k.plane, k.inFlight);
            out << line;
        }
        out << "\n";
    }
    out << "\nPilots' parameters:\n";
    std::vector<std::string> listed;
    for (const PilotStats& s : table) {
        // Listed once per pilot, with the parameters of its first entry, however many skins it
        // flew.
        if (std::find(listed.begin(), listed.end(), s.pilot) != listed.end()) continue;
        listed.push_back(s.pilot);
        out << "  " << s.pilot << ": " << s.parameters << "\n";
    }
    return out.str();
}

nlohmann::json LabTable::Json(const std::vector<PilotStats>& table, double cap) {
    nlohmann::json pilots = nlohmann::json::array();
    for (const PilotStats& s : table) {
        // Starts as an object so that a table without kinds writes {} rather than null.
        nlohmann::json kinds = nlohmann::json::object();
        for (const auto& [name, k] : s.kinds)
            kinds[name] = {{"launched", k.launched}, {"fuel", k.fuel},   {"missile", k.missile},
                           {"shield", k.shield},     {"plane", k.plane}, {"inFlight", k.inFlight}};
        // In these braces a list made up of pairs that begin with a string becomes a JSON object,
        // while three plain numbers become an array.
        pilots.push_back(
            {{"pilot", s.pilot},
             {"skin", s.skin},
             {"parameters", s.parameters},
             {"runs", s.runs},
             {"ended", s.ended},
             {"failed", s.failed},
             {"length", {s.length[0], s.length[1], s.length[2]}},
             {"score", {s.score[0], s.score[1], s.score[2]}},
             {"aliveAt",
              {{"30", s.alive[0]}, {"60", s.alive[1]}, {"120", s.alive[2]}, {"300", s.alive[3]}}},
             {"missiles", kinds},
             {"starsPerMinute", s.starsPerMinute},
             {"pickUpsPerMinute", s.pickUpsPerMinute},
             {"collisionShare", s.collisionShare},
             {"runsOf120s", s.longRuns},
             {"runsOf120sWithEveryKind", s.longRunsWithEveryKind},
             {"survival", s.survival}});
    }
    return {{"cap", cap}, {"pilots", pilots}};
}

std::string LabTable::Csv(const std::vector<PilotStats>& table) {
    std::ostringstream out;
    out << "pilot,skin,runs,ended,failed,length_q1,length_median,length_q3,score_q1,"
           "score_median,score_q3,alive30,alive60,alive120,alive300,stars_per_min,"
           "pickups_per_min,collision_share,runs_120s,runs_120s_every_kind";
    // The first entry's kinds name the columns for all rows, which works because every entry from
    // Summarise has the same kinds in the same order.
    if (!table.empty())
        for (const auto& [name, k] : table.front().kinds)
            for (const char* f : {"launched", "fuel", "missile", "shield", "plane", "inflight"})
                out << "," << name << "_" << f;
    out << "\n";
    for (const PilotStats& s : table) {
        out << s.pilot << "," << s.skin << "," << s.runs << "," << s.ended << "," << s.failed;
        // Numbers go out with the stream's default six significant digits: 12.3456789 is written
        // as 12.3457.
        for (double v : s.length) out << "," << v;
        for (double v : s.score) out << "," << v;
        for (double v : s.alive) out << "," << v;
        out << "," << s.starsPerMinute << "," << s.pickUpsPerMinute << "," << s.collisionShare
            << "," << s.longRuns << "," << s.longRunsWithEveryKind;
        // The order of the six counts must follow the list of suffixes in the header.
        for (const auto& [name, k] : s.kinds)
            out << "," << k.launched << "," << k.fuel << "," << k.missile << "," << k.shield << ","
                << k.plane << "," << k.inFlight;
        out << "\n";
    }
    return out.str();
}
