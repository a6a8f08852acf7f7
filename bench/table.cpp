/*
 * Turns one measured figure into a row of text with a verdict. judge formats the numbers and
 * decides the goal once, and both layouts read only the resulting cells, so the tabbed row and the
 * line for people cannot disagree. Which layout is used rests on one process-wide flag, so
 * take_table_flag has to run before the first row; until then rows come out for people.
 */
#include "bench/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace bench {

namespace {

bool g_table = false;

constexpr int kRatioDecimals = 2;
constexpr int kFigureWidth = 60;  // the widest figure, with room to spare, in lines for people

// The goal is judged on the values as printed, so that a row never reads "1.30 <= 1.3x: no".
double as_printed(double value, int decimals) {
    // With 2 decimals, 1.304 becomes 130.4, then 130, then 1.3, which equals a limit written as
    // 1.3 and so passes `<=`.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string goal_text(Goal goal) {
    char text[64];
    switch (goal.kind) {
    case Goal::none: return "";
    case Goal::value_at_most: std::snprintf(text, sizeof text, "<= %g", goal.limit); break;
    case Goal::ratio_at_most: std::snprintf(text, sizeof text, "<= %gx", goal.limit); break;
    }
    return text;
}

// A row's cells as printed.
struct Cells {
    std::string ours, baseline, ratio, goal;
    std::optional<bool> met;  // nothing without a goal
};

Cells judge(double ours, std::optional<double> baseline, Goal goal, int decimals) {
    // A baseline of nothing has no ratio; a ratio goal then counts as missed rather than met.
    const bool has_ratio = baseline && *baseline > 0;
    // The 0 is only a filler: has_ratio keeps it from being printed or judged.
    const double ratio = has_ratio ? ours / *baseline : 0;
    Cells cells{number(ours, decimals), baseline ? number(*baseline, decimals) : "",
                has_ratio ? number(ratio, kRatioDecimals) : "", goal_text(goal), std::nullopt};
    switch (goal.kind) {
    case Goal::none: break;
    case Goal::value_at_most: cells.met = as_printed(ours, decimals) <= goal.limit; break;
    case Goal::ratio_at_most: cells.met = has_ratio && as_printed(ratio, kRatioDecimals) <= goal.limit; break;
    }
    return cells;
}

// Empty cells keep their tabs, so every row has the same six columns.
std::string table_line(std::string_view figure, const Cells& c) {
    const char* met = !c.met ? "" : *c.met ? "yes" : "no";
    return std::string(figure) + '\t' + c.ours + '\t' + c.baseline + '\t' + c.ratio + '\t' + c.goal + '\t' + met + '\n';
}

std::string line_for_people(std::string_view figure, const Cells& c) {
    const std::string baseline = c.baseline.empty() ? "" : "vs " + c.baseline;
    const std::string ratio = c.ratio.empty() ? "" : c.ratio + "x";
    const std::string goal = !c.met ? "" : "goal " + c.goal + ": " + (*c.met ? "met" : "MISSED");
    char text[512];
    // A string_view need not end in a null, so its size goes in as the precision. A figure longer
    // than the width is not cut; it pushes the columns right.
    std::snprintf(text, sizeof text, "%-*.*s %10s %13s %8s  %s", kFigureWidth, static_cast<int>(figure.size()),
                  figure.data(), c.ours.c_str(), baseline.c_str(), ratio.c_str(), goal.c_str());
    std::string line = text;
    // Empty columns are still padded, which would leave blanks at the end of the line.
    line.erase(line.find_last_not_of(' ') + 1);
    return line + '\n';
}

}  // namespace

void take_table_flag(int& argc, char** argv) {
    bool found = false;
    // `kept` starts past the program name and never overtakes `i`, so no argument is overwritten
    // before it is read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    // Assigned on every call, so a later call without the flag switches back to lines for people.
    g_table = found;
}

std::string row_text(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals) {
    const Cells cells = judge(ours, baseline, goal, decimals);
    return g_table ? table_line(figure, cells) : line_for_people(figure, cells);
}

void print_row(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals) {
    std::fputs(row_text(figure, ours, baseline, goal, decimals).c_str(), stdout);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
