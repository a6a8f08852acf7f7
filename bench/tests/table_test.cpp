// The rows behind bench/run's verdict: goals judged on the values as printed, a ratio goal missed
// without a baseline to divide by, and the same verdict in the lines for people.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/table.h"

namespace {

// take_table_flag over `args` as main gets them; the arguments it leaves before argv's null.
std::vector<std::string> take_table_flag(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    bench::take_table_flag(argc, argv.data());
    EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
    return {argv.begin(), argv.begin() + argc};
}

// Sets the format as a benchmark's main does.
void use_format(bool table) {
    take_table_flag(table ? std::vector<std::string>{"bench", "--table"} : std::vector<std::string>{"bench"});
}

struct RowCase {
    const char* what;
    double ours;
    std::optional<double> baseline;
    bench::Goal goal;
    int decimals;
    const char* table_row;    // for bench/run
    const char* people_tail;  // how the line for people ends
};

const RowCase kRows[] = {
    {"no goal", 12.34, std::nullopt, bench::no_goal, 1, "f\t12.3\t\t\t\t\n", "12.3"},
    {"value under its limit", 23, std::nullopt, bench::at_most(24), 0, "f\t23\t\t\t<= 24\tyes\n", "goal <= 24: met"},
    {"value over its limit", 25, std::nullopt, bench::at_most(24), 0, "f\t25\t\t\t<= 24\tno\n", "goal <= 24: MISSED"},
    {"value printed as the limit", 24.4, std::nullopt, bench::at_most(24), 0, "f\t24\t\t\t<= 24\tyes\n",
     "goal <= 24: met"},
    {"nothing where nothing is allowed", 0, std::nullopt, bench::at_most(0), 0, "f\t0\t\t\t<= 0\tyes\n",
     "goal <= 0: met"},
    {"ratio printed as the limit", 130.4, 100.0, bench::ratio_at_most(1.3), 1, "f\t130.4\t100.0\t1.30\t<= 1.3x\tyes\n",
     "1.30x  goal <= 1.3x: met"},
    {"ratio printed over the limit", 130.6, 100.0, bench::ratio_at_most(1.3), 1, "f\t130.6\t100.0\t1.31\t<= 1.3x\tno\n",
     "1.31x  goal <= 1.3x: MISSED"},
    {"ratio without a goal", 50, 20.0, bench::no_goal, 0, "f\t50\t20\t2.50\t\t\n", "2.50x"},
    {"ratio goal without a baseline", 1, std::nullopt, bench::ratio_at_most(3), 1, "f\t1.0\t\t\t<= 3x\tno\n",
     "goal <= 3x: MISSED"},
    {"ratio goal over a baseline of nothing", 1, 0.0, bench::ratio_at_most(3), 1, "f\t1.0\t0.0\t\t<= 3x\tno\n",
     "goal <= 3x: MISSED"},
};

TEST(BenchTable, RowsForBenchRunJudgeThePrintedValues) {
    use_format(true);
    for (const RowCase& c : kRows)
        EXPECT_EQ(bench::row_text("f", c.ours, c.baseline, c.goal, c.decimals), c.table_row) << c.what;
}

TEST(BenchTable, LinesForPeopleGiveTheSameVerdict) {
    use_format(false);
    for (const RowCase& c : kRows) {
        const std::string line = bench::row_text("f", c.ours, c.baseline, c.goal, c.decimals);
        EXPECT_TRUE(line.starts_with("f ")) << c.what << ": " << line;
        EXPECT_TRUE(line.ends_with(std::string(c.people_tail) + "\n")) << c.what << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << c.what;
    }
}

TEST(BenchTable, TakeTableFlagLeavesTheOtherArguments) {
    struct FlagCase {
        std::vector<std::string> args;
        std::vector<std::string> left;
        bool table;
    };
    const FlagCase cases[] = {
        {{"bench", "a", "--table", "b"}, {"bench", "a", "b"}, true},
        {{"bench", "--table"}, {"bench"}, true},
        {{"bench", "a", "-table"}, {"bench", "a", "-table"}, false},
        {{"bench"}, {"bench"}, false},
    };
    for (const FlagCase& c : cases) {
        EXPECT_EQ(take_table_flag(c.args), c.left);
        // The format follows the flag: a row for bench/run has tabs, a line for people none.
        const std::string row = bench::row_text("f", 1, std::nullopt, bench::no_goal, 0);
        EXPECT_EQ(row.find('\t') != std::string::npos, c.table) << row;
    }
}

TEST(BenchTable, MedianIsTheMiddleValue) {
    EXPECT_EQ(bench::median({3, 1, 2}), 2);
    EXPECT_EQ(bench::median({4, 1, 3, 2}), 3);
    EXPECT_EQ(bench::median({5}), 5);
}

}  // namespace
