// The ztag program on real archives in a scratch directory, with the real zip and unzip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "korvant/version.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using testsupport::ProcessResult;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;
using ztagtest::added;
using ztagtest::listed_only;
using ztagtest::put_archive;
using ztagtest::put_archive_with_comment;
using ztagtest::zip_comment;
using ztagtest::Ztag;
namespace fs = std::filesystem;

// Spelled out here instead of taken from usage_text(), so that an accidental change to the
// program's text fails these tests. The byte E1 is ß in code page 437.
const std::string kUsageBytes =
    "\n Korvant's ZTAG [ The Sparing .ZIP Tagger ]"
    "\n\n  Doesn't comment the .ZIP unless it NEEDS to!"
    "\n  Part of KORVANT 5.0\xE1"
    "\n\n  Usage:   ZTAG [commentfile]"
    "\n\n           ZTAG c:comment.txt"
    "\n           ZTAG d:pcbcomment.pcb"
    "\n           ZTAG d:wc30comment.bbs"
    "\n\n";

const std::string kOtherComment = "OTHER COMMENT";

TEST_F(Ztag, UsageTextTouchesNothing) {
    put_archive(dir, "a.zip");
    write_file(dir.file("comment.txt"), "comment\r\n");
    const auto before = snapshot();
    // The first element names its type because the list's element type is deduced from it; the
    // bare braces after it have none of their own. The last case shows that a question mark in the
    // first argument wins even when more arguments follow.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"?"}, {"/?"}, {"com?ment.txt"}, {"comment.txt?", "more"}}) {
        const auto r = run(args, {"LC_ALL=C"});
        EXPECT_EQ(r.exit_code, 0) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, kUsageBytes) << ::testing::PrintToString(args);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Ztag, UsageShowsEszettOnAUtf8Terminal) {
    const auto r = run({}, {"LC_ALL=C.UTF-8"});
    std::string expected = kUsageBytes;
    // The source literal is UTF-8, so one byte becomes the two bytes C3 9F. Only the locale
    // differs from the runs above, which expect the single byte.
    expected.replace(expected.find('\xE1'), 1, "ß");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, expected);
}

// Command lines as a user types them: what each prints on standard output and standard error,
// its exit code, and whether the archive got the comment.
TEST_F(Ztag, CommandLines) {
    const std::string version = "ztag " + std::string(korvant::kVersion) + "\n" + std::string(korvant::kVersionNotice);
    const std::string summary = "ztag: 1 commented, 0 already carrying the comment, 0 failed\n";
    // A lone "--" asks for the usage text, while an argument after it is taken as a file name even
    // when it looks like an option. An unknown option such as -x is also tried as a file name.
    // Exit code 1 stands here for a comment file that cannot be opened, 2 for an archiver that
    // cannot be found.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string out, err;
        int exit_code;
        bool commented;
    } cases[] = {
        {{"--help"}, {}, kUsageBytes, "", 0, false},
        {{"-h"}, {}, kUsageBytes, "", 0, false},
        {{"--help", "c.txt"}, {}, kUsageBytes, "", 0, false},
        {{"--version"}, {}, version, "", 0, false},
        {{"--"}, {}, kUsageBytes, "", 0, false},
        {{"--", "-h"}, {}, "\n  a.zip --> Added -h\n", summary, 0, true},
        {{"--", "--help"}, {}, "\n  a.zip --> Added --help\n", summary, 0, true},
        {{"--", "--version"}, {}, "\n Error opening --version\n", "", 1, false},
        {{"-x"}, {}, "\n Error opening -x\n", "", 1, false},
        {{"missing.txt"}, {}, "\n Error opening missing.txt\n", "", 1, false},
        {{"c.txt"}, {}, "\n  a.zip --> Added c.txt\n", summary, 0, true},
        {{"c.txt", "ignored", "--help"}, {}, "\n  a.zip --> Added c.txt\n", summary, 0, true},
        {{"c.txt"}, {"ZTAG_ARCHIVER=zip"}, "\n  a.zip --> Added c.txt\n", summary, 0, true},
        {{"c.txt"}, {"ZTAG_ARCHIVER=no-such-zipper"}, "", "ztag: no-such-zipper: not found\n", 2, false},
        {{"c.txt"}, {"ZTAG_ARCHIVER=zip", "PATH=/nonexistent"}, "", "ztag: zip: not found\n", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env));
        // Each case starts from an empty directory, since a comment left in a.zip by one case
        // would turn the next one's "Added" line into a plain listing.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        // Files named -h and --help exist, so "-- -h" can succeed. There is none named --version,
        // which is why "-- --version" ends in an open error.
        for (const std::string name : {"c.txt", "-h", "--help"}) write_file(dir.file(name), "the comment\n");
        put_archive(dir, "a.zip");
        std::vector<std::string> env = c.env;
        env.push_back("LC_ALL=C");
        const auto r = run(c.args, env);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.exit_code, c.exit_code);
        // zip drops the final line end, so the 12 bytes of the file become an 11-byte comment. An
        // archive left alone must give the empty string, which differs from the "<no end record>"
        // of a damaged one.
        EXPECT_EQ(zip_comment(dir.file("a.zip")), c.commented ? "the comment" : "");
        // Comparing the whole directory also catches a temporary file left behind by ztag or zip.
        EXPECT_EQ(testsupport::names_in(dir.path()), (std::vector<std::string>{"--help", "-h", "a.zip", "c.txt"}));
    }
}

TEST_F(Ztag, CommentFileThatCannotBeUsedStopsBeforeAnyArchive) {
    put_archive(dir, "a.zip");
    put_archive(dir, "b.zip");
    mkdir(dir.file("folder").c_str(), 0755);
    // Opening a FIFO for reading blocks until a writer comes, and none does here. A ztag that
    // simply opened it would hang, which the timed_out check below reports.
    mkfifo(dir.file("fifo").c_str(), 0644);
    const auto before = snapshot();
    for (const std::string name : {"missing.txt", "folder", "fifo"}) {
        const auto r = run({name});
        EXPECT_FALSE(r.timed_out) << name;
        EXPECT_EQ(r.exit_code, 1) << name;
        EXPECT_EQ(r.out, "\n Error opening " + name + "\n");
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Ztag, CommentTooLongForAZipCommentIsRefused) {
    put_archive(dir, "a.zip");
    // The file has 40001 + 30001 = 70002 bytes. Neither line is too long by itself, so the limit
    // has to be applied to the whole comment, and dropping the last line end still leaves 70001,
    // above 65535.
    write_file(dir.file("long.txt"), std::string(40000, 'x') + "\n" + std::string(30000, 'y') + "\n");
    const auto before = snapshot();
    const auto r = run({"long.txt"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ztag: the comment in long.txt is too long for a ZIP comment (at most 65535 bytes)\n");
    EXPECT_EQ(snapshot(), before);
}

// Refused before the comment file is read or any archive looked at.
TEST_F(Ztag, BadJobCountIsRefusedBeforeAnythingIsTouched) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "a.zip");
    // The script leaves its mark in tools, not in dir, so a run of the archiver is noticed
    // separately from a change to the archives.
    const std::string archiver = fake_archiver("touch '" + tools.file("ran") + "'");
    const auto before = snapshot();
    // These values cover zero, a sign, trailing characters, a fraction and a number beyond 64
    // bits. " 2" and "+2" are here because the strtol family accepts a leading blank or plus sign,
    // so a parser built on it needs a check of its own.
    for (const std::string value : {"0", "-1", "abc", "2x", " 2", "+2", "1.5", "99999999999999999999999"}) {
        const auto r = run({"c.txt"}, {"ZTAG_JOBS=" + value, "ZTAG_ARCHIVER=" + archiver});
        EXPECT_EQ(r.exit_code, 1) << value;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ztag: ZTAG_JOBS is not a number from 1 up: " + value + "\n");
    }
    EXPECT_FALSE(testsupport::file_exists(tools.file("ran")));
    EXPECT_EQ(snapshot(), before);
}

// Run as from a shell, SIGPIPE at its default: output that cannot be written stops the pass
// before its next archive; a closed pipe ends ztag quietly, as it would any filter.
TEST_F(Ztag, OutputThatCannotBeWrittenStopsThePass) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "a.zip");
    const std::string fifo = tools.file("pipe");
    // Opening a FIFO for writing alone would block until a reader comes. Descriptor 3 is therefore
    // opened for both directions first, and "3<&-" closes it once standard output is attached. The
    // first write then raises SIGPIPE, seen here as 128 + 13 = 141 with nothing on standard error.
    const struct {
        const char* what;
        std::string redirect;
        int exit_code;
        std::string err;
    } outputs[] = {
        {"full disk", "exec >/dev/full", 3, "ztag: cannot write to standard output: No space left on device\n"},
        // The FIFO's only reader goes before ztag starts.
        {"closed pipe", "rm -f '" + fifo + "' && mkfifo '" + fifo + "' && exec 3<>'" + fifo + "' >'" + fifo + "' 3<&-",
         128 + SIGPIPE, ""},
        {"closed standard output", "exec >&-", 3, "ztag: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto& output : outputs) {
        // The usage text has to fail in the same way as the pass, so both are run against each
        // kind of output.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"c.txt"}, {"?"}}) {
            SCOPED_TRACE(std::string(output.what) + " " + args.front());
            // sh receives the path of ztag as $0 and the arguments as "$@". The exec replaces the
            // shell, so ztag inherits the redirected descriptors and its own exit status or signal
            // is what run_process sees.
            std::vector<std::string> argv = {"sh", "-c", output.redirect + " && exec \"$0\" \"$@\"",
                                             testsupport::bin_path("ztag")};
            argv.insert(argv.end(), args.begin(), args.end());
            const auto r = testsupport::run_process(argv, {.cwd = dir.path()});
            EXPECT_EQ(r.exit_code, output.exit_code);
            EXPECT_EQ(r.err, output.err);
        }
    }
    // The pass stopped at its first line: no archive was written unseen.
    EXPECT_EQ(zip_comment(dir.file("a.zip")), "");
}

TEST_F(Ztag, NoArchivesNoOutput) {
    write_file(dir.file("comment.txt"), "comment\n");
    // The name contains .zip but does not end in it, so it is no archive for the pass, and without
    // archives not even an empty line is printed.
    put_archive(dir, "archive.zip.bak");
    const auto r = run({"comment.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
}

// An archive without a comment already matches an empty comment file. It is listed without
// "Added", counted as already carrying the comment, and its bytes stay the same.
TEST_F(Ztag, EmptyCommentFileIsFoundEverywhere) {
    write_file(dir.file("empty.txt"), "");
    put_archive(dir, "a.zip");
    const auto before = snapshot();
    const auto r = run({"empty.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "\n  a.zip\n");
    EXPECT_EQ(r.err, "ztag: 0 commented, 1 already carrying the comment, 0 failed\n");
    EXPECT_EQ(snapshot(), before);
}

struct Shape {
    // Becomes the last part of the test's name, so it must be unique among the shapes and consist
    // of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    std::string file;
};

// GoogleTest finds this overload through the type's namespace. Without it a failing test would
// describe its parameter as a dump of the struct's raw bytes.
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// Ztag supplies the directories and the run helper, and WithParamInterface supplies GetParam(), so
// TEST_P can use both.
class CommentShapes : public Ztag, public ::testing::WithParamInterface<Shape> {};

// Already commented, commented otherwise, not commented: only the last two get the comment,
// exactly as zip stores it, and a second run changes nothing.
TEST_P(CommentShapes, CommentsExactlyTheArchivesThatLackItOnce) {
    write_file(tools.file("c.txt"), GetParam().file);
    // The expected comment comes from zip itself, not from a copy of its rules in this test. It is
    // made in tools so that the scratch archive never lies in the directory ztag goes through.
    const std::string reference = ztagtest::comment_stored_by_zip(tools, "c.txt");
    write_file(dir.file("c.txt"), GetParam().file);
    write_file(tools.file("other.txt"), kOtherComment);
    put_archive(dir, "already.zip");
    put_archive(dir, "other.zip");
    put_archive(dir, "none.zip");
    ASSERT_TRUE(ztagtest::zip_set_comment(dir, "already.zip", "c.txt"));
    ASSERT_TRUE(ztagtest::zip_set_comment(dir, "other.zip", tools.file("other.txt")));
    // Kept as whole bytes because the comment alone would not show whether the archive was
    // needlessly written again with the same text.
    const std::string already_bytes = read_file(dir.file("already.zip"));

    const auto first = run({"c.txt"});
    EXPECT_EQ(first.exit_code, 0) << first.out;
    EXPECT_TRUE(listed_only(first.out, "already.zip")) << first.out;
    EXPECT_TRUE(added(first.out, "other.zip", "c.txt")) << first.out;
    EXPECT_TRUE(added(first.out, "none.zip", "c.txt")) << first.out;
    EXPECT_EQ(read_file(dir.file("already.zip")), already_bytes);
    for (const std::string archive : {"already.zip", "other.zip", "none.zip"}) {
        EXPECT_EQ(zip_comment(dir.file(archive)), reference) << archive;
        const auto shown = testsupport::run_process({"unzip", "-z", archive}, {.cwd = dir.path()});
        EXPECT_EQ(shown.exit_code, 0) << archive;
        std::string visible = reference;
        // The comment stored from a file with CR LF line ends keeps its carriage returns, while
        // the text unzip displays is expected without them. The stored bytes were compared exactly
        // just above, so nothing is lost by dropping them here.
        std::erase(visible, '\r');
        EXPECT_NE(shown.out.find(visible), std::string::npos) << archive << ": " << shown.out;
    }

    // Taken after the first run, when all three archives carry the comment; the second run must
    // list them without "Added" and leave the directory as it was.
    const auto after_first = snapshot();
    const auto second = run({"c.txt"});
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.out.find("Added"), std::string::npos) << second.out;
    for (const std::string archive : {"already.zip", "other.zip", "none.zip"})
        EXPECT_TRUE(listed_only(second.out, archive));
    EXPECT_EQ(snapshot(), after_first);
}

// The shapes vary the line ends, the length of the last line and very short files, where a
// comparison near the end of the comment most easily goes wrong. A line holding just a dot ends
// the comment for zip -z. The shape with a NUL gives its length of 29, because a string built from
// the literal alone would stop at the NUL. The lambda names each test after its shape.
INSTANTIATE_TEST_SUITE_P(
    Ztag, CommentShapes,
    ::testing::Values(
        Shape{"CrLfLines", "First line of the comment\r\nSecond line here\r\n"},
        Shape{"LfLines", "First line of the comment\nSecond line here\n"},
        Shape{"NoLineEnd", "First line of the comment\nno line end"}, Shape{"OneCrLfLine", "only one line here\r\n"},
        Shape{"OneLfLine", "only one line here\n"}, Shape{"ShortLastLfLine", "a longer first line\nend\n"},
        Shape{"ShortLastCrLfLine", "a longer first line\r\nend\r\n"}, Shape{"BlankLinesAtTheEnd", "some text\n\n"},
        Shape{"DotLineEndsTheText", "kept text\n.\ndropped\n"},
        Shape{"DotLineBeforeALongLastLine", "kept text\n.\na longer dropped line\n"},
        Shape{"NulInTheLastLine", std::string("kept text\nline\0 never stored\n", 29)}, Shape{"TwoBytesLf", "a\n"},
        Shape{"TwoBytesCrLf", "\r\n"}, Shape{"TwoBytes", "ab"}, Shape{"ThreeBytes", "ab\n"},
        Shape{"FourBytesCrLf", "ab\r\n"}, Shape{"FiveBytesTwoLines", "a\nbc\n"}, Shape{"EightBytes", "1234567\n"},
        Shape{"NineBytesCrLf", "1234567\r\n"}, Shape{"NineBytesLf", "12345678\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ztag, HostileNamesAreCommentedAndRunNothing) {
    write_file(dir.file("c.txt"), "Visit our board\r\n");
    // If a name reached a shell unquoted, the touch commands in it would create pwned files.
    // "-z.zip" could be taken for an option, and the two names in capitals show that the case of
    // the suffix does not matter.
    const std::vector<std::string> archives = {
        "a;touch pwned1;.zip", "$(touch pwned2).zip",
        "`touch pwned3`.zip",  "it's \"quoted\".zip",
        "with  blanks .zip",   "-z.zip",
        "x&&touch pwned4.zip", "pipe|touch pwned5.zip",
        "in<out>.zip",         "new\nline.zip",
        "UPPER.ZIP",           "Mixed.Zip",
    };
    for (const auto& name : archives) put_archive(dir, name);
    // Both are real archives, so treating them as .zip files by mistake would succeed and show up
    // as a comment in the checks at the end.
    put_archive(dir, "not-an-archive.zipx");
    put_archive(dir, "not-an-archive.zip.txt");

    const auto r = run({"c.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    for (const auto& name : archives) {
        EXPECT_TRUE(added(r.out, name, "c.txt")) << name;
        // zip removes the final line feed but keeps the carriage return before it: the 17 bytes of
        // the file become 16.
        EXPECT_EQ(zip_comment(dir.file(name)), "Visit our board\r") << name;
    }
    // The set puts the names in byte order for the comparison with names_in. Equality means that
    // no archive vanished and no pwned file or temporary file appeared.
    std::set<std::string> expected(archives.begin(), archives.end());
    expected.insert({"c.txt", "not-an-archive.zipx", "not-an-archive.zip.txt"});
    EXPECT_EQ(testsupport::names_in(dir.path()), std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(zip_comment(dir.file("not-an-archive.zipx")), "");
    EXPECT_EQ(zip_comment(dir.file("not-an-archive.zip.txt")), "");
}

TEST_F(Ztag, OnlyRegularFilesAreArchives) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "real.zip");
    // Every entry here has the right suffix and the wrong type. The FIFO would block a program
    // that opened it, and link.zip leads to a real archive that would otherwise be handled twice.
    mkdir(dir.file("x.zip").c_str(), 0755);
    mkfifo(dir.file("fifo.zip").c_str(), 0644);
    symlink("nowhere.zip.gone", dir.file("dangling.zip").c_str());
    symlink("real.zip", dir.file("link.zip").c_str());

    const auto r = run({"c.txt"});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.starts_with("\n  real.zip --> Added c.txt")) << r.out;
    for (const std::string skipped : {"x.zip", "fifo.zip", "dangling.zip", "link.zip"})
        EXPECT_EQ(r.out.find(skipped), std::string::npos) << skipped;
    // is_symlink looks at the link itself, so this fails if the link was replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.zip")));
    EXPECT_EQ(zip_comment(dir.file("real.zip")), "comment text");
}

// The pass stops at the archive it cannot read: those listed before it are commented, the
// others left as they are (the directory's order decides which).
TEST_F(Ztag, ArchiveThatCannotBeOpenedStopsThePass) {
    write_file(dir.file("c.txt"), "comment text\n");
    const std::vector<std::string> readable = {"one.zip", "two.zip", "three.zip", "four.zip"};
    for (const auto& name : readable) put_archive(dir, name);
    put_archive(dir, "closed.zip");
    // Mode 0 does not stop a process with root's override of file permissions, so the run below
    // passes without_root_override to have the command line wrapped.
    chmod(dir.file("closed.zip").c_str(), 0);
    const auto before = snapshot();
    const auto r = run({"c.txt"}, {}, testsupport::without_root_override);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string error = "\nProblems opening closed.zip\n";
    ASSERT_TRUE(r.out.ends_with(error)) << r.out;
    // The order of the directory is unknown, so the expected lines are gathered in the order of
    // readable and only their total length is compared. "\n  one.zip --> Added c.txt", for
    // example, adds 26 bytes. Any further output would make the sum differ.
    std::string listed_before;
    for (const auto& name : readable) {
        if (added(r.out, name, "c.txt")) {
            listed_before += "\n  " + name + " --> Added c.txt";
            EXPECT_EQ(zip_comment(dir.file(name)), "comment text") << name;
        } else {
            // An archive that was not listed must be untouched, byte for byte.
            EXPECT_EQ(read_file(dir.file(name)), before.at(name)) << name;
        }
    }
    EXPECT_EQ(r.out.size(), listed_before.size() + error.size()) << r.out;
    EXPECT_EQ(read_file(dir.file("closed.zip")), before.at("closed.zip"));
}

TEST_F(Ztag, DirectoryThatCannotBeListedIsReported) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "a.zip");
    const auto before = snapshot();
    // Mode 0111 allows files to be opened by name but not the directory to be listed. ztag can
    // still read c.txt, so the error comes from the listing and names the directory.
    chmod(dir.path().c_str(), 0111);
    const auto r = run({"c.txt"}, {}, testsupport::without_root_override);
    // Restored before snapshot(), which has to read the directory again.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, "\nProblems opening .\n");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Ztag, ArchiverGetsOneArgumentAndTheCommentFileAndNothingOfItShowsWhenItSucceeds) {
    write_file(dir.file("c.txt"), "the comment\r\n");
    put_archive(dir, "-z.zip");
    // The script prints on both outputs and records its arguments and its input in tools. Nothing
    // in it writes the archive, yet the run counts one as commented: the archiver's exit code
    // decides.
    const std::string archiver =
        fake_archiver("printf 'PROMPT\\n'\nprintf 'WARNING\\n' >&2\nprintf '%s\\n' \"$@\" > '" + tools.file("args") +
                      "'\ncat > '" + tools.file("stdin") + "'");
    const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=" + archiver});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "\n  -z.zip --> Added c.txt\n");
    EXPECT_EQ(r.err, "ztag: 1 commented, 0 already carrying the comment, 0 failed\n");
    // The "./" keeps a name that begins with a dash from being read as an option.
    EXPECT_EQ(read_file(tools.file("args")), "-z\n./-z.zip\n");
    // The archiver gets the comment file's bytes unchanged, line end included; shortening the text
    // is left to it.
    EXPECT_EQ(read_file(tools.file("stdin")), "the comment\r\n");
}

// Run with hang-ups ignored (as nohup does), the archiver ignores them too: it can finish its
// archive when the terminal goes.
TEST_F(Ztag, AnIgnoredSignalStaysIgnoredInTheArchiver) {
    write_file(dir.file("c.txt"), "the comment\r\n");
    put_archive(dir, "a.zip");
    // In the script $$ is the shell's own process number, so grep reads the signal mask of the
    // archiver and not that of grep.
    const std::string archiver = fake_archiver("grep '^SigIgn:' /proc/$$/status > '" + tools.file("ignored") + "'");
    // A signal ignored by the shell stays ignored across exec, so ztag starts with SIGHUP already
    // ignored.
    const auto r =
        testsupport::run_process({"sh", "-c", "trap '' HUP; exec \"$0\" c.txt", testsupport::bin_path("ztag")},
                                 {.cwd = dir.path(), .env = {"ZTAG_ARCHIVER=" + archiver}});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string line = read_file(tools.file("ignored"));
    ASSERT_GT(line.size(), 2u) << line;
    // The mask is hexadecimal, with signal n at bit n - 1. SIGHUP is 1, so bit 0 is tested: a
    // value ending in 1 has it set, one ending in 2 does not. stoul skips the tab after the colon.
    const unsigned long mask = std::stoul(line.substr(line.find(':') + 1), nullptr, 16);
    EXPECT_NE(mask & (1ul << (SIGHUP - 1)), 0u) << line;
}

// With standard input closed the comment file opens as descriptor 0; the archiver must still
// get the comment, not an input closed under it.
TEST_F(Ztag, ArchiverGetsTheCommentWhenOurStandardInputIsClosed) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "a.zip");
    // The shell closes descriptor 0 and then becomes ztag, whose next opened file gets the lowest
    // free number, 0.
    const auto without_input = [](const std::vector<std::string>& argv) {
        std::vector<std::string> wrapped = {"sh", "-c", "exec 0<&-; exec \"$0\" \"$@\""};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        return wrapped;
    };
    const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=zip"}, without_input);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "\n  a.zip --> Added c.txt\n");
    EXPECT_EQ(zip_comment(dir.file("a.zip")), "comment text");
}

// One archiver at a time, so that each report follows its archive's line.
TEST_F(Ztag, ArchiverFailuresAreReportedWithWhatItPrintedAndThePassGoesOn) {
    write_file(dir.file("c.txt"), "comment text\n");
    for (const std::string name : {"exits.zip", "killed.zip", "good.zip"}) put_archive(dir, name);
    // The script chooses by $2, the archive's name, which comes without "./" here as it does not
    // begin with a dash. Only good.zip gets as far as the real zip.
    const std::string archiver = fake_archiver(
        "case \"$2\" in\n"
        "  exits.zip) printf 'zip error: Zip file structure invalid (%s)\\n' \"$2\"\n"
        "             printf '\\tfrom standard error\\r\\n\\n' >&2; exit 3;;\n"
        "  killed.zip) kill -9 $$;;\n"
        "esac\n"
        "exec zip \"$@\"");
    const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=" + archiver, "ZTAG_JOBS=1"});
    EXPECT_EQ(r.exit_code, 2);
    // The "Added" line appears for failed archives too. The failure shows on standard error, in
    // the summary and in exit code 2.
    EXPECT_TRUE(added(r.out, "exits.zip", "c.txt")) << r.out;
    EXPECT_TRUE(added(r.out, "killed.zip", "c.txt")) << r.out;
    EXPECT_NE(r.err.find("\n  Problems running " + archiver +
                         " on exits.zip: exit code 3\n    zip error: Zip file structure invalid (exits.zip)"
                         "\n    \tfrom standard error"),
              std::string::npos)
        << r.err;
    // A killed archiver is reported by its signal number, not as an exit code.
    EXPECT_NE(r.err.find("\n  Problems running " + archiver + " on killed.zip: signal 9\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("\n\n"), std::string::npos) << "no blank line at the end of the archiver's text: " << r.err;
    EXPECT_TRUE(r.err.ends_with("ztag: 1 commented, 0 already carrying the comment, 2 failed\n")) << r.err;
    EXPECT_EQ(zip_comment(dir.file("exits.zip")), "");
    EXPECT_EQ(zip_comment(dir.file("good.zip")), "comment text");

    // The failed ones are tried again next time; the good one is left alone.
    const auto again = run({"c.txt"}, {"ZTAG_ARCHIVER=" + archiver});
    EXPECT_EQ(again.exit_code, 2);
    EXPECT_TRUE(listed_only(again.out, "good.zip")) << again.out;
    EXPECT_TRUE(added(again.out, "exits.zip", "c.txt")) << again.out;
}

// Info-ZIP writes its errors on standard output; they show, indented, only with the failure.
TEST_F(Ztag, WhatZipSaysShowsOnlyWhenItFails) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "good.zip");
    // Running zip -z on an archive that has a comment makes it print the old one along with its
    // prompt. The checks below make sure that neither reaches the user after a success.
    put_archive_with_comment(dir, "old.zip", "the old comment");
    // A regular file with the right suffix is enough to be handed to zip, which then refuses it
    // with exit code 3.
    write_file(dir.file("bad.zip"), "not a zip archive at all");
    const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=zip"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\n  Problems running zip on bad.zip: exit code 3\n"
                         "    \tzip warning: missing end signature--probably not a zip file (did you\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("\n    zip error: Zip file structure invalid (bad.zip)"), std::string::npos) << r.err;
    for (const std::string& text : {r.out, r.err}) {
        EXPECT_EQ(text.find("the old comment"), std::string::npos) << text;
        EXPECT_EQ(text.find("enter new zip file comment"), std::string::npos) << text;
    }
    EXPECT_EQ(zip_comment(dir.file("good.zip")), "comment text");
    EXPECT_EQ(zip_comment(dir.file("old.zip")), "comment text");
}

// Checked once, before the first archive: one message, nothing touched.
TEST_F(Ztag, ArchiverThatCannotRunIsReportedOnceBeforeAnyArchive) {
    write_file(dir.file("c.txt"), "comment text\n");
    put_archive(dir, "a.zip");
    put_archive(dir, "b.zip");
    write_file(tools.file("not-executable"), "#!/bin/sh\n");
    const auto before = snapshot();
    // An archiver given with a slash is tried as it stands and fails with the system's own
    // message, while a bare name is looked up in PATH and is "not found". The directory needs its
    // own case, because its execute bits would satisfy a plain permission check.
    const struct {
        std::string archiver, message;
    } cases[] = {
        {"/nonexistent/zipper", "ztag: /nonexistent/zipper: No such file or directory\n"},
        {"no-such-zipper-here", "ztag: no-such-zipper-here: not found\n"},
        {tools.file("not-executable"), "ztag: " + tools.file("not-executable") + ": Permission denied\n"},
        {tools.path(), "ztag: " + tools.path() + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        const auto r = run({"c.txt"}, {"ZTAG_ARCHIVER=" + c.archiver}, testsupport::without_root_override);
        EXPECT_EQ(r.exit_code, 2) << c.archiver;
        EXPECT_EQ(r.out, "") << c.archiver;
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
