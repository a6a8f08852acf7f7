/*
 * Turns the editor's settings into the JSON object that show prints, and holds the help table that
 * sets its members beside those of new. The object is ordered, so the sequence of assignments here
 * is the sequence in the output. Numbers are written as stored, and names are looked up from them.
 */
#include "korcfg/settings_json.h"

#include "editor/archivers.h"
#include "format/cp437.h"
#include "format/vocabulary.h"

namespace korcfg {

nlohmann::ordered_json settings_json(const editor::EditorSettings& settings) {
    nlohmann::ordered_json json;
    json[std::string(kLogPathMember)] = config::cp437_to_utf8(settings.log_path);
    json[std::string(kCommentPathMember)] = config::cp437_to_utf8(settings.comment_path);
    // Each flag is reached through the member pointer in the editor's table, so a flag added there
    // appears here too. The choice of 1 or 0 keeps JSON from showing true or false.
    for (const editor::FlagInfo& flag : editor::kFlags) json[std::string(flag.field)] = settings.*flag.member ? 1 : 0;
    json[std::string(kScannerMember)] = settings.scanner;
    json[std::string(kArchiverMember)] = settings.archiver;
    nlohmann::ordered_json convert = nlohmann::ordered_json::array();
    nlohmann::ordered_json formats = nlohmann::ordered_json::array();
    // The place in the array gives the archiver code, counted from kFirstArchiverCode. With the
    // help text's codes from 99, a mark at place 2 is code 101, ARJ. convert gets an entry for
    // each place and formats just the marked ones, so with no marks formats is an empty array, not
    // null.
    for (std::size_t i = 0; i < settings.convert.size(); ++i) {
        convert.push_back(settings.convert[i] ? 1 : 0);
        if (settings.convert[i]) formats.push_back(archiver_name(editor::kFirstArchiverCode + static_cast<int>(i)));
    }
    json[std::string(kConvertMember)] = std::move(convert);
    // Names after the numbers, so that the members scripts read stay where they were.
    json[std::string(kScannerNameMember)] = settings.scanner == editor::kNoScanner
                                                ? nlohmann::ordered_json()
                                                : nlohmann::ordered_json(scanner_name(settings.scanner));
    // The code is tested before the lookup, so a value outside the archiver codes, such as 0,
    // gives null.
    json[std::string(kArchiverNameMember)] = editor::is_archiver_code(settings.archiver)
                                                 ? nlohmann::ordered_json(archiver_name(settings.archiver))
                                                 : nlohmann::ordered_json();
    json[std::string(kConvertFormatsMember)] = std::move(formats);
    return json;
}

std::string show_members_help() {
    // This table is written by hand: a member, code or archiver that changes in the settings or in
    // korsetup's record must be changed here as well.
    return R"(Members of show, and the member of new (korsetup's setting) that sets each:
  show             new
  log_path         log_file
  comment_path     comment_file
  use_log          keep_log
  add_comment      add_comment
  strip_comment    strip_comment
  convert_exe      expand_sfx
  delete_files     delete_old
  break_av         break_av
  list_files       list_files
  check_virus      virus_scan
  make_extra       extra_compress
  recurse          recurse_dirs
  scanner          scanner: show's 1 VIRUSCAN, 2 F-PROT, 3 TBSCAN are new's 2, 3
                   and 1 (or any other digit); show's 0 is a file without one
  scanner_name     scanner, by name: VIRUSCAN, F-PROT, TBSCAN (null: none)
  archiver         archiver, by name: show's code 99 to 113 (0 none) is the
  archiver_name    name in archiver_name: PKZIP2, PKZIP1, ARJ, LHA, UC2,
                   LIMIT, ARC6, LHASFX, HYPER, DWC, SQZ, HAP, ZOO, PAK, RAR
  convert          convert_flag.NAME, 15 marks in the order of archiver_name
  convert_formats  convert_flag.NAME by name; new's SQUEEZE is show's SQZ and
                   LHARC its LHA; ICE and LARC are not in show, UC2, LIMIT,
                   LHASFX and RAR not in new
)";
}

}  // namespace korcfg
