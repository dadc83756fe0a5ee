/*
 * Turns a pilot's name into a pilot and lists the names that can be asked for. Names and Make both
 * walk kPatterns and build the "-keys" forms by the same rule, so the two must change together for
 * each listed name to stay makeable.
 */
#include "app/Pilot.h"

#include "app/BlindPilot.h"
#include "app/ExpertPilot.h"
#include "app/PersonPilot.h"

namespace {
using Pattern = BlindPilot::Pattern;
// The order here is the order in which Names lists the patterns, after the three named models.
constexpr Pattern kPatterns[] = {Pattern::holdDiagonal, Pattern::holdAxisX, Pattern::holdAxisY,
                                 Pattern::still,        Pattern::circle,    Pattern::zigzag,
                                 Pattern::random};
}  // namespace

const std::vector<std::string>& Pilot::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"expert", "player", "novice"};
        for (Pattern p : kPatterns) {
            n.push_back(BlindPilot::PatternName(p));
            // Standing still uses no input path at all, so it has one form.
            if (p != Pattern::still) n.push_back(std::string(BlindPilot::PatternName(p)) + "-keys");
        }
        return n;
    }();
    return names;
}

std::unique_ptr<Pilot> Pilot::Make(const std::string& name, uint32_t seed) {
    if (name == "expert") return std::make_unique<ExpertPilot>(seed);
    if (name == "player") return std::make_unique<PersonPilot>(PersonPilot::kPlayer, seed);
    if (name == "novice") return std::make_unique<PersonPilot>(PersonPilot::kNovice, seed);
    for (Pattern p : kPatterns) {
        std::string base = BlindPilot::PatternName(p);
        if (name == base) return std::make_unique<BlindPilot>(p, BlindPilot::Path::stick, seed);
        // The test for still mirrors the one in Names: "-keys" after that pattern's name falls
        // through to nullptr.
        if (p != Pattern::still && name == base + "-keys")
            return std::make_unique<BlindPilot>(p, BlindPilot::Path::keys, seed);
    }
    return nullptr;
}
