/*
 * Draws the survival curves as SVG text built up in memory. Svg writes the background and title,
 * then the grid and axes, then a curve and a legend line for each table entry. SVG paints in
 * document order, so the curves lie on top of the grid. Two small functions map seconds and shares
 * to pixels, and everything placed inside the plot area goes through them or the same margins.
 */
#include "lab/SurvivalPlot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {
// The margins leave a plot area of 720 by 520; the wide right one holds the legend.
constexpr double kWidth = 1100, kHeight = 640;
constexpr double kLeft = 80, kRight = 300, kTop = 50, kBottom = 70;

// Distinct colours; the pilots who look at the sky get the strongest ones, the blind
// baselines the rest, drawn dashed.
const char* kSeeing[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#8c564b", "#e377c2"};
const char* kBlind[] = {"#ff7f0e", "#17becf", "#bcbd22", "#7f7f7f", "#393b79", "#ad494a", "#637939",
                        "#843c39", "#5254a3", "#8ca252", "#bd9e39", "#a55194", "#6b6ecf"};

// Decides colour set, line width and dashes; a pilot with another name is drawn as a blind one.
bool Sees(const std::string& pilot) {
    return pilot == "expert" || pilot == "player" || pilot == "novice";
}
}  // namespace

std::string SurvivalPlot::Svg(const std::vector<PilotStats>& table, double seconds) {
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Times past the end stick to the right edge. With `seconds` = 600, t = 150 lands at 80 + 720
    // * 0.25 = 260. `seconds` must be above zero, as it divides.
    auto x = [&](double t) { return kLeft + plotW * std::min(t, seconds) / seconds; };
    // SVG's y grows downwards, hence 1 - share: a share of 1 lies at 50, one of 0.25 at 50 + 520 *
    // 0.75 = 440.
    auto y = [&](double share) { return kTop + plotH * (1 - share); };
    bool severalSkins = false;
    // The skin goes into the labels only when the table holds more than one.
    for (const PilotStats& s : table) severalSkins |= s.skin != table.front().skin;

    std::ostringstream svg;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, sans-serif\">\n"
                  "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                  kWidth, kHeight, kWidth, kHeight);
    svg << buf;
    int runs = table.empty() ? 0 : table.front().runs;
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.0f\" y=\"30\" font-size=\"20\" font-weight=\"bold\">Runs still "
                  "alive by pilot (%d runs each, first run from a fresh save)</text>\n",
                  kLeft, runs);
    svg << buf;
    // Grid and axes: every 10% up, a tick every 30 s (60 s past five minutes) along.
    for (int p = 0; p <= 100; p += 10) {
        std::snprintf(
            buf, sizeof buf,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
            "<text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" text-anchor=\"end\">%d%%</text>\n",
            kLeft, y(p / 100.0), kLeft + plotW, y(p / 100.0), kLeft - 8, y(p / 100.0) + 4, p);
        svg << buf;
    }
    // The wider step starts above 400 s: 400 still gets a tick every 30 s, while 600 gets eleven
    // ticks, from 0 to 600.
    const double step = seconds > 400 ? 60 : 30;
    // The tiny margin keeps the last tick when `seconds` falls a hair short of a multiple of the
    // step.
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        std::snprintf(
            buf, sizeof buf,
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
            "<text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" text-anchor=\"middle\">%.0f</text>\n",
            x(t), kTop, x(t), kTop + plotH, x(t), kTop + plotH + 20, t);
        svg << buf;
    }
    std::snprintf(buf, sizeof buf,
                  "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                  "stroke=\"black\"/>\n"
                  "<text x=\"%.1f\" y=\"%.1f\" font-size=\"15\" text-anchor=\"middle\">seconds "
                  "into the run</text>\n"
                  "<text x=\"20\" y=\"%.1f\" font-size=\"15\" text-anchor=\"middle\" "
                  "transform=\"rotate(-90 20 %.1f)\">runs still alive</text>\n",
                  kLeft, kTop, plotW, plotH, kLeft + plotW / 2, kHeight - 20, kTop + plotH / 2,
                  kTop + plotH / 2);
    svg << buf;

    int seeing = 0, blind = 0;
    double legendY = kTop + 10;
    for (const PilotStats& s : table) {
        const bool sees = Sees(s.pilot);
        // Each group counts through its own palette and starts over at its end, so a seventh
        // seeing curve repeats the first colour.
        const char* colour =
            sees ? kSeeing[seeing++ % std::size(kSeeing)] : kBlind[blind++ % std::size(kBlind)];
        const char* dash = sees ? "" : " stroke-dasharray=\"6 4\"";
        const double width = sees ? 3 : 1.6;
        svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << width
            << "\"" << dash << " points=\"";
        // One point per whole second, stopping at `seconds` when the chart is shorter than the
        // curve. An entry without results has no points but still gets its legend line.
        for (size_t t = 0; t < s.survival.size() && t <= seconds; ++t) {
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x(static_cast<double>(t)),
                          y(s.survival[t]));
            svg << buf;
        }
        svg << "\"/>\n";
        std::string label = s.pilot;
        if (severalSkins) label += " (skin " + std::to_string(s.skin) + ")";
        // The short sample line repeats the curve's colour, width and dashes; `length[1]` is the
        // median.
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                      "stroke-width=\"%.1f\"%s/>\n"
                      "<text x=\"%.1f\" y=\"%.1f\" font-size=\"14\">%s, median %.0f s</text>\n",
                      kWidth - kRight + 20, legendY, kWidth - kRight + 55, legendY, colour, width,
                      dash, kWidth - kRight + 62, legendY + 5, label.c_str(), s.length[1]);
        svg << buf;
        legendY += 22;
    }
    svg << "</svg>\n";
    return svg.str();
}
