/*
 * Turns progress samples into a CSV text and back, and into a picture of two step charts.
 * ProgressionPlot only builds draw commands: it groups the rows by player, picks the time axis,
 * then lays out legend, panels and lines, with later commands on top of earlier ones.
 * WriteProgressionPng feeds that list to the renderer in a hidden window and saves the pixels. The
 * rows of a player must come in order of time, since the lines join them as they stand and
 * HoursToCarLevel takes the first match.
 */
#include "app/figures/ProgressionLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/host/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GlesRenderer.h"

namespace app {
namespace {

// The parser compares this line as a whole. A change of columns must also reach the format in
// ProgressionCsv and the cell count and indexes in ParseProgressionCsv, and files with the former
// header are then refused.
constexpr const char* kHeader =
    "player,hours,play_hours,car_level,player_level,coins,diamonds,races,rewards_taken";

using engine::UIDrawCommand;
using engine::UIDrawList;

// Calls itself for the simulated players: "casual-ads-shop" loses its tail, gets the green of
// "casual-ads" and is then lightened. A name that fits nothing comes out grey.
glm::vec4 KindColour(const std::string& player) {
    if (player == "nonstop") return {0.89f, 0.42f, 0.09f, 1};
    if (player == "casual") return {0.13f, 0.42f, 0.82f, 1};
    if (player == "casual-ads") return {0.16f, 0.62f, 0.27f, 1};
    // The simulated players: the bot's colour of their kind, darker for quick buy, lighter for the
    // shop's best row.
    const auto ends = [&](const std::string& tail) {
        return player.size() > tail.size() &&
               player.compare(player.size() - tail.size(), tail.size(), tail) == 0;
    };
    const bool shop = ends("-shop");
    if (shop || ends("-quick")) {
        const std::string kind = player.substr(0, player.rfind('-'));
        // "nonstop-ads" has no colour of its own above and would turn grey, so it borrows that of
        // "nonstop".
        glm::vec4 c = KindColour(kind == "nonstop-ads" ? "nonstop" : kind);
        // Moves each channel 45% of the way to white: 0.42 becomes 0.681. Alpha is already 1 and
        // stays there.
        if (shop) c = c + (glm::vec4(1.0f) - c) * 0.45f;
        if (!shop) c = glm::vec4(glm::vec3(c) * 0.6f, 1.0f);
        return c;
    }
    return {0.4f, 0.4f, 0.4f, 1};
}

void Box(UIDrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    UIDrawCommand c;
    c.min = min;
    c.max = max;
    c.color = colour;
    list.commands.push_back(c);
}

void Label(UIDrawList& list, const std::string& text, glm::vec2 min, glm::vec2 max, float px,
           UIDrawCommand::Align align, const char* font = "body",
           glm::vec4 colour = {0.15f, 0.15f, 0.18f, 1}) {
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Text;
    c.text = text;
    c.font = font;
    c.fontSize = px;
    c.align = align;
    c.min = min;
    c.max = max;
    c.color = colour;
    list.commands.push_back(c);
}

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` intervals.
double NiceStep(double span, int most) {
    // For a span of 20 in at most 5 intervals the raw step is 4 and its power of ten 1; 1 and 2
    // fall short, so the step is 5 and four intervals result.
    const double raw = span / most;
    // The lower bound keeps the logarithm defined when the span is zero.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

std::string Number(double v) {
    char text[32];
    if (std::fabs(v - std::round(v)) < 1e-6)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Time runs along x in hours: linear for a day or three, logarithmic beyond, where a player who
// plays all day and one who plays for weeks must both show their early game.
struct TimeAxis {
    bool logarithmic = false;
    // The linear axis starts at 0 and does not use min. The logarithmic one needs min above zero
    // and below max.
    double min = 0, max = 1;  // hours
    double Fraction(double hours) const {
        if (!logarithmic) return hours / max;
        // Hours before min land on the left edge. On an axis from 0.1 to 168 hours, one hour gives
        // 1 / 3.225, about 0.31 of the width.
        return (std::log10(std::max(hours, min)) - std::log10(min)) / (std::log10(max) - std::log10(min));
    }
};

struct Tick {
    double hours;
    std::string label;
};

// Maps hours and a level to pixels. Picture y grows downwards, so level 0 lies on max.y and yMax
// on min.y; yMax must not be zero. Nothing is cut off here, so values past the ends land outside
// the panel.
struct Panel {
    glm::vec2 min, max;
    double yMax;
    TimeAxis x;
    glm::vec2 At(double hours, double y) const {
        return {min.x + static_cast<float>(x.Fraction(hours)) * (max.x - min.x),
                max.y - static_cast<float>(y / yMax) * (max.y - min.y)};
    }
};

// Draws the background first, then the grid, the axes and the title, each over the one before. The
// time labels are missing on purpose of the layout: ProgressionPlot sets them once, below the
// lower panel, because both panels share one axis.
void DrawPanel(UIDrawList& list, const Panel& p, const std::string& title, const std::vector<Tick>& ticks) {
    Box(list, p.min, p.max, {1, 1, 1, 1});
    const glm::vec4 grid{0.86f, 0.86f, 0.88f, 1}, axis{0.25f, 0.25f, 0.3f, 1};
    const double yStep = NiceStep(p.yMax, 5);
    // The small allowance keeps the top line when the added steps overshoot yMax by a rounding
    // error. A yMax of 30 gives lines at 0, 10, 20 and 30.
    for (double y = 0; y <= p.yMax + 1e-9; y += yStep) {
        const float sy = p.At(0, y).y;
        Box(list, {p.min.x, sy - 1}, {p.max.x, sy + 1}, grid);
        Label(list, Number(y), {p.min.x - 70, sy - 16}, {p.min.x - 12, sy + 16}, 24,
              UIDrawCommand::Align::Right);
    }
    for (const Tick& tick : ticks) {
        const float sx = p.At(tick.hours, 0).x;
        Box(list, {sx - 1, p.min.y}, {sx + 1, p.max.y}, grid);
    }
    Box(list, {p.min.x - 2, p.min.y}, {p.min.x + 2, p.max.y + 2}, axis);
    Box(list, {p.min.x - 2, p.max.y - 2}, {p.max.x, p.max.y + 2}, axis);
    Label(list, title, {p.min.x + 14, p.min.y + 6}, {p.max.x, p.min.y + 44}, 28,
          UIDrawCommand::Align::TopLeft, "display");
}

// A step line: flat until the level changes, then straight up.
void DrawSteps(UIDrawList& list, const Panel& p, const std::vector<std::pair<double, int>>& points,
               glm::vec4 colour) {
    const float half = 2.5f;
    // Each pair of samples gives a flat piece at the old level and a rise at the new time: level 3
    // at 1 h and level 4 at 2 h stay at 3 until 2 h. A single sample draws nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = p.At(points[i - 1].first, points[i - 1].second);
        const glm::vec2 b = p.At(points[i].first, points[i - 1].second);
        const glm::vec2 c = p.At(points[i].first, points[i].second);
        // Two samples at the same hour have no flat piece, only the rise. The ends reach half a
        // line width further so that the corners close.
        if (b.x > a.x) Box(list, {a.x - half, a.y - half}, {b.x + half, b.y + half}, colour);
        if (c.y != b.y)
            Box(list, {b.x - half, std::min(b.y, c.y) - half}, {b.x + half, std::max(b.y, c.y) + half},
                colour);
    }
}

}  // namespace

std::string ProgressionCsv(const std::vector<ProgressionRow>& rows) {
    std::ostringstream out;
    out << kHeader << "\n";
    char line[256];
    for (const auto& r : rows) {
        std::snprintf(line, sizeof line, "%s,%.4f,%.4f,%d,%d,%s,%d,%d,%d\n", r.player.c_str(), r.hours,
                      r.playHours, r.carLevel, r.playerLevel, r.coins.c_str(), r.diamonds, r.races,
                      r.rewardsTaken);
        out << line;
    }
    return out.str();
}

bool WriteProgressionCsv(const std::string& path, const std::vector<ProgressionRow>& rows,
                         std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ProgressionCsv(rows);
    // Closing first pushes out the buffered bytes, so a write that fails only then still shows in
    // the stream's state below.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Rows are appended to what the caller passes in, and those read before a bad line stay there when
// the answer is false.
bool ParseProgressionCsv(const std::string& text, std::vector<ProgressionRow>& rows) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        // Cells are split at every comma without any quoting, so a player name with a comma in it
        // gives too many cells and the line is refused.
        for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
        if (cells.size() != 9) return false;
        ProgressionRow r;
        // stod and stoi throw when a cell holds no number or one out of range; the handler turns
        // that into a plain false.
        try {
            r.player = cells[0];
            r.hours = std::stod(cells[1]);
            r.playHours = std::stod(cells[2]);
            r.carLevel = std::stoi(cells[3]);
            r.playerLevel = std::stoi(cells[4]);
            r.coins = cells[5];
            r.diamonds = std::stoi(cells[6]);
            r.races = std::stoi(cells[7]);
            r.rewardsTaken = std::stoi(cells[8]);
        } catch (const std::exception&) {
            return false;
        }
        // Coins stay text because the amounts can outgrow the built-in integers; only their
        // characters are checked.
        if (r.coins.empty() || r.coins.find_first_not_of("-0123456789") != std::string::npos) return false;
        rows.push_back(r);
    }
    return true;
}

// The answer is the hour of the first sample at or above the level, so it is as fine as the
// samples are. A player who never got there gives -1.
double HoursToCarLevel(const std::vector<ProgressionRow>& rows, const std::string& player, int carLevel) {
    for (const auto& r : rows)
        if (r.player == player && r.carLevel >= carLevel) return r.hours;
    return -1;
}

UIDrawList ProgressionPlot(const std::vector<ProgressionRow>& rows, int width, int height) {
    UIDrawList list;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Box(list, {0, 0}, {w, h}, {0.96f, 0.95f, 0.92f, 1});

    std::vector<std::string> kinds;
    std::map<std::string, std::vector<std::pair<double, int>>> cars, players;
    // These starting values are the smallest ranges drawn. With no rows at all the axes still have
    // a length and no division by zero follows.
    double hoursMax = 1;
    int carMax = 10, playerMax = 10;
    for (const auto& r : rows) {
        if (std::find(kinds.begin(), kinds.end(), r.player) == kinds.end()) kinds.push_back(r.player);
        cars[r.player].push_back({r.hours, r.carLevel});
        players[r.player].push_back({r.hours, r.playerLevel});
        hoursMax = std::max(hoursMax, r.hours);
        carMax = std::max(carMax, r.carLevel);
        playerMax = std::max(playerMax, r.playerLevel);
    }
    // Up to three days: hours in even steps. Longer: a logarithmic axis from six minutes up to
    // the next of a few calendar marks past the end.
    TimeAxis axis;
    std::vector<Tick> ticks;
    std::string axisTitle = "hours since the first start";
    if (hoursMax <= 72) {
        const double step = NiceStep(hoursMax, 10);
        // 33 hours give a step of 5 and an axis up to 35. Taking off the tiny amount keeps an end
        // that is already a multiple from gaining one more step by rounding.
        axis.max = std::ceil(hoursMax / step - 1e-9) * step;
        for (double x = 0; x <= axis.max + 1e-9; x += step) ticks.push_back({x, Number(x)});
    } else {
        static const Tick kMarks[] = {{0.1, "6 min"},  {1, "1 h"},       {6, "6 h"},        {24, "1 day"},
                                      {168, "1 week"}, {720, "30 days"}, {2160, "90 days"}, {8760, "1 year"}};
        axis.logarithmic = true;
        axis.min = kMarks[0].hours;
        // Stops at the first mark that reaches the last sample: 200 hours take the marks up to 30
        // days, and the axis ends there.
        for (const Tick& mark : kMarks) {
            ticks.push_back(mark);
            axis.max = mark.hours;
            if (mark.hours >= hoursMax) break;
        }
        axisTitle = "time since the first start (logarithmic)";
    }
    // 34 becomes 40, while 30 stays 30.
    auto roundUp = [](int v) { return std::ceil(v / 10.0) * 10; };

    Label(list, "Gearyard progression", {40, 18}, {w * 0.6f, 70}, 40, UIDrawCommand::Align::Left, "display");
    // Legend, top right, in as many rows as it needs beside the title.
    float lx = w - 40, ly = 24;
    // Entries are set from the right edge leftwards, so going backwards makes each row read in the
    // order in which the players first appear.
    for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) {
        const float textWidth = 14.0f * static_cast<float>(it->size()) + 20;
        // The width is an estimate of 14 pixels per character. The first row has to stop short of
        // the title, further rows may run almost to the left edge.
        if (lx - textWidth - 64 < (ly < 30 ? w * 0.42f : 40.0f)) {
            lx = w - 40;
            ly += 38;
        }
        lx -= textWidth;
        Label(list, *it, {lx, ly}, {lx + textWidth, ly + 40}, 26, UIDrawCommand::Align::Left);
        Box(list, {lx - 44, ly + 16}, {lx - 8, ly + 24}, KindColour(*it));
        lx -= 64;
    }

    const float left = 110, right = w - 40;
    // Each extra legend row moves the top of the plot down by its 38 pixels.
    const float plotTop = 90 + (ly - 24), plotBottom = h - 110, gap = 50;
    const float panelHeight = (plotBottom - plotTop - gap) / 2;
    const Panel car{{left, plotTop}, {right, plotTop + panelHeight}, roundUp(carMax), axis};
    const Panel player{{left, plotTop + panelHeight + gap}, {right, plotBottom}, roundUp(playerMax), axis};
    DrawPanel(list, car, "car level (highest unlocked)", ticks);
    DrawPanel(list, player, "player level", ticks);
    for (const Tick& tick : ticks) {
        const float sx = player.At(tick.hours, 0).x;
        // Centred on its tick, but slid back inside the picture at the edges.
        const float halfBox = 60, centre = std::clamp(sx, halfBox + 4, w - halfBox - 4);
        Label(list, tick.label, {centre - halfBox, plotBottom + 8}, {centre + halfBox, plotBottom + 40}, 24,
              UIDrawCommand::Align::Top);
    }
    Label(list, axisTitle, {left, h - 60}, {right, h - 20}, 28, UIDrawCommand::Align::Center);
    // Drawn after both panels so that the lines lie over the grid; where two lines meet, the
    // player who appears later is on top.
    for (const auto& kind : kinds) {
        DrawSteps(list, car, cars[kind], KindColour(kind));
        DrawSteps(list, player, players[kind], KindColour(kind));
    }
    return list;
}

bool WriteProgressionPng(const std::string& path, const std::vector<ProgressionRow>& rows,
                         const std::string& assetRoot, std::string& error,
                         const std::function<void()>& glReady) {
    constexpr int kWidth = 1280, kHeight = 960;
    try {
        engine::WindowOptions options;
        options.title = "Gearyard progression";
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.resizable = false;
        options.vsync = false;
        // The renderer's GL objects go before their context.
        engine::Window window(options);
        if (glReady) glReady();
        // Declared outside the renderer's block: the pixels are read while the renderer lives, and
        // the file is written after it is gone.
        engine::Bitmap picture;
        {
            engine::GlesRenderer renderer(assetRoot);
            // The plot is laid out for the size the window really got, which can differ from the
            // one asked for on a dense screen.
            const glm::ivec2 size = window.DrawableSize();
            const UIDrawList plot = ProgressionPlot(rows, size.x, size.y);
            // Sprites and glyphs arrive over a few frames; the picture is the settled one.
            for (int frame = 0; frame < 3; ++frame) {
                renderer.BeginFrame(size.x, size.y);
                renderer.DrawUi(plot);
                renderer.EndFrame();
            }
            renderer.WaitIdle();
            if (!renderer.ReadPixels(picture)) {
                error = "cannot read the plot's pixels";
                return false;
            }
        }
        if (!picture.SavePng(path)) {
            error = "cannot write " + path;
            return false;
        }
    } catch (const std::exception& e) {
        error = std::string("cannot render the plot: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace app
