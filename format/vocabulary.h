#pragma once
// Labels and fixed line texts of KORVANT.CFG in both layouts. Readers match labels without
// regard to case; writers use these texts byte for byte.
#include <array>
#include <string_view>

namespace config {

// ---- DOS layout: setting lines are "\n%-11s =  %s" of a left and a right part ----

inline constexpr int kDosFormatCount = 14;
// The formats korsetup offers to convert, in the order of the file and of its flags.
inline constexpr std::array<std::string_view, kDosFormatCount> kDosFormats = {
    "PKZIP1", "PKZIP2", "SQUEEZE", "ARJ", "PAK", "ICE", "LHA", "ZOO", "HAP", "DWC", "ARC6", "LARC", "HYPER", "LHARC",
};

inline constexpr std::string_view kDosArchiverLabel = "Archiver";  // the one label on the left
inline constexpr std::string_view kDosConvertLabel = "convert";
inline constexpr std::string_view kDosCommentFileLabel = "comment file";
inline constexpr std::string_view kDosLogFileLabel = "log file location";
inline constexpr std::string_view kDosScannerLabel = "virus scanner";
inline constexpr std::string_view kDosYes = "yes";
inline constexpr std::string_view kDosNo = "no";

// The scanner that korsetup's scanner digit names; any digit but 1 to 3 (or none) means TBSCAN.
constexpr std::string_view dos_scanner_name(char digit) {
    switch (digit) {
    case '2': return "VIRUSCAN";
    case '3': return "F-PROT";
    default: return "TBSCAN";
    }
}

// ---- Both layouts: the yes/no settings, in the order in which the file holds them ----

enum class YesNo {
    strip_comment,
    add_comment,
    executables,
    extra_compress,
    recurse,
    keep_log,
    delete_files,
    list_files,
    check_virus,
    break_av,
};
inline constexpr int kYesNoCount = 10;

struct YesNoTexts {
    std::string_view dos_label;    // right part of the DOS line
    std::string_view windows_yes;  // whole Windows lines
    std::string_view windows_no;
};

inline constexpr std::array<YesNoTexts, kYesNoCount> kYesNoTexts = {{
    {"strip comment", " YES        =  strip comment", " NO         =  strip comment"},
    {"add comment", " YES        =  add comment", " NO         =  add comment"},
    {"executables", " YES        =  convert executables", " NO         =  convert executables"},
    {"make zips -ex", " YES        =  make zips -EX", " NO         =  make zips -EX"},
    {"recurse subdirs", " YES        =  Recurse Subdirs", " NO         =  Recurse Subdirs"},
    {"create log file", " YES        =  create log file ", " NO         =  create log file"},
    {"delete files", " YES        =  Delete Files", " NO         =  Delete Files"},
    {"list files before processing", " YES        =  List Files before processing",
     " NO         =  List Files before processing"},
    {"check for viruses", " YES        =  check for viruses", " NO         =  check for viruses"},
    {"break AV files", " YES        =  Break AV sealed files", " NO         =  Break AV sealed files"},
}};

constexpr const YesNoTexts& yes_no_texts(YesNo setting) { return kYesNoTexts[static_cast<int>(setting)]; }

// ---- Windows layout: whole lines ----

inline constexpr int kWindowsArchiverCount = 15;
// Indexed by archiver code - 99. ARC6 stands one blank wider than the rest, and the squeeze
// format is spelt SQEEZE as target and SQZ as format to convert.
inline constexpr std::array<std::string_view, kWindowsArchiverCount> kWindowsArchiverLines = {
    "PKZIP2      =  Archiver", "PKZIP1      =  Archiver", "ARJ         =  Archiver",  "LHA         =  Archiver",
    "UC2         =  Archiver", "LIMIT       =  Archiver", "ARC6         =  Archiver", "LHASFX      =  Archiver",
    "HYPER       =  Archiver", "DWC         =  Archiver", "SQEEZE      =  Archiver",  "HAP         =  Archiver",
    "ZOO         =  Archiver", "PAK         =  Archiver", "RAR         =  Archiver",
};
inline constexpr std::array<std::string_view, kWindowsArchiverCount> kWindowsConvertLines = {
    "PKZIP2      =  convert", "PKZIP1      =  convert", "ARJ         =  convert",  "LHA         =  convert",
    "UC2         =  convert", "LIMIT       =  convert", "ARC6         =  convert", "LHASFX      =  convert",
    "HYPER       =  convert", "DWC         =  convert", "SQZ         =  convert",  "HAP         =  convert",
    "ZOO         =  convert", "PAK         =  convert", "RAR         =  convert",
};

// Indexed by the editor's scanner number - 1 (1 VIRUSCAN, 2 F-PROT, 3 TBSCAN).
inline constexpr std::array<std::string_view, 3> kWindowsScannerLines = {
    "VIRUSCAN        = virus scanner",
    "F-PROT          = virus scanner",
    "TBSCAN          = virus scanner",
};

// Written right after the path as the editor holds it.
inline constexpr std::string_view kWindowsCommentFileSuffix = "      = comment file";
inline constexpr std::string_view kWindowsLogFileSuffix = "           = log file location";

}  // namespace config
