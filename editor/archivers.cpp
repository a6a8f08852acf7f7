/*
 * Holds the fixed texts of each archiver: the names and captions of its controls and the fragments
 * by which the reader knows it. Rows are found by position, so they must stay in the order of
 * ArchiverCode.
 */
#include "editor/archivers.h"

namespace editor {

// A row with one spelling leaves the second empty, which the reader takes as no fragment. LHASFX
// must come after LHA: an "ARCHIVE" line with "LHASFX" matches both rows, and the later one wins.
const std::array<ArchiverInfo, kArchiverCount> kArchivers = {{
    {kPkzip2, "RZIP2", "PKZIP 2.0", "CPKZIP2", "PKZIP 2.0", {"PKZIP2"}, {"PKZIP2"}},
    {kPkzip1, "RPKZIP1", "PKZIP 1.1", "CPKZIP1", "PKZIP 1.0", {"PKZIP1"}, {"PKZIP1"}},
    {kArj, "RARJ", "ARJ", "CARJ", "ARJ", {"ARJ"}, {"ARJ"}},
    {kLha, "RLHA", "LHA", "CLHA", "LHA", {"LHA"}, {"LHA"}, "SFX"},
    {kUc2, "RUC2", "UC II", "CUC2", "UC II", {"UC2"}, {"UC2"}},
    {kLimit, "RLIMIT", "LIMIT", "CLIMIT", "LIMIT", {"LIMIT"}, {"LIMIT"}},
    {kArc6, "RARC", "ARC", "CARC", "ARC", {"ARC6"}, {"ARC6"}},
    {kLhasfx, "RLHASFX", "LHASFX", "CLHASFX", "LHASFX", {"LHASFX"}, {"LHASFX"}},
    {kHyper, "RHYPER", "HYPER", "CHYPER", "HYPER", {"HYPER"}, {"HYPER"}},
    {kDwc, "RDWC", "DWC", "CDWC", "DWC", {"DWC"}, {"DWC"}},
    {kSqz, "RSQZ", "SQZ", "CSQZ", "SQZ", {"SQZ", "SQEEZE"}, {"SQUEEZ", "SQZ"}},
    {kHap, "RHAP", "HAP", "CHAP", "HAP", {"HAP"}, {"HAP"}},
    {kZoo, "RZOO", "ZOO", "CZOO", "ZOO", {"ZOO"}, {"ZOO"}},
    {kPak, "RPAK", "PAK", "CPAK", "PAK", {"PAK"}, {"PAK"}},
    {kRar, "RRAR", "RAR", "CRAR", "RAR", {"RAR"}, {"RAR"}},
}};

}  // namespace editor
