#pragma once
// korcfg new: the file korsetup writes, from its defaults with members set by name.
#include <string>
#include <vector>

namespace korcfg {

// `assignments` are "member=value"; each value is fitted and checked as korsetup's form field
// for the member would take it. On any error `error` says why and nothing is written.
bool write_new_config(const std::string& path, const std::vector<std::string>& assignments, std::string& error);

// The members and the values they take, for --help.
std::string new_config_help();

}  // namespace korcfg
