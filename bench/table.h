#pragma once
// The one format every benchmark prints its figures in. With --table, for bench/run: tab-separated
// rows
//     figure  ours  baseline  ratio  goal  met
// (units in the figure's name; baseline, ratio, goal and met empty where a figure has none) and
// nothing else on standard output. Without it, the same rows as aligned lines for people, with the
// same verdict.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Takes `--table` out of argv, so the rest reads as before, and prints every later row for
// bench/run when it was there, for people when it was not.
void take_table_flag(int& argc, char** argv);

struct Goal {
    enum Kind { none, value_at_most, ratio_at_most } kind = none;
    double limit = 0;
};
inline constexpr Goal no_goal{};
constexpr Goal at_most(double limit) { return {Goal::value_at_most, limit}; }
constexpr Goal ratio_at_most(double limit) { return {Goal::ratio_at_most, limit}; }

// One row, its line end included; the ratio is ours / baseline, and whether the goal is met is
// judged here. Values are printed with `decimals` places.
std::string row_text(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals);
// row_text on standard output.
void print_row(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals);

// The middle value (the upper one of the two middle values of an even count); `values` is not empty.
double median(std::vector<double> values);

}  // namespace bench
