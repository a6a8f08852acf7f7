/*
 * Reads the current directory once and keeps the entries that pass a name test and then a type
 * test. In that order a stat is spent only on matching names whose type the directory entry leaves
 * unknown.
 */
#include "ztag/search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace ztag {
namespace {

bool is_regular_entry(DIR* dir, const dirent* entry) {
    if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_REG;
    struct stat st;
    // A link is judged as itself, and an entry that has vanished counts as not regular.
    return fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool is_archive_name(std::string_view name) {
    constexpr std::string_view kSuffix = ".zip";
    // Keeps the subtraction below inside the name; ".zip" alone passes.
    if (name.size() < kSuffix.size()) return false;
    return std::equal(kSuffix.begin(), kSuffix.end(), name.end() - kSuffix.size(),
                      [](char want, char got) { return want == std::tolower(static_cast<unsigned char>(got)); });
}

bool find_archives(std::vector<std::string>& names) {
    DIR* dir = opendir(".");
    if (dir == nullptr) return false;
    names.clear();
    for (;;) {
        // readdir returns null both at the end and on failure, and fstatat may have set errno in
        // the round before.
        errno = 0;
        // readdir_r is deprecated; readdir is safe on a stream of one's own.
        // cppcheck-suppress readdirCalled
        const dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        if (is_archive_name(entry->d_name) && is_regular_entry(dir, entry)) names.emplace_back(entry->d_name);
    }
    // Taken before closedir can change errno.
    const bool complete = errno == 0;
    closedir(dir);
    return complete;
}

}  // namespace ztag
