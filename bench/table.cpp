#include "bench/table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

bool take_table_flag(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return found;
}

namespace {

constexpr int kRatioDecimals = 2;

// The goal is judged on the values as printed, so that a row never reads "1.30 <= 1.3x: no".
double as_printed(double value, int decimals) {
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

}  // namespace

void print_row(std::string_view figure, double ours, std::optional<double> baseline, Goal goal, int decimals) {
    // A baseline of nothing has no ratio; a ratio goal then counts as missed rather than met.
    const std::optional<double> ratio =
        baseline && *baseline > 0 ? std::optional<double>(ours / *baseline) : std::nullopt;
    bool met = false;
    switch (goal.kind) {
        case Goal::none: break;
        case Goal::value_at_most: met = as_printed(ours, decimals) <= goal.limit; break;
        case Goal::ratio_at_most: met = ratio && as_printed(*ratio, kRatioDecimals) <= goal.limit; break;
    }
    std::printf("%.*s\t%s\t%s\t%s\t%s\t%s\n", static_cast<int>(figure.size()), figure.data(),
                number(ours, decimals).c_str(), baseline ? number(*baseline, decimals).c_str() : "",
                ratio ? number(*ratio, kRatioDecimals).c_str() : "", goal_text(goal).c_str(),
                goal.kind == Goal::none ? "" : met ? "yes" : "no");
}

}  // namespace bench
