#pragma once
// How every operation on files here reports that it could not do its work: it returns false (or
// an empty descriptor) and fills a Failure, when it is given one, with the errno of the call that
// failed (read at once, before anything else can change it), the step that failed and the file
// the step was on. One function turns it into words.
#include <cstdint>
#include <string>

namespace files {

// What was being done when it failed; it chooses the words of failure_text.
enum class Step : std::uint8_t {
    read,       // opening or reading a file to read it
    create,     // making a new file
    write,      // writing, flushing or naming the file, or opening it to write it
    lock,       // waiting for another program that writes the file
    journal,    // keeping the old content aside in a journal, or removing that journal
    temporary,  // the temporary file that takes the file's place
    recover,    // putting back the old content that a stopped writer left in a journal
};

struct Failure {
    int error = 0;  // errno, or one of the reasons below
    Step step = Step::write;
    std::string path;   // the file the caller named
    std::string aside;  // the journal or temporary file the step was on, when not `path` itself
};

// Reasons beside errno values.
inline constexpr int kNotRegularFile = -1;  // a directory, a FIFO, a device: nothing to read or replace
inline constexpr int kDanglingLink = -2;  // a symbolic link to nothing: writing through it would make a file elsewhere
inline constexpr int kNoName = -3;        // an empty name
inline constexpr int kEmptyFile = -4;     // nothing to read
inline constexpr int kBusy = -5;          // another program kept the file locked while this one waited
inline constexpr int kBadJournal = -6;    // a journal that is not one of ours, or not whole

// The system's words for an errno value, or ours for the reasons above.
std::string error_text(int error);

// "cannot write PATH: REASON", "cannot read PATH: REASON", and with the journal or temporary file
// named where the step was on one ("cannot write PATH: journal JOURNAL: REASON").
std::string failure_text(const Failure& failure);

// Fills `failure`, when there is one; false, so that a caller can return it.
bool fail(Failure* failure, Step step, int error, const std::string& path, const std::string& aside = {});

}  // namespace files
