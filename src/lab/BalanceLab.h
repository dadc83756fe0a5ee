#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/LabRun.h"

/// The balance lab: plays K runs per pilot (and skin), each a fresh start of the game
/// program, headless, in parallel processes, and collects what each run's report says.
class BalanceLab {
public:
    struct Options {
        std::string program;              ///< the game program to start
        std::string assets;               ///< its assets folder (empty: its own)
        std::vector<std::string> pilots;  ///< empty: every pilot
        std::vector<int> skins{0};
        int runs = 500;               ///< runs per pilot and skin
        double cap = 600;             ///< seconds a run may last at most
        int jobs = 0;                 ///< processes at once; 0: one per core
        uint32_t seed = 1;            ///< the first run's seed (run i of every pilot gets seed + i)
        std::string out = "balance";  ///< folder of the table, JSON, CSV and plot
        bool progress = true;
    };

    /// Reads the lab's command line; on a bad argument returns nothing and sets `error`.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();

    /// Plays every run and returns them in the order of pilots, skins and seeds.
    static std::vector<LabRun> Play(const Options& options);
    /// Plays, then writes table.txt, lab.json, lab.csv and survival.svg into `out`, prints
    /// the table; returns the exit status.
    static int Main(int argc, char** argv);
};
