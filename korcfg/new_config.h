#pragma once
// korcfg new: the file korsetup writes, from its defaults with members set by name.
#include <string>
#include <vector>

#include "format/setup_settings.h"

namespace korcfg {

// Sets the members that `assignments` ("member=value") name, a later one winning; each value is
// fitted and checked as korsetup's form field for the member would take it. False, with `error`
// saying why, at the first one refused.
bool apply_assignments(config::SetupSettings& settings, const std::vector<std::string>& assignments,
                       std::string& error);

// korsetup's defaults with `assignments` applied, written to a new file at `path`. On any error
// `error` says why and nothing is written.
bool write_new_config(const std::string& path, const std::vector<std::string>& assignments, std::string& error);

// The members and the values they take, for --help.
std::string new_config_help();

}  // namespace korcfg
