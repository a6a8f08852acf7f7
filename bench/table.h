#pragma once
// The one format every benchmark speaks to bench/run: with --table, a program prints its figures
// as tab-separated rows
//     figure  ours  baseline  ratio  goal  met
// (units in the figure's name; baseline, ratio, goal and met empty where a figure has none) and
// nothing else on standard output.
#include <optional>
#include <string_view>

namespace bench {

// Whether `--table` is among the arguments; it is taken out of argv, so the rest reads as before.
bool take_table_flag(int& argc, char** argv);

struct Goal {
    enum Kind { none, value_at_most, ratio_at_most } kind = none;
    double limit = 0;
};
inline constexpr Goal no_goal{};
constexpr Goal at_most(double limit) { return {Goal::value_at_most, limit}; }
constexpr Goal ratio_at_most(double limit) { return {Goal::ratio_at_most, limit}; }

// One row; the ratio is ours / baseline, and whether the goal is met is judged here. Values are
// printed with `decimals` places.
void print_row(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals);

}  // namespace bench
