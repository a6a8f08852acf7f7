/*
 * Reads configuration text into EditorSettings by looking for known fragments anywhere in a line,
 * not by parsing a syntax. Bytes in memory or pieces of a file go through a LineSplitter; each
 * line it yields is given to parse_config_line and then to the caller's sink. Settings are changed
 * in place, so what no line mentions keeps the value the caller passed in, and a later line
 * overrides an earlier one. The fragment table is built once and then shared by every call.
 */
#include "korwin/config_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "config/file_io.h"
#include "korwin/archivers.h"
#include "korwin/fragment_scanner.h"
#include "korwin/line_splitter.h"

namespace korwin {
namespace {

// Every fragment the reader looks for, each with its bit in one scanner.
struct ReaderFragments {
    // A text's index here is its bit number in the sets below and in the scanner's answer, so
    // texts are only appended, never moved or removed.
    std::vector<std::string> texts;
    FragmentSet semicolon;
    FragmentSet virus, f_prot, tbscan, ruscan;
    FragmentSet comment_file, log_file;
    FragmentSet yes, no, archive, convert;
    std::array<FragmentSet, kFlagCount> flag{};
    std::array<FragmentSet, kArchiverCount> archiver{};   // any of the row's spellings
    std::array<FragmentSet, kArchiverCount> converted{};
    // Stays 0 for a row without a convert_not_before, and testing for 0 finds nothing, so such a
    // row needs no second look.
    std::array<FragmentSet, kArchiverCount> convert_with_suffix{};  // fragment + convert_not_before
    FragmentScanner scanner;

    // Gives a text its bit, adding the text on first use: the first gets 1, the third 4. A text
    // seen before gets its old bit, so rows may share one. An empty text gets no bit and is
    // therefore never found. The distinct texts must not outnumber the bits of a FragmentSet.
    FragmentSet bit(std::string_view text) {
        if (text.empty()) return 0;
        auto it = std::find(texts.begin(), texts.end(), text);
        // Adding may move the vector's storage, so the iterator is taken anew from emplace before
        // the index is computed from it.
        if (it == texts.end()) it = texts.emplace(it, text);
        return FragmentSet{1} << (it - texts.begin());
    }
};

const ReaderFragments& reader_fragments() {
    // Runs at the first call only; the language makes other threads wait until it is done.
    static const ReaderFragments fragments = [] {
        ReaderFragments f;
        f.semicolon = f.bit(";");
        f.virus = f.bit("VIRUS");
        f.f_prot = f.bit("F-PROT");
        f.tbscan = f.bit("TBSCAN");
        f.ruscan = f.bit("RUSCAN");
        f.comment_file = f.bit("MENT FILE");
        f.log_file = f.bit("OG FILE LOCAT");
        f.yes = f.bit("YES");
        f.no = f.bit("NO");
        f.archive = f.bit("ARCHIVE");
        f.convert = f.bit("CONVERT");
        for (std::size_t i = 0; i < kFlagCount; ++i) f.flag[i] = f.bit(kFlags[i].fragment);
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            const ArchiverInfo& a = kArchivers[i];
            for (std::string_view text : a.archiver_fragments) f.archiver[i] |= f.bit(text);
            for (std::string_view text : a.convert_fragments) {
                f.converted[i] |= f.bit(text);
                if (!text.empty() && !a.convert_not_before.empty())
                    f.convert_with_suffix[i] |= f.bit(std::string(text) + std::string(a.convert_not_before));
            }
        }
        // Comes last, when every text has its bit: the scanner gets the texts in bit order.
        f.scanner = make_fragment_scanner(std::vector<std::string_view>(f.texts.begin(), f.texts.end()));
        return f;
    }();
    return fragments;
}

// Upper-cases the text alone, so the prefix must already be in upper case. An empty prefix matches
// any text.
bool starts_with_upper(std::string_view text, std::string_view upper_prefix) {
    if (text.size() < upper_prefix.size()) return false;
    for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
        if (ascii_upper(text[i]) != upper_prefix[i]) return false;
    }
    return true;
}

// Whether some occurrence of `fragment` is not directly followed by `suffix`.
bool occurs_not_before(std::string_view line, std::string_view fragment, std::string_view suffix) {
    // Adding on the left keeps a line shorter than the fragment from wrapping below zero. With
    // fragment AB and suffix C, "abc" gives false, while "abc ab" gives true for its second AB.
    for (std::size_t at = 0; at + fragment.size() <= line.size(); ++at) {
        if (starts_with_upper(line.substr(at), fragment) &&
            !starts_with_upper(line.substr(at + fragment.size()), suffix))
            return true;
    }
    return false;
}

// The upper-cased text before the first "=", without the blanks that stood before it; a line
// without "=" leaves the path as it was.
void take_path(std::string_view line, std::string& path) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    // Only blanks just before the "=" go; leading ones stay, so " c:\log  =" gives " C:\LOG". A
    // line that starts with "=" empties the path.
    std::size_t end = equals;
    while (end > 0 && line[end - 1] == ' ') --end;
    // The resize comes first because transform overwrites characters and adds none.
    path.resize(end);
    std::transform(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(end), path.begin(), ascii_upper);
}

}  // namespace

// Scans the line once for all fragments, then decides nearly everything from the bits found. A
// line may hold several settings at once, since the tests below don't exclude each other.
void parse_config_line(std::string_view line, EditorSettings& settings) {
    // Frame lines begin with ";": the quick way out for most lines of a file.
    if (line.empty() || line.front() == ';') return;
    const ReaderFragments& f = reader_fragments();
    const FragmentSet found = scan_fragments(f.scanner, line);
    const auto has = [found](FragmentSet bits) { return (found & bits) != 0; };
    // A ";" further along also rules out the whole line, whatever else it holds.
    if (has(f.semicolon)) return;

    // The tests run in order and the last match wins: a line with both F-PROT and TBSCAN selects
    // TBSCAN. The word VIRUSCAN holds both VIRUS and RUSCAN, overlapping.
    if (has(f.virus)) {
        if (has(f.f_prot)) settings.scanner = kFProt;
        if (has(f.tbscan)) settings.scanner = kTbscan;
        if (has(f.ruscan)) settings.scanner = kViruscan;
    }
    if (has(f.comment_file)) take_path(line, settings.comment_path);
    if (has(f.log_file)) take_path(line, settings.log_path);
    // "NO" after "YES": a line holding both ends with the flag cleared.
    for (const auto& [word, value] : {std::pair{f.yes, true}, std::pair{f.no, false}}) {
        if (!has(word)) continue;
        for (std::size_t i = 0; i < kFlagCount; ++i) {
            // Every flag whose fragment is in the line gets the same value, not just the first.
            if (has(f.flag[i])) settings.*kFlags[i].member = value;
        }
    }
    if (has(f.archive)) {
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            // No break here: where several rows match, the last one in the table is kept.
            if (has(f.archiver[i])) settings.archiver = kArchivers[i].code;
        }
    }
    // Conversions are only switched on here. A caller who wants just those the file names must
    // clear them before reading.
    if (has(f.convert)) {
        for (std::size_t i = 0; i < kArchiverCount; ++i) {
            if (!has(f.converted[i])) continue;
            const ArchiverInfo& a = kArchivers[i];
            // The scan's answer stands unless the fragment with its suffix is there too.
            const bool named = !has(f.convert_with_suffix[i]) ||
                               std::any_of(a.convert_fragments.begin(), a.convert_fragments.end(), [&](auto text) {
                                   // An empty spelling would match at every position, so it is
                                   // passed over. This slower look is taken only when the suffixed
                                   // form was found: the line may hold the plain form elsewhere
                                   // too.
                                   return !text.empty() && occurs_not_before(line, text, a.convert_not_before);
                               });
            if (named) settings.convert[i] = true;
        }
    }
}

namespace {

// The result holds references, so the settings and the sink must outlive it. The settings already
// reflect a line when the sink sees it; an empty sink is skipped.
auto line_taker(EditorSettings& settings, const LineSink& on_line) {
    return [&settings, &on_line](std::string_view line) {
        parse_config_line(line, settings);
        if (on_line) on_line(line);
    };
}

}  // namespace

void read_config_bytes(std::string_view bytes, EditorSettings& settings, const LineSink& on_line) {
    LineSplitter splitter;
    const auto take = line_taker(settings, on_line);
    split_lines(splitter, bytes, take);
    // Needed after the last piece, for a final line that has no line end.
    finish_lines(splitter, take);
}

// read_piece returns the number of bytes it put in the buffer, 0 at the end, or a negative number
// on failure.
ReadStatus read_config_pieces(const PieceReader& read_piece, EditorSettings& settings, const LineSink& on_line) {
    // 65536 bytes, used again for each piece.
    std::vector<char> buffer(std::size_t{1} << 16);
    std::ptrdiff_t n = read_piece(buffer);
    // An empty file, or one that fails before its first byte: no file to read here.
    if (n <= 0) return ReadStatus::not_found;
    LineSplitter splitter;
    const auto take = line_taker(settings, on_line);
    // The first piece is already in the buffer, so the loop reads only after using one. The same
    // splitter serves all pieces, since a line may be cut where a piece ends.
    for (; n > 0; n = read_piece(buffer))
        split_lines(splitter, std::string_view(buffer.data(), static_cast<std::size_t>(n)), take);
    finish_lines(splitter, take);
    // On a failure midway the lines read so far have already changed the settings; nothing is
    // rolled back.
    return n < 0 ? ReadStatus::failed : ReadStatus::read;
}

// Leaves why_not untouched on success. The reason comes from opening the file or from the read
// that failed.
ReadStatus read_config_file(const std::string& path, EditorSettings& settings, const LineSink& on_line,
                            std::string* why_not) {
    int error = 0;
    const config::Fd fd = config::open_regular_file(path, error);
    ReadStatus status = ReadStatus::not_found;
    if (fd) {
        status = read_config_pieces(
            [&fd, &error](std::span<char> buffer) {
                const std::ptrdiff_t n = config::read_some(fd.get(), buffer);
                // Saved at once, before another call can change errno.
                if (n < 0) error = errno;
                return n;
            },
            settings, on_line);
    }
    if (why_not != nullptr && status != ReadStatus::read)
        *why_not = status == ReadStatus::not_found && error == 0 ? "empty" : config::error_text(error);
    // "empty" is told when the file opened and its first read gave no bytes, as no error number
    // was set then.
    return status;
}

}  // namespace korwin
