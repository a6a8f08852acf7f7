#pragma once
// Writing a whole file so that no partial file ever stands under its name: the content goes to a
// temporary file beside it, which takes the name only when it is complete and on disk. A file
// that must not exist yet is committed (an existing one is never truncated or replaced); one
// that may replace the file there is committed by new_file_replace.
#include <string>
#include <string_view>

namespace config {

enum class NewFileStatus {
    ok,
    exists,         // committing: a file of that name exists (or appeared while the content was written)
    cannot_create,  // the temporary file cannot be made there
    write_failed,   // writing or finishing failed; nothing is left behind
};

struct NewFile {
    std::string path;       // the name to create
    std::string temp_path;  // the temporary file beside it, while one exists
    int fd = -1;
    int error = 0;          // errno of the last failure
};

// Creates the temporary file. On any status but ok, nothing is left behind.
NewFileStatus new_file_open(NewFile& file, std::string path);
NewFileStatus new_file_write(NewFile& file, std::string_view bytes);
// Flushes the content to disk and gives it the name, unless a file of that name exists by now.
NewFileStatus new_file_commit(NewFile& file);
// Flushes the content to disk and gives it the name in one step, replacing a file of that name,
// whose permission bits the new file takes over.
NewFileStatus new_file_replace(NewFile& file);

// The three steps in one: opens, writes `bytes`, then ends with new_file_commit or new_file_replace.
NewFileStatus new_file_save(NewFile& file, std::string path, std::string_view bytes,
                            NewFileStatus (*commit_or_replace)(NewFile&));

}  // namespace config
