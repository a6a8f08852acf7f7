/*
 * Turns the lines of a configuration file into changes of an EditorSettings. Bytes from memory,
 * from a callback or from a locked file go through a LineSplitter, and each line it gives passes
 * through apply_line and then to the caller's sink. apply_line scans the line once for all
 * fragments and runs its steps in a fixed order on the resulting set of bits. A setting that no
 * line names keeps the value it came with. The fragment table behind the scan is built at first
 * use and shared by all later calls.
 */
#include "editor/config_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <tuple>
#include <vector>

#include "editor/archivers.h"
#include "editor/fragment_scanner.h"
#include "editor/line_splitter.h"
#include "files/file_io.h"
#include "files/journal.h"
#include "masks/ascii.h"

namespace editor {
namespace {

// The words that set a step of the reader going; the tables name what each step sets.
constexpr std::string_view kSemicolon = ";";
constexpr std::string_view kVirus = "VIRUS";
constexpr std::string_view kCommentFile = "MENT FILE";
constexpr std::string_view kLogFile = "OG FILE LOCAT";
constexpr std::string_view kYes = "YES";
// Fragments are found inside longer words too: "NOTE" holds "NO", and so clears any flag named on
// the same line.
constexpr std::string_view kNo = "NO";
constexpr std::string_view kArchive = "ARCHIVE";
constexpr std::string_view kConvert = "CONVERT";

// In the order the reader tests them: a later one overrides an earlier one.
struct ScannerFragment {
    std::string_view text;
    int scanner;
};
// A "VIRUS" line with both "F-PROT" and "RUSCAN" ends with kViruscan, wherever the two stand in
// the line.
constexpr std::array<ScannerFragment, 3> kScannerFragments = {{
    {"F-PROT", kFProt},
    {"TBSCAN", kTbscan},
    {"RUSCAN", kViruscan},
}};

using Spellings = std::array<FragmentSet, 2>;  // by the spellings of an archiver's row

// Every fragment the reader looks for, each with its bit in one scanner.
struct ReaderFragments {
    // The position of a text here is the number of its bit, so texts are only ever added at the
    // end.
    std::vector<std::string> texts;
    FragmentSet semicolon;
    FragmentSet virus, comment_file, log_file;
    FragmentSet yes, no, archive, convert;
    std::array<FragmentSet, kScannerFragments.size()> scanner_name{};
    std::array<FragmentSet, kFlagCount> flag{};
    std::array<Spellings, kArchiverCount> archiver{};
    std::array<Spellings, kArchiverCount> converted{};
    std::array<FragmentSet, kArchiverCount> convert_with_suffix{};  // fragment + convert_not_before
    FragmentScanner scanner;

    // Gives the bit of a text, adding the text if it is new. Equal texts share a bit: "LHASFX" is
    // both a fragment of its own archiver and "LHA" with its suffix. An empty text gives 0, which
    // no test of the found bits can match. The number of different texts must not exceed the bits
    // of FragmentSet.
    FragmentSet bit(std::string_view text) {
        if (text.empty()) return 0;
        auto it = std::find(texts.begin(), texts.end(), text);
        // Adding may move the vector's storage, so the iterator is taken anew from emplace before
        // the position is worked out.
        if (it == texts.end()) it = texts.emplace(it, text);
        // The 1 is a FragmentSet so that the shift is done in that type and not in int.
        return FragmentSet{1} << (it - texts.begin());
    }
};

const ReaderFragments& reader_fragments() {
    static const ReaderFragments fragments = [] {
        ReaderFragments f;
        f.semicolon = f.bit(kSemicolon);
        f.virus = f.bit(kVirus);
        for (std::size_t i = 0; i < kScannerFragments.size(); ++i) f.scanner_name[i] = f.bit(kScannerFragments[i].text);
        f.comment_file = f.bit(kCommentFile);
        f.log_file = f.bit(kLogFile);
        f.yes = f.bit(kYes);
        f.no = f.bit(kNo);
        f.archive = f.bit(kArchive);
        f.convert = f.bit(kConvert);
        for (std::size_t i = 0; i < kFlagCount; ++i) f.flag[i] = f.bit(kFlags[i].fragment);
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            const ArchiverInfo& a = kArchivers[i];
            for (std::size_t s = 0; s < a.archiver_fragments.size(); ++s)
                f.archiver[i][s] = f.bit(a.archiver_fragments[s]);
            for (std::size_t s = 0; s < a.convert_fragments.size(); ++s) {
                const std::string_view text = a.convert_fragments[s];
                f.converted[i][s] = f.bit(text);
                // Only a row with a suffix gets this bit. For LHA it stands for "LHASFX", and
                // tells apply_line when a plain "LHA" match needs a closer look.
                if (!text.empty() && !a.convert_not_before.empty())
                    f.convert_with_suffix[i] |= f.bit(std::string(text) + std::string(a.convert_not_before));
            }
        }
        // Comes last because the scanner needs the finished list, in the order that gave the bits
        // their numbers.
        f.scanner = make_fragment_scanner(std::vector<std::string_view>(f.texts.begin(), f.texts.end()));
        return f;
    }();
    return fragments;
}

// Only `text` is upper-cased for the comparison; the prefix must be in upper case already.
bool starts_with_upper(std::string_view text, std::string_view upper_prefix) {
    if (text.size() < upper_prefix.size()) return false;
    for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
        if (textwin::ascii_upper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upper_prefix[i]))
            return false;
    }
    return true;
}

// Whether some occurrence of `fragment` is not directly followed by `suffix`.
bool occurs_not_before(std::string_view line, std::string_view fragment, std::string_view suffix) {
    // Adding the lengths, rather than subtracting them, keeps a line shorter than the fragment
    // from wrapping round to a huge bound.
    for (std::size_t at = 0; at + fragment.size() <= line.size(); ++at) {
        // With "LHA" and "SFX", "LHASFX" gives false but "LHASFX LHA" gives true: after the second
        // "LHA" the line is over, so no suffix can follow.
        if (starts_with_upper(line.substr(at), fragment) &&
            !starts_with_upper(line.substr(at + fragment.size()), suffix))
            return true;
    }
    return false;
}

// The upper-cased text before the first "=", without the blanks that stood before it; a line
// without "=" leaves the path as it was.
bool take_path(std::string_view line, std::string& path) {
    // For "c:\log.txt  = x" the path becomes "C:\LOG.TXT". Blanks at the front are kept, and a
    // line that starts with "=" makes the path empty.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    std::size_t end = equals;
    while (end > 0 && line[end - 1] == ' ') --end;
    path.resize(end);
    std::transform(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(end), path.begin(), textwin::ascii_upper);
    return true;
}

// The reader's rules, once: parse_config_line runs them with a report that does nothing, which
// the compiler drops, and explain_config_line with one that keeps what each step did.
template <class Report>
void apply_line(std::string_view line, EditorSettings& settings, CommentRule rule, const Report& report) {
    if (line.empty()) return;
    const bool comments = rule == CommentRule::applies;
    // Frame lines begin with ";": the quick way out for most lines of a file.
    if (comments && line.front() == ';') return report(StepReport{ReaderStep::comment, kSemicolon});
    const ReaderFragments& f = reader_fragments();
    // One pass finds every fragment; the steps below test bits and go back to the text only for a
    // path or for a suffix.
    const FragmentSet found = scan_fragments(f.scanner, line);
    const auto has = [found](FragmentSet bits) { return (found & bits) != 0; };
    // The first of a row's spellings that the line holds.
    const auto spelling = [&has](const Spellings& bits, const auto& texts) {
        // Stops at the last spelling without testing it, so the caller must know that the line
        // holds at least one of them.
        std::size_t s = 0;
        while (s + 1 < bits.size() && !has(bits[s])) ++s;
        return std::string_view(texts[s]);
    };
    // A ";" further along also makes the whole line a comment, so the text before it sets nothing.
    if (comments && has(f.semicolon)) return report(StepReport{ReaderStep::comment, kSemicolon});

    // The steps do not exclude each other: a line may hold several of these words, and each step
    // whose word is there runs.
    if (has(f.virus)) {
        bool named = false;
        for (std::size_t i = 0; i < kScannerFragments.size(); ++i) {
            if (!has(f.scanner_name[i])) continue;
            settings.scanner = kScannerFragments[i].scanner;
            report(StepReport{ReaderStep::scanner, kVirus, kScannerFragments[i].text, 0, settings.scanner});
            named = true;
        }
        if (!named) report(StepReport{ReaderStep::scanner, kVirus});
    }
    for (const auto& [step, word, bit, path] :
         {std::tuple{ReaderStep::comment_path, kCommentFile, f.comment_file, &settings.comment_path},
          std::tuple{ReaderStep::log_path, kLogFile, f.log_file, &settings.log_path}}) {
        // take_path changes the setting while the report is being made; without a "=" the report
        // gets an empty fragment.
        if (has(bit)) report(StepReport{step, word, take_path(line, *path) ? word : std::string_view{}});
    }
    // "NO" after "YES": a line holding both ends with the flag cleared.
    for (const auto& [step, word, bit, value] :
         {std::tuple{ReaderStep::yes, kYes, f.yes, true}, std::tuple{ReaderStep::no, kNo, f.no, false}}) {
        if (!has(bit)) continue;
        bool named = false;
        for (std::size_t i = 0; i < kFlagCount; ++i) {
            if (!has(f.flag[i])) continue;
            // One line can set several flags, since each flag whose fragment is present gets the
            // same value.
            settings.*kFlags[i].member = value;
            report(StepReport{step, word, kFlags[i].fragment, i});
            named = true;
        }
        if (!named) report(StepReport{step, word});
    }
    if (has(f.archive)) {
        bool named = false;
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            if (!has(f.archiver[i][0] | f.archiver[i][1])) continue;
            const ArchiverInfo& a = kArchivers[i];
            // The last matching row decides the archiver, though each match is reported.
            settings.archiver = a.code;
            report(
                StepReport{ReaderStep::archiver, kArchive, spelling(f.archiver[i], a.archiver_fragments), 0, a.code});
            named = true;
        }
        if (!named) report(StepReport{ReaderStep::archiver, kArchive});
    }
    if (has(f.convert)) {
        bool named = false;
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            if (!has(f.converted[i][0] | f.converted[i][1])) continue;
            const ArchiverInfo& a = kArchivers[i];
            // The scan's answer stands unless the fragment with its suffix is there too.
            if (has(f.convert_with_suffix[i]) &&
                std::none_of(a.convert_fragments.begin(), a.convert_fragments.end(), [&](auto text) {
                    return !text.empty() && occurs_not_before(line, text, a.convert_not_before);
                }))
                continue;
            // Conversions add up, unlike the main archiver: each matching row is switched on, and
            // nothing here switches one off.
            settings.convert[i] = true;
            report(StepReport{ReaderStep::convert, kConvert, spelling(f.converted[i], a.convert_fragments), 0, a.code});
            named = true;
        }
        if (!named) report(StepReport{ReaderStep::convert, kConvert});
    }
}

}  // namespace

void parse_config_line(std::string_view line, EditorSettings& settings) {
    apply_line(line, settings, CommentRule::applies, [](const StepReport&) {});
}

void explain_config_line(std::string_view line, EditorSettings& settings, std::vector<StepReport>& steps,
                         CommentRule rule) {
    // Emptied first, so a vector used again for many lines holds the steps of the latest one only.
    steps.clear();
    apply_line(line, settings, rule, [&steps](const StepReport& step) { steps.push_back(step); });
}

void read_config_bytes(std::string_view bytes, EditorSettings& settings, const LineSink& on_line) {
    // The splitter carries its state from split_lines to finish_lines, which must come once, after
    // the last bytes.
    LineSplitter splitter;
    const auto take = [&settings, &on_line](std::string_view line) {
        parse_config_line(line, settings);
        if (on_line) on_line(line);
    };
    split_lines(splitter, bytes, take);
    finish_lines(splitter, take);
}

ReadStatus read_config_placed(const PieceReader& read_piece, EditorSettings& settings, const PlacedLineSink& on_line) {
    std::vector<char> buffer(std::size_t{1} << 16);
    // The first piece is read ahead of the loop so that an empty file can be told from one that
    // has ended. The loop then starts with this piece.
    std::ptrdiff_t n = read_piece(buffer);
    // An empty file, or one that fails before its first byte: no file to read here.
    if (n <= 0) return ReadStatus::not_found;
    LineSplitter splitter;
    const auto take = [&settings, &on_line, &splitter](std::string_view line) {
        parse_config_line(line, settings);
        if (on_line) on_line(line, splitter.line_start);
    };
    // The buffer is used again for each piece, while the one splitter lets a line run on from one
    // piece into the next.
    for (; n > 0; n = read_piece(buffer))
        split_lines(splitter, std::string_view(buffer.data(), static_cast<std::size_t>(n)), take);
    finish_lines(splitter, take);
    // The loop ends at 0 or below, so n still tells the end of the file from an error.
    return n < 0 ? ReadStatus::failed : ReadStatus::read;
}

ReadStatus read_config_pieces(const PieceReader& read_piece, EditorSettings& settings, const LineSink& on_line) {
    // An empty sink is passed on as empty. Wrapped in the lambda below it would look set, and
    // calling it would throw.
    if (!on_line) return read_config_placed(read_piece, settings, {});
    return read_config_placed(read_piece, settings,
                              [&on_line](std::string_view line, std::uint64_t) { on_line(line); });
}

ReadStatus read_config_file(const std::string& path, EditorSettings& settings, const LineSink& on_line,
                            files::Failure* failure) {
    const files::Fd fd = files::open_regular_file(path, failure);
    // A writer that writes it in place holds its lock until it is whole again; what one that was
    // stopped left half done is put back first.
    if (!fd || !files::lock_file_shared(fd, path, failure)) return ReadStatus::not_found;
    if (files::journal_left(path)) {
        // The shared lock is given up for the recovery and taken again afterwards, so the reading
        // below is done under a lock once more.
        files::unlock_file(fd);
        if (!files::recover_file(path, failure) || !files::lock_file_shared(fd, path, failure))
            return ReadStatus::not_found;
    }
    int error = 0;
    const ReadStatus status = read_config_pieces(
        [&fd, &error](std::span<char> buffer) {
            const std::ptrdiff_t n = files::read_some(fd.get(), buffer);
            // errno is saved at once, before a later call can change it.
            if (n < 0) error = errno;
            return n;
        },
        settings, on_line);
    // A failed first read also comes back as not_found, so the saved error decides: 0 means that
    // the file was empty.
    if (status != ReadStatus::read)
        files::fail(failure, files::Step::read, error == 0 ? files::kEmptyFile : error, path);
    return status;
}

}  // namespace editor
