#pragma once
// A large configuration file for the benchmarks that read one.
#include <cstddef>
#include <string>

namespace bench {

// Writes `lines` lines to `path`: files as the two editors write them, one after the other, each
// with other settings, cut after the last whole line that fits.
void make_sample_config(const std::string& path, std::size_t lines);

}  // namespace bench
