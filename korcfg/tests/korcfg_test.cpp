// korcfg run as a program, the way scripts use it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "files/file_io.h"
#include "format/dos_layout.h"
#include "format/setup_settings.h"
#include "tests/support/golden.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

// Journals that cannot go beside their file go to $XDG_STATE_HOME/korvant: for the programs these
// tests run, a directory of their own, never the user's.
class StateHome : public ::testing::Environment {
public:
    // GoogleTest calls this before the first test. The last argument lets the new value replace
    // one already set in the user's environment.
    void SetUp() override { ::setenv("XDG_STATE_HOME", dir_.path().c_str(), 1); }
    const testsupport::TempDir& dir() const { return dir_; }

private:
    // Held as a member so that the directory lasts as long as the environment object, and with it
    // through all the tests.
    testsupport::TempDir dir_;
};
// Runs during static initialisation, ahead of main, since an environment must be registered before
// the tests start. GoogleTest owns the object from then on, so it must not be deleted here.
StateHome* const g_state_home = static_cast<StateHome*>(::testing::AddGlobalTestEnvironment(new StateHome));

using testsupport::names_in;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Runs the program inside dir, so the tests can pass bare names and find the same bare names in
// the messages.
testsupport::ProcessResult korcfg(std::vector<std::string> args, const TempDir& dir) {
    args.insert(args.begin(), testsupport::bin_path("korcfg"));
    return testsupport::run_process(args, {.cwd = dir.path()});
}

// The last line has no line end, so a reader that only takes finished lines would lose the
// scanner. Byte 0x84 is ä in code page 437, and show has to give it back as UTF-8. The dot after
// it ends the hex escape; a hex digit in that place would be read as part of it.
const std::string kDosSample =
    "\r\n;   comment\r\n\r\nArchiver    =  ARJ    \r\nPKZIP1      =  convert\r\nLHARC       =  convert\r\n"
    "yes         =  strip comment\r\n\\COMMENT    =  comment file\r\nyes         =  create log file\r\n"
    "c:\\k\x84.log  =  log file location\r\nyes         =  check for viruses\r\nF-PROT      =  virus scanner";

TEST(KorcfgHelp, HelpNamesTheCommandsAndMembers) {
    TempDir dir;
    const auto r = korcfg({"--help"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    for (const char* text : {"korcfg show FILE...", "korcfg convert IN OUT", "korcfg new OUT", "convert_flag.LHARC",
                             "keep_log", "comment_file"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    EXPECT_EQ(r.err, "");
}

// Covers no command, an unknown one, and the three commands with too few operands. Standard output
// must stay empty, so a script that captures it takes no error text for a result.
TEST(KorcfgHelp, NoCommandOrAnUnknownOneIsAnError) {
    TempDir dir;
    // The first list spells out its type because the element type of the whole braced list is
    // deduced from it; the others then convert to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"frobnicate"}, {"show"}, {"convert", "a"}, {"new"}}) {
        const auto r = korcfg(args, dir);
        EXPECT_EQ(r.exit_code, 1) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// Both files feed one state, in the order given. A single value is replaced by a later one: strip
// comment goes from yes to NO, and the archiver from ARJ to RAR. The convert lines add up instead:
// PKZIP1 and LHARC from the first file stay set when the second brings ZOO.
TEST(KorcfgShow, ReadsFilesInOrderIntoOneModel) {
    TempDir dir;
    write_file(dir.file("dos.cfg"), kDosSample);
    write_file(dir.file("win.cfg"),
               " NO         =  strip comment\r\nRAR         =  Archiver\r\nZOO         =  convert\r\n");
    const auto r = korcfg({"show", "dos.cfg", "win.cfg"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto json = nlohmann::ordered_json::parse(r.out);
    // The ones in convert stand at positions 1, 3 and 12, counted from 0, and convert_formats
    // names them in that order as PKZIP1, LHA and ZOO; the file's LHARC is shown as LHA. The log
    // path c:\k comes back in capitals, while ä stays as it is.
    const auto expected = nlohmann::ordered_json::parse(R"({
        "log_path": "C:\\Kä.LOG", "comment_path": "\\COMMENT",
        "use_log": 1, "add_comment": 0, "strip_comment": 0, "convert_exe": 0, "delete_files": 0,
        "break_av": 0, "list_files": 0, "check_virus": 1, "make_extra": 0, "recurse": 0,
        "scanner": 2, "archiver": 113,
        "convert": [0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0],
        "scanner_name": "F-PROT", "archiver_name": "RAR", "convert_formats": ["PKZIP1", "LHA", "ZOO"]})");
    EXPECT_EQ(json, expected) << json.dump(2);
    EXPECT_EQ(json.dump(), expected.dump());  // the same order of members
}

TEST(KorcfgShow, StartsFromTheEditorsStartUpState) {
    TempDir dir;
    // Holds a comment and no setting. It can't be left empty, because an empty file is refused as
    // an error and would show no state at all.
    write_file(dir.file("empty-ish.cfg"), "; nothing\r\n");
    const auto r = korcfg({"show", "empty-ish.cfg"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(json["log_path"], "");
    EXPECT_EQ(json["archiver"], 0);
    EXPECT_EQ(json["scanner"], 0);
    // A list of 15 zeros, one for each format; the vector is built with its length so that a
    // missing entry fails too.
    EXPECT_EQ(json["convert"], nlohmann::ordered_json(std::vector<int>(15, 0)));
    // With no archiver chosen the name is null, not an empty string, and the same holds for the
    // scanner below.
    EXPECT_EQ(json["archiver_name"], nullptr);
    EXPECT_EQ(json["scanner_name"], nullptr);
    EXPECT_EQ(json["convert_formats"], nlohmann::ordered_json::array());
}

// One vocabulary: what show names, new takes, and the file new writes shows it back.
TEST(KorcfgShow, ItsNamesAreWhatNewTakes) {
    TempDir dir;
    // Takes assignments through the full round: new writes k.cfg from them, show reads it back,
    // and the parsed result is returned. Each call starts from the defaults, so nothing carries
    // over from the call before.
    const auto shown = [&](const std::vector<std::string>& assignments) {
        // new refuses a file that exists, so the one from the last call has to go first. Removing
        // a file that isn't there is no error, which covers the first call.
        std::filesystem::remove(dir.file("k.cfg"));
        std::vector<std::string> args = {"new", "k.cfg"};
        args.insert(args.end(), assignments.begin(), assignments.end());
        EXPECT_EQ(korcfg(args, dir).err, "") << testing::PrintToString(assignments);
        const auto r = korcfg({"show", "k.cfg"}, dir);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return nlohmann::ordered_json::parse(r.out);
    };
    // Fifteen names, each of which must come back unchanged. check must also accept the written
    // file, so the three commands agree on the vocabulary.
    for (const char* name : {"PKZIP2", "PKZIP1", "ARJ", "LHA", "UC2", "LIMIT", "ARC6", "LHASFX", "HYPER", "DWC", "SQZ",
                             "HAP", "ZOO", "PAK", "RAR"}) {
        const auto json = shown({std::string("archiver=") + name});
        EXPECT_EQ(json["archiver_name"], name);
        EXPECT_EQ(korcfg({"check", "-q", "k.cfg"}, dir).exit_code, 0) << name;
    }
    // The scanner by digit or by name, in any letter case.
    for (const auto& [value, name, number] : {std::tuple{"1", "TBSCAN", 3},
                                              {"2", "VIRUSCAN", 1},
                                              {"3", "F-PROT", 2},
                                              {"7", "TBSCAN", 3},
                                              {"TBSCAN", "TBSCAN", 3},
                                              {"viruscan", "VIRUSCAN", 1},
                                              {"F-Prot", "F-PROT", 2}}) {
        // The digit given to new is not the number show prints: 3 selects F-PROT, which show
        // numbers 2, and 1 selects TBSCAN, numbered 3. A 7 gives TBSCAN as well.
        const auto json = shown({std::string("scanner=") + value});
        EXPECT_EQ(json["scanner_name"], name) << value;
        EXPECT_EQ(json["scanner"], number) << value;
    }
    // Fourteen flags go in and eleven names come out. SQUEEZE comes back as SQZ, while ICE, LARC
    // and LHARC have no name of their own in what show prints. The result follows the order of
    // show, not the order in which the flags are given.
    std::vector<std::string> every_format;
    for (const char* format : {"PKZIP1", "PKZIP2", "SQUEEZE", "ARJ", "PAK", "ICE", "LHA", "ZOO", "HAP", "DWC", "ARC6",
                               "LARC", "HYPER", "LHARC"})
        every_format.push_back(std::string("convert_flag.") + format + "=Y");
    EXPECT_EQ(
        shown(every_format)["convert_formats"],
        nlohmann::ordered_json({"PKZIP2", "PKZIP1", "ARJ", "LHA", "ARC6", "HYPER", "DWC", "SQZ", "HAP", "ZOO", "PAK"}));
    // The table of korcfg(1) and show --help: each of korsetup's settings and the member of show it sets.
    for (const auto& [member, shown_as] : {std::pair{"strip_comment", "strip_comment"},
                                           {"add_comment", "add_comment"},
                                           {"expand_sfx", "convert_exe"},
                                           {"break_av", "break_av"},
                                           {"extra_compress", "make_extra"},
                                           {"virus_scan", "check_virus"},
                                           {"recurse_dirs", "recurse"},
                                           {"list_files", "list_files"},
                                           {"keep_log", "use_log"},
                                           {"delete_old", "delete_files"}}) {
        // Both letters are tried, since a member whose default already equals the expected value
        // would pass one of the two checks without being set at all.
        EXPECT_EQ(shown({std::string(member) + "=Y"})[shown_as], 1) << member;
        EXPECT_EQ(shown({std::string(member) + "=N"})[shown_as], 0) << member;
    }
    // Given in capitals because show puts the ASCII letters of a path in capitals; small ones
    // would not come back as they went in.
    const auto paths = shown({"log_file=C:\\L.LOG", "comment_file=C:\\C.TXT"});
    EXPECT_EQ(paths["log_path"], "C:\\L.LOG");
    EXPECT_EQ(paths["comment_path"], "C:\\C.TXT");
    // Each row has the name show prints on the left and the one new takes on the right. The blanks
    // between them are matched too, so a change in the column width must be made here as well.
    const auto help = korcfg({"show", "--help"}, dir);
    for (const char* row :
         {"  use_log          keep_log\n", "  convert_exe      expand_sfx\n", "  make_extra       extra_compress\n"})
        EXPECT_NE(help.out.find(row), std::string::npos) << row;
}

// Anything but a readable regular file is refused at once, with the reason; none is waited on.
TEST(KorcfgShow, WhatIsNotAReadableFileIsAnErrorWithItsReasonAndNothingIsPrinted) {
    TempDir dir;
    write_file(dir.file("good.cfg"), kDosSample);
    write_file(dir.file("empty.cfg"), "");
    write_file(dir.file("locked.cfg"), kDosSample);
    // Mode 0 doesn't stop root from reading, so the runs below go through without_root_override to
    // get the refusal whoever runs the tests.
    ASSERT_EQ(chmod(dir.file("locked.cfg").c_str(), 0), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // program that opened it that way would hang until the timeout.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    // /dev/zero has no end and /dev/null would read as empty, yet both get "not a regular file":
    // the kind of file decides before its content does.
    for (const Case& c :
         {Case{"missing.cfg", "No such file or directory"}, Case{"empty.cfg", "empty"},
          Case{"locked.cfg", "Permission denied"}, Case{".", "not a regular file"}, Case{"fifo", "not a regular file"},
          Case{"/dev/zero", "not a regular file"}, Case{"/dev/null", "not a regular file"}}) {
        // good.cfg comes first in each run and could be shown, but standard output must still be
        // empty: output has to wait until the last file has been read.
        const auto r = testsupport::run_process(
            testsupport::without_root_override({testsupport::bin_path("korcfg"), "show", "good.cfg", c.name}),
            {.cwd = dir.path(), .timeout_ms = 10000});
        EXPECT_FALSE(r.timed_out) << c.name;
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, "korcfg: " + c.name + ": No such file found (" + c.reason + ")\n");
    }
}

// A line without an end, however long, is cut: memory stays flat and what follows it is read.
TEST(KorcfgShow, AHugeLineIsCutAndTheLinesAfterItAreRead) {
    TempDir dir;
    const std::string path = dir.file("huge.cfg");
    const std::string before = "yes = strip comment\r\n";
    const std::string after = "\r\nyes = add comment\r\n";
    write_file(path, before);
    {
        // 256 MiB of zero bytes (a hole, so quick to make), then one more line.
        const files::Fd fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        // The first line is 21 bytes and 256u << 20 is 268,435,456, so the write lands at offset
        // 268,435,477. The gap it leaves reads as zero bytes.
        ASSERT_EQ(pwrite(fd.get(), after.data(), after.size(), static_cast<off_t>(before.size() + (256u << 20))),
                  static_cast<ssize_t>(after.size()));
    }
    // Stays empty when KORVANT_SANITIZED is defined; the run then has no memory limit and only the
    // cut itself is tested.
    std::string limit;
#ifndef KORVANT_SANITIZED
    // The shell counts this limit in units of 1024 bytes, and 131072 of them make 134,217,728
    // bytes. A reader that kept the whole line in memory would fail.
    limit = "ulimit -v 131072; ";  // 128 MiB of address space in all: half the line's size
#endif
    // The shell sets the limit on itself and then becomes korcfg through exec, so the program
    // inherits it. The timeout is longer than elsewhere because 256 MiB have to be read.
    const auto r =
        testsupport::run_process({"sh", "-c", limit + "exec \"$0\" show huge.cfg", testsupport::bin_path("korcfg")},
                                 {.cwd = dir.path(), .timeout_ms = 60000});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(json["strip_comment"], 1);
    EXPECT_EQ(json["add_comment"], 1);
}

// in.cfg sets only two things, so the rest of the output shows what conversion fills in by itself.
// The lone newline ahead of a CRLF in the strings below belongs to the expected bytes and must not
// be tidied away.
TEST(KorcfgConvert, WritesWhatTheEditorWritesAfterReadingAndNextPage) {
    TempDir dir;
    write_file(dir.file("in.cfg"), "yes = strip comment\r\nHAP = convert\r\n");
    const auto r = korcfg({"convert", "in.cfg", "out.cfg"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string out = read_file(dir.file("out.cfg"));
    // Empty paths take the Next Page defaults; the formats are the ones read, not page 2's.
    EXPECT_NE(out.find("\r\n YES        =  strip comment\n\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\nC:\\COMMENT.1      = comment file\n\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\nC:\\KORVANT.LOG           = log file location\n\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\nHAP         =  convert\r\n"), std::string::npos);
    EXPECT_EQ(out.find("PKZIP2      =  convert"), std::string::npos);

    // The dash sends the same bytes to standard output that the named file received.
    const auto to_stdout = korcfg({"convert", "in.cfg", "-"}, dir);
    EXPECT_EQ(to_stdout.exit_code, 0);
    EXPECT_EQ(to_stdout.out, out);

    // A second conversion changes nothing more, and replaces the file it is given.
    write_file(dir.file("again.cfg"), "old");
    // again.cfg exists already: convert replaces an existing OUT, where new refuses one.
    ASSERT_EQ(korcfg({"convert", "out.cfg", "again.cfg"}, dir).exit_code, 0);
    EXPECT_EQ(read_file(dir.file("again.cfg")), out);
    // IN and OUT are the same file here. A program that emptied the output before it had read the
    // input to its end would lose the settings.
    ASSERT_EQ(korcfg({"convert", "again.cfg", "again.cfg"}, dir).exit_code, 0);
    EXPECT_EQ(read_file(dir.file("again.cfg")), out);
}

TEST(KorcfgConvert, OnAnErrorNothingIsWritten) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kDosSample);
    write_file(dir.file("out.cfg"), "old");
    mkfifo(dir.file("fifo").c_str(), 0600);
    // Both inputs fail, one because it is missing and one because it is a FIFO, and the existing
    // out.cfg must survive both. The timeout ends a run that would wait on the FIFO.
    for (const char* in : {"missing.cfg", "fifo"}) {
        const auto r = testsupport::run_process({testsupport::bin_path("korcfg"), "convert", in, "out.cfg"},
                                                {.cwd = dir.path(), .timeout_ms = 10000});
        EXPECT_EQ(r.exit_code, 1) << in;
        // rfind with position 0 can only match at the start, so this tests a prefix. The reason in
        // the brackets is left out since it differs between the two inputs.
        EXPECT_EQ(r.err.rfind(std::string("korcfg: ") + in + ": No such file found (", 0), 0u) << r.err;
    }
    EXPECT_EQ(read_file(dir.file("out.cfg")), "old");

    // A read-only file in a read-only directory (a writable one there is written in place).
    ASSERT_EQ(chmod(dir.file("out.cfg").c_str(), 0444), 0);
    // A directory without write permission also rules out making a new file beside the old one and
    // renaming it into place.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    // Root passes over permission bits, so as root the write would succeed without this wrapper.
    const auto read_only = testsupport::run_process(
        testsupport::without_root_override({testsupport::bin_path("korcfg"), "convert", "in.cfg", "out.cfg"}),
        {.cwd = dir.path()});
    EXPECT_EQ(read_only.exit_code, 1);
    EXPECT_EQ(read_only.err.rfind("korcfg: cannot write out.cfg: ", 0), 0u) << read_only.err;
    EXPECT_NE(read_only.err.find("Permission denied"), std::string::npos) << read_only.err;
    EXPECT_EQ(read_file(dir.file("out.cfg")), "old");
    // The modes go back before the next steps, which need a directory that can be written to
    // again; otherwise a later failure could come from the wrong cause.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.file("out.cfg").c_str(), 0644), 0);

    const auto no_dir = korcfg({"convert", "in.cfg", "no/such/dir.cfg"}, dir);
    EXPECT_EQ(no_dir.exit_code, 1);
    EXPECT_NE(no_dir.err.find("no/such/dir.cfg"), std::string::npos) << no_dir.err;

    // Writes to /dev/full fail as on a full disk. Buffered output may meet that error only when it
    // is flushed, so the program has to check the flush too before it reports success.
    const auto full = testsupport::run_process(
        {"sh", "-c", "\"$0\" convert in.cfg - >/dev/full", testsupport::bin_path("korcfg")}, {.cwd = dir.path()});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(full.err, "korcfg: cannot write to standard output\n");

    // The exact list also rules out a temporary file left behind by one of the failed runs.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fifo", "in.cfg", "out.cfg"}));
}

// The expected bytes are stored with the tests rather than rendered here, so a change in either
// the defaults or the layout shows up.
TEST(KorcfgNew, WithoutMembersWritesWhatKorsetupWritesForItsDefaults) {
    TempDir dir;
    const auto r = korcfg({"new", "KORVANT.CFG"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir.file("KORVANT.CFG")), testsupport::golden_file("format", "dos_defaults.cfg"));
}

// Fills a SetupSettings by hand with what the form fields would hold, renders it, and compares the
// file byte for byte with the one new wrote from the same values on the command line.
TEST(KorcfgNew, MembersAreFittedAsTheFormFieldsFitThem) {
    TempDir dir;
    const auto r = korcfg(
        {"new", "K.CFG", "archiver=ARJ", "keep_log=n", "convert_flag.ICE=y", "convert_flag.PKZIP1=x", "scanner=2",
         "comment_file=c:\\my dir\\a b.cmt", "log_file=", "virus_scan=Y", "delete_old= ", "archiver=LHA"},
        dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Members that the command line leaves out keep their defaults on both sides.
    config::SetupSettings expected;
    // Three letters and four blanks make the seven characters of the field. strcpy checks no
    // length and adds a final zero byte, so each text here must fit its array with one byte to
    // spare.
    std::strcpy(expected.archiver, "LHA    ");  // a later assignment wins; padded to the field
    std::strcpy(expected.keep_log, "N");
    std::strcpy(expected.convert_flag[5], "Y");  // ICE
    std::strcpy(expected.convert_flag[0], "X");  // any letter but Y leaves it unset
    std::strcpy(expected.scanner, "2");
    // The field keeps the blanks as typed and only the rendered file drops them: c:\my dir\a b.cmt
    // is written as c:\mydir\ab.cmt.
    std::strcpy(expected.comment_file, "c:\\my dir\\a b.cmt");
    std::strcpy(expected.log_file, "");
    std::strcpy(expected.virus_scan, "Y");
    std::strcpy(expected.delete_old, " ");
    const std::string file = read_file(dir.file("K.CFG"));
    EXPECT_EQ(file, config::render_dos_layout(expected).file);
    // These lines are spelled out because the comparison above takes its expected text from the
    // renderer, and would not notice a mistake made on both sides. They show the digit 2 written
    // as VIRUSCAN, an empty log path as blanks, and a blank delete_old as no.
    for (const char* line : {"\r\nArchiver    =  LHA    \r\n", "\r\nno          =  create log file\r\n",
                             "\r\nICE         =  convert\r\n", "\r\nVIRUSCAN    =  virus scanner\r\n",
                             "\r\nc:\\mydir\\ab.cmt =  comment file\r\n", "\r\n            =  log file location\r\n",
                             "\r\nno          =  delete files\r\n", "\r\nyes         =  check for viruses\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    EXPECT_EQ(file.find("PKZIP1      =  convert"), std::string::npos);
}

// Each message is compared whole, and it repeats the assignment as typed, so a change of wording
// in the program has to be made here too.
TEST(KorcfgNew, RefusedValuesAndMembersWriteNothing) {
    TempDir dir;
    struct Case {
        std::string assignment;
        std::string message;
    };
    // The rows sit close to the limits: PKZIP204 has eight characters where seven fit, and 32
    // letters are one too many for log_file, though comment_file may have 32. The second row is
    // only four bytes long but starts with a letter outside ASCII. RAR is an archiver's name, yet
    // there is no convert flag for it.
    const Case cases[] = {
        {"archiver=PKZIP204", "korcfg: archiver=PKZIP204: archiver takes up to 7 printable ASCII characters\n"},
        {"archiver=\xC3\x84RJ", "korcfg: archiver=\xC3\x84RJ: archiver takes up to 7 printable ASCII characters\n"},
        {"comment_file=a\tb", "korcfg: comment_file=a\tb: comment_file takes up to 32 printable ASCII characters\n"},
        {"log_file=" + std::string(32, 'x'),
         "korcfg: log_file=" + std::string(32, 'x') + ": log_file takes up to 31 printable ASCII characters\n"},
        {"keep_log=1", "korcfg: keep_log=1: keep_log takes a letter (Y to set it) or a blank\n"},
        {"keep_log=YY", "korcfg: keep_log=YY: keep_log takes a letter (Y to set it) or a blank\n"},
        {"scanner=x",
         "korcfg: scanner=x: scanner takes a digit, a blank or a scanner's name (TBSCAN, VIRUSCAN, F-PROT)\n"},
        {"scanner=NORTON",
         "korcfg: scanner=NORTON: scanner takes a digit, a blank or a scanner's name (TBSCAN, VIRUSCAN, F-PROT)\n"},
        {"colour=blue", "korcfg: unknown member \"colour\" (see korcfg --help)\n"},
        {"convert_flag.RAR=Y", "korcfg: unknown member \"convert_flag.RAR\" (see korcfg --help)\n"},
        {"keep_log", "korcfg: \"keep_log\" is not MEMBER=VALUE (see korcfg --help)\n"},
    };
    for (const Case& c : cases) {
        // A good assignment stands ahead of the bad one, so the file must not be created until all
        // of them have been checked.
        const auto r = korcfg({"new", "K.CFG", "keep_log=N", c.assignment}, dir);
        EXPECT_EQ(r.exit_code, 1) << c.assignment;
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(KorcfgNew, AnExistingFileOrLinkIsRefusedAndKept) {
    TempDir dir;
    write_file(dir.file("K.CFG"), "mine");
    // The link's target doesn't exist. A check that followed the link would find nothing there and
    // go on to create nowhere.cfg through it, which the list of names at the end would show.
    std::filesystem::create_symlink("nowhere.cfg", dir.file("LINK.CFG"));
    for (const char* name : {"K.CFG", "LINK.CFG"}) {
        const auto r = korcfg({"new", name}, dir);
        EXPECT_EQ(r.exit_code, 1) << name;
        EXPECT_EQ(r.err, std::string("korcfg: ") + name + " already exists\n");
    }
    EXPECT_EQ(read_file(dir.file("K.CFG")), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.CFG")));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"K.CFG", "LINK.CFG"}));
}

// In both runs the file can't be created: once because its directory is missing, once because the
// directory can't be written to. The reason printed is the system's own text for each error.
TEST(KorcfgNew, AReadOnlyOrAMissingDirectoryLeavesNothing) {
    TempDir dir;
    const auto missing = korcfg({"new", "no/K.CFG"}, dir);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "korcfg: cannot write no/K.CFG: No such file or directory\n");
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const auto read_only = testsupport::run_process(
        testsupport::without_root_override({testsupport::bin_path("korcfg"), "new", "K.CFG"}), {.cwd = dir.path()});
    EXPECT_EQ(read_only.exit_code, 1);
    EXPECT_EQ(read_only.err, "korcfg: cannot write K.CFG: Permission denied\n");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// Follows a symbolic link to its target. If the call fails, the failure is recorded and the zeroed
// structure is returned. The word struct is needed in the type because a function has the same
// name.
struct stat stat_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

// A file size limit of no room or of one block (the file is larger), with the shell's SIGXFSZ: an
// ordinary write error, reported as a full disk is; the old file as it was and nothing left behind.
TEST(KorcfgWrite, AFileSizeLimitIsAWriteErrorThatLeavesNothing) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kDosSample);
    // With 0 not a byte can be written; with 1 the write begins and then runs out of room, so a
    // file that is already partly written has to be cleaned up as well.
    for (const int blocks : {0, 1}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"convert", "in.cfg", "out.cfg"}, {"new", "new.cfg"}}) {
            SCOPED_TRACE(args.front() + " under ulimit -f " + std::to_string(blocks));
            // Put back in each round, so the check for "old" doesn't depend on the round before.
            write_file(dir.file("out.cfg"), "old");
            std::vector<std::string> argv = {testsupport::bin_path("korcfg")};
            argv.insert(argv.end(), args.begin(), args.end());
            const auto r = testsupport::run_process(testsupport::with_full_disk(argv, blocks), {.cwd = dir.path()});
            EXPECT_EQ(r.exit_code, 1);
            // The output's name is the last argument in both lists, out.cfg for convert and
            // new.cfg for new.
            EXPECT_EQ(r.err, "korcfg: cannot write " + args.back() + ": File too large\n");
            EXPECT_EQ(read_file(dir.file("out.cfg")), "old");
            EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.cfg", "out.cfg"}));
        }
    }
    // A file size limit doesn't apply to a pipe, so the shell sends the output to a file. The
    // redirection stands inside the limited shell, and korcfg inherits both.
    const auto shown =
        testsupport::run_process(testsupport::with_full_disk({"sh", "-c", "exec \"$0\" show in.cfg > shown.json",
                                                              testsupport::bin_path("korcfg")}),
                                 {.cwd = dir.path()});
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_EQ(shown.err, "korcfg: cannot write to standard output\n");
}

// What convert makes of an OUT that is there: a file keeps what makes it that file (its
// permissions, owner and group, its other names); a name that leads nowhere is refused.
TEST(KorcfgWrite, ReplacingKeepsTheFilesIdentityAndRefusesWhatItMustNotWrite) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kDosSample);
    // A plain conversion to a new name gives the content that each successful case below must end
    // up with.
    ASSERT_EQ(korcfg({"convert", "in.cfg", "expected.cfg"}, dir).exit_code, 0);
    const std::string converted = read_file(dir.file("expected.cfg"));
    const bool root = geteuid() == 0;
    // Without as_root the program runs stripped of root's power to pass over permission bits, so a
    // file's mode counts as it would for an ordinary user.
    const auto convert = [&](bool as_root) {
        std::vector<std::string> argv = {testsupport::bin_path("korcfg"), "convert", "in.cfg", "out.cfg"};
        return testsupport::run_process(as_root ? argv : testsupport::without_root_override(argv), {.cwd = dir.path()});
    };
    // One state of out.cfg and what convert should make of it. prepare is a plain function
    // pointer, so its lambdas can't capture anything and get the directory as an argument.
    struct Case {
        const char* name;
        bool as_root;                     // with root's overrides, when the tests run as root
        void (*prepare)(const TempDir&);  // out.cfg holds "old" before
        const char* error;                // empty: written
        bool same_inode;                  // written in place
    };
    // The read-only file lies in a directory that can be written to, where a new file could be
    // renamed over it without permission on the file itself; it must be refused all the same. Root
    // replaces another user's file by a new one that has the same owner. A second hard link forces
    // writing in place, since a new inode would part the two names.
    const Case cases[] = {
        {"read-only file", false, [](const TempDir& d) { chmod(d.file("out.cfg").c_str(), 0444); },
         "korcfg: cannot write out.cfg: Permission denied\n", true},
        {"another user's file, as root", true,
         [](const TempDir& d) { EXPECT_EQ(chown(d.file("out.cfg").c_str(), 65534, 65534), 0); }, "", false},
        {"another user's file open to all, not as root", false,
         [](const TempDir& d) {
             EXPECT_EQ(chown(d.file("out.cfg").c_str(), 65534, 65534), 0);
             chmod(d.file("out.cfg").c_str(), 0666);
         },
         "", true},
        {"a second hard link", true,
         [](const TempDir& d) { link(d.file("out.cfg").c_str(), d.file("twin.cfg").c_str()); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && c.as_root) continue;  // giving files away needs root
        write_file(dir.file("out.cfg"), "old");
        // Differs from the 0644 that a new file gets under the common umask of 022, so a
        // replacement that forgot to copy the mode would be noticed.
        chmod(dir.file("out.cfg").c_str(), 0640);
        c.prepare(dir);
        // Taken after prepare, so the comparison starts from the owner, mode and link count that
        // the case has set up.
        const struct stat before = stat_of(dir.file("out.cfg"));
        const auto r = convert(c.as_root);
        const struct stat after = stat_of(dir.file("out.cfg"));
        EXPECT_EQ(r.err, c.error);
        // An empty error string starts with the zero byte, which counts as false: the converted
        // content is expected then, and "old" in the cases that name an error.
        EXPECT_EQ(read_file(dir.file("out.cfg")), *c.error ? "old" : converted);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        // Holds in both directions: where same_inode is false the file must be a new one, not just
        // may be.
        EXPECT_EQ(after.st_ino == before.st_ino, c.same_inode);
        // Only the hard link case makes this second name, and the new content must show under it
        // too.
        if (testsupport::file_exists(dir.file("twin.cfg"))) {
            EXPECT_EQ(read_file(dir.file("twin.cfg")), converted);
        }
        // The directory is shared by all cases, so both names go before the next one. What remains
        // must be the two fixed files, which also rules out a leftover temporary file.
        std::filesystem::remove(dir.file("out.cfg"));
        std::filesystem::remove(dir.file("twin.cfg"));
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"expected.cfg", "in.cfg"}));
    }

    // Written in place, the new content does not fit: the old one is put back under both names.
    write_file(dir.file("out.cfg"), "old");
    link(dir.file("out.cfg").c_str(), dir.file("twin.cfg").c_str());
    // One block lets the write in place begin before it fails. Both names lead to the same inode,
    // so a lost old content would be lost under both.
    const auto limited = testsupport::run_process(
        testsupport::with_full_disk({testsupport::bin_path("korcfg"), "convert", "in.cfg", "out.cfg"}, 1),
        {.cwd = dir.path()});
    EXPECT_EQ(limited.err, "korcfg: cannot write out.cfg: File too large\n");
    EXPECT_EQ(read_file(dir.file("out.cfg")), "old");
    EXPECT_EQ(read_file(dir.file("twin.cfg")), "old");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"expected.cfg", "in.cfg", "out.cfg", "twin.cfg"}));
}

// Through a link that leads nowhere nothing is written and nothing created, as cp refuses.
TEST(KorcfgWrite, ALinkToNothingOrALoopIsRefused) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kDosSample);
    // Not even the directory gone exists, so following the link can't create anything. The second
    // link points to itself and can never be resolved.
    std::filesystem::create_symlink("gone/nowhere.cfg", dir.file("dangling.cfg"));
    std::filesystem::create_symlink("loop.cfg", dir.file("loop.cfg"));
    for (const auto& [name, reason] : {std::pair{"dangling.cfg", "not writing through a dangling symbolic link"},
                                       std::pair{"loop.cfg", "Too many levels of symbolic links"}}) {
        const auto r = korcfg({"convert", "in.cfg", name}, dir);
        EXPECT_EQ(r.exit_code, 1) << name;
        EXPECT_EQ(r.err, std::string("korcfg: cannot write ") + name + ": " + reason + "\n");
        // Looks at the link itself and not at its target: it must not have been replaced by a
        // regular file of the same name.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"dangling.cfg", "in.cfg", "loop.cfg"}));
}

// The longest name a directory takes is a name to write to like any other.
TEST(KorcfgWrite, AValidNameOf250BytesIsWritten) {
    TempDir dir;
    write_file(dir.file("in.cfg"), kDosSample);
    // Common Linux file systems allow 255 bytes in a name, which leaves 5. A temporary file named
    // by adding a longer ending to this one could not be created.
    const std::string converted(250, 'c');
    const std::string created(250, 'n');
    ASSERT_EQ(korcfg({"convert", "in.cfg", converted}, dir).err, "");
    // The first run creates the file and this one replaces it, so both ways of writing must cope
    // with the long name.
    ASSERT_EQ(korcfg({"convert", "in.cfg", converted}, dir).err, "");  // and replaced
    ASSERT_EQ(korcfg({"new", created}, dir).err, "");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{converted, "in.cfg", created}));
}

#ifndef KORVANT_SANITIZED
// Each command once under valgrind's memcheck: no memory error, no block lost for good.
TEST(KorcfgMemcheck, ShowConvertAndNewRunClean) {
    TempDir dir;
    // Valgrind's logs go to a directory of their own, apart from the files the program reads and
    // writes.
    TempDir logs;
    write_file(dir.file("in.cfg"), kDosSample);
    // The order matters: the third run creates new.cfg, and the fourth relies on finding it there.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "in.cfg"},
                                                 {"convert", "in.cfg", "out.cfg"},
                                                 {"new", "new.cfg", "archiver=LHA", "comment_file=C:\\NOTE.TXT"},
                                                 {"new", "new.cfg"}}) {
        std::vector<std::string> argv = {testsupport::bin_path("korcfg")};
        argv.insert(argv.end(), args.begin(), args.end());
        // The command and its number of arguments give each run its own log: show2, convert3, new4
        // and new2.
        const std::string log = logs.file(args.front() + std::to_string(args.size()) + ".log");
        const auto r =
            testsupport::run_process(testsupport::under_memcheck(argv, log), {.cwd = dir.path(), .timeout_ms = 60000});
        // The last one finds the file there and is refused: the error path runs too.
        EXPECT_EQ(r.exit_code, args.size() == 2 && args.front() == "new" ? 1 : 0)
            << testing::PrintToString(args) << r.err;
        const std::string report = read_file(log);
        EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    }
    // Standard input, to its end.
    const std::string log = logs.file("stdin.log");
    // Runs show once more with its input from a pipe, which the four runs above, all on named
    // files, do not reach.
    const auto piped =
        testsupport::run_process(testsupport::under_memcheck({testsupport::bin_path("korcfg"), "show", "-"}, log),
                                 {.cwd = dir.path(), .input = kDosSample, .timeout_ms = 60000});
    EXPECT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_NE(read_file(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << read_file(log);
}
#endif

}  // namespace
