#pragma once
// Reading a configuration file of either layout into the editor's model. The reader does not
// parse a grammar: it looks for fixed fragments of text anywhere in each upper-cased line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_settings.h"
#include "files/failure.h"

namespace editor {

// Changes the fields of `settings` that one line (without its line end) names.
void parse_config_line(std::string_view line, EditorSettings& settings);

// The reader's steps on a line, in the order it takes them.
enum class ReaderStep : std::uint8_t { comment, scanner, comment_path, log_path, yes, no, archiver, convert };

// What one step of the reader did with a line.
struct StepReport {
    ReaderStep step;
    std::string_view word;      // the fragment that set the step going: ";", "VIRUS", "MENT FILE", "YES", ...
    std::string_view fragment;  // the fragment that named what the step set; empty when it set nothing
    std::size_t flag = 0;       // yes, no: the row of kFlags it set
    int code = 0;               // scanner: the scanner it set; archiver, convert: the archiver code
};

// Whether a ";" makes a line a comment, as it does for the reader.
enum class CommentRule : std::uint8_t { applies, ignored };

// parse_config_line that tells what it did: `steps` gets one report for each setting a step set,
// in the order set, and one with an empty fragment for each step that ran and set nothing (a
// comment, a path line without "=", "YES" naming no flag). With CommentRule::ignored a ";" is
// taken as any other character, to tell what a line would do without it.
void explain_config_line(std::string_view line, EditorSettings& settings, std::vector<StepReport>& steps,
                         CommentRule rule = CommentRule::applies);

// Gets every line of a file as read, for the list window.
using LineSink = std::function<void(std::string_view line)>;

enum class ReadStatus {
    read,
    not_found,  // missing, unreadable, not a regular file or empty: nothing was read and the model is unchanged
    failed,     // a read error part way: the lines before it have been taken
};

// Reads the file line by line into `settings`, holding no more than one line at a time. A line
// ends at LF, with a CR before it dropped, or at a lone CR; it keeps at most kLongestLine bytes
// (korwin/line_splitter.h). Only a regular file is read, and nothing is waited for: a FIFO or a
// device is not found. When not all was read, `failure` (if given) says why: the system's
// reason, files::kNotRegularFile or files::kEmptyFile.
ReadStatus read_config_file(const std::string& path, EditorSettings& settings, const LineSink& on_line = {},
                            files::Failure* failure = nullptr);

// Fills the front of `buffer` with the next piece of a file: the number of bytes, 0 at its end,
// or less than 0 for a read error.
using PieceReader = std::function<std::ptrdiff_t(std::span<char> buffer)>;

// read_config_file over the pieces `read_piece` gives, one after another.
ReadStatus read_config_pieces(const PieceReader& read_piece, EditorSettings& settings, const LineSink& on_line = {});

// Gets every line of a file as read with the place of its first byte in the file.
using PlacedLineSink = std::function<void(std::string_view line, std::uint64_t at)>;

// read_config_pieces that tells where each line starts.
ReadStatus read_config_placed(const PieceReader& read_piece, EditorSettings& settings, const PlacedLineSink& on_line);

// read_config_file for bytes already in memory.
void read_config_bytes(std::string_view bytes, EditorSettings& settings, const LineSink& on_line = {});

}  // namespace editor
