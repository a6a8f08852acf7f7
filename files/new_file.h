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

// The file being written. Whatever its owner has not finished goes with it: the file and its
// temporary name, if it has one.
struct NewFile {
    FileSizeSignalIgnored writing;  // a file size limit is a write error, as long as the file is written
    std::string path;               // the name to give it
    std::string temp_path;          // its short temporary name, while it has one
    Fd fd;                          // open for reading and writing

    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
};

// Each step returns false on a failure, after which nothing is left; `failure` then says why: the
// step create when the file cannot be made there, write when writing or finishing failed, and
// the errno EEXIST when committing finds a file of that name (or one appeared while the content
// was written).

// Makes the file in the directory of `path`, without a name where the file system allows it.
// It gets the permissions the umask gives any new file.
bool new_file_open(NewFile& file, std::string path, Failure* failure);
// new_file_open as on a file system whose files all have names: under a short temporary name,
// so that any name the directory takes can be the target.
bool new_file_open_named(NewFile& file, std::string path, Failure* failure);
bool new_file_write(NewFile& file, std::string_view bytes, Failure* failure);
// Flushes the content to disk and gives it the name, unless a file of that name exists by now.
bool new_file_commit(NewFile& file, Failure* failure);
// Flushes the content to disk and gives it the name in one step, replacing a file of that name.
bool new_file_replace(NewFile& file, Failure* failure);

// A new file of `bytes` at `path`: opens, writes, commits.
bool new_file_save(NewFile& file, std::string path, std::string_view bytes, Failure* failure);

}  // namespace files
