#pragma once
// Real ZIP archives for the tests, made and read back with Info-ZIP zip.
#include <string>

#include "tests/support/temp_dir.h"

namespace ztagtest {

// The other archivers whose archives and readers the tests take where they are installed.
bool have_bsdtar();
bool have_7zip();

// Bytes of a small valid archive without a comment.
const std::string& plain_archive();

// Writes a copy of the plain archive as dir/name; returns its path.
std::string put_archive(const testsupport::TempDir& dir, const std::string& name);

// The same with these bytes as its ZIP comment, whatever they are (zip could not store every one).
std::string put_archive_with_comment(const testsupport::TempDir& dir, const std::string& name,
                                     const std::string& comment);

// The comment stored in an archive's end record, exactly; "<no end record>" when there is none.
std::string zip_comment(const std::string& path);

// What zip itself stores for a comment file: runs `zip -z` on a fresh archive reading the file
// as standard input, in a scratch archive in dir.
std::string comment_stored_by_zip(const testsupport::TempDir& dir, const std::string& comment_file);

// Runs `zip -z archive < comment_file` in dir; true when zip succeeded.
bool zip_set_comment(const testsupport::TempDir& dir, const std::string& archive, const std::string& comment_file);

}  // namespace ztagtest
