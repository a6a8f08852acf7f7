#pragma once
// Writing a whole file so that no partial file ever stands under its name. The content goes to a
// file without a name in the target's directory or, where the file system has no such files, to
// one under a short temporary name there; it takes the target's name only when it is complete
// and on disk. Whatever is unfinished goes with its owner, on every path. A file that must not
// exist yet is committed (an existing one is never truncated or replaced); one that may take the
// place of a file there is put in by new_file_replace.
#include <string>
#include <string_view>

#include "files/file_io.h"

namespace files {

enum class NewFileStatus {
    ok,
    exists,         // committing: a file of that name exists (or appeared while the content was written)
    cannot_create,  // the file cannot be made there
    write_failed,   // writing or finishing failed; nothing is left behind
};

// The file being written. Whatever its owner has not finished goes with it: the file and its
// temporary name, if it has one.
struct NewFile {
    FileSizeSignalIgnored writing;  // a file size limit is a write error, as long as the file is written
    std::string path;               // the name to give it
    std::string temp_path;          // its short temporary name, while it has one
    Fd fd;                          // open for reading and writing
    int error = 0;                  // errno of the last failure

    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
};

// Makes the file in the directory of `path`, without a name where the file system allows it.
// It gets the permissions the umask gives any new file. On any status but ok nothing is left.
NewFileStatus new_file_open(NewFile& file, std::string path);
// new_file_open as on a file system whose files all have names: under a short temporary name,
// so that any name the directory takes can be the target.
NewFileStatus new_file_open_named(NewFile& file, std::string path);
NewFileStatus new_file_write(NewFile& file, std::string_view bytes);
// Flushes the content to disk and gives it the name, unless a file of that name exists by now.
NewFileStatus new_file_commit(NewFile& file);
// Flushes the content to disk and gives it the name in one step, replacing a file of that name.
NewFileStatus new_file_replace(NewFile& file);

// A new file of `bytes` at `path`: opens, writes, commits.
NewFileStatus new_file_save(NewFile& file, std::string path, std::string_view bytes);

}  // namespace files
