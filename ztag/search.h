#pragma once
// The directory search: which entries of the current directory are archives to look at.
#include <string>
#include <string_view>
#include <vector>

namespace ztag {

// Ends in ".zip" in any letter case, as DOS names ignore case.
bool is_archive_name(std::string_view name);

// Regular files of the current directory with archive names, in the order the directory
// lists them. Directories, links, FIFOs and devices are skipped without being opened.
// The list is taken before any archive is rewritten, so none comes up twice.
// False when the directory cannot be read.
bool find_archives(std::vector<std::string>& names);

}  // namespace ztag
