// ztag's own writer against real zip: archives of many makers and shapes, comment files of many
// shapes; the result byte for byte zip's wherever zip only re-comments, and every reader's
// verdict on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "ztag/tests/program_fixture.h"
#include "ztag/tests/zip_fixture.h"

namespace {

using namespace std::string_literals;
using testsupport::read_file;
using testsupport::run_process;
using testsupport::TempDir;
using testsupport::write_file;
using ztagtest::added;
using ztagtest::have_7zip;
using ztagtest::have_bsdtar;
using ztagtest::listed_only;
using ztagtest::zip_comment;
using ztagtest::Ztag;

// Runs a shell script in `dir`; fails the test when it fails.
void shell(const TempDir& dir, const std::string& script) {
    const auto r = run_process({"sh", "-c", "set -e\n" + script}, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << script << "\n" << r.out << r.err;
}

// The members every archive here holds: text, a directory, random bytes that do not compress.
void put_members(const TempDir& dir) {
    shell(dir,
          "mkdir -p sub && printf 'first member\\n' > one.txt && printf 'in a folder\\n' > sub/two.txt && "
          "head -c 5000 /dev/urandom > random.bin");
}

std::string with_comment_length(std::string bytes, std::size_t record, std::size_t length) {
    bytes[record + 20] = static_cast<char>(length & 0xFF);
    bytes[record + 21] = static_cast<char>(length >> 8);
    return bytes;
}

struct ArchiveShape {
    std::string name;
    bool zip_only_recomments;  // zip -z changes nothing but the comment: the results must be equal
};

// Makes each shape as NAME.zip in `dir` (members there already).
std::vector<ArchiveShape> make_archive_shapes(const TempDir& dir) {
    std::vector<ArchiveShape> shapes;
    const auto add = [&](const std::string& name, bool recomments, const std::string& script) {
        shell(dir, script);
        shapes.push_back({name, recomments});
    };
    add("zip", true, "zip -q -r zip.zip one.txt sub random.bin");
    add("zip-X", true, "zip -q -X -r zip-X.zip one.txt sub random.bin");
    add("encrypted", true, "zip -q -P secret encrypted.zip one.txt random.bin");
    add("old-comment", true,
        "cp zip.zip old-comment.zip && printf 'an old comment\\r\\nof two lines' > oc && "
        "zip -q -z old-comment.zip < oc >/dev/null && rm oc");
    add("python", true,
        "python3 -c \"import zipfile\n"
        "with zipfile.ZipFile('python.zip', 'w') as z:\n"
        "    z.write('one.txt')\n"
        "    z.write('random.bin', compress_type=zipfile.ZIP_DEFLATED)\n"
        "    i = zipfile.ZipInfo('entry-comment.txt'); i.comment = b'an entry comment'; z.writestr(i, 'x')\n"
        "    z.comment = b'python comment'\"");
    add("self-extractor", true,
        "head -c 3000 /dev/urandom > stub && cat stub zip.zip > self-extractor.zip && rm stub && "
        "zip -q -A self-extractor.zip");
    {
        // An old comment as long as a comment can be, and bytes after an old comment.
        const std::string plain = read_file(dir.file("zip.zip"));
        const std::size_t record = plain.size() - 22;
        std::string longest(65535, 'L');
        write_file(dir.file("longest-comment.zip"), with_comment_length(plain, record, longest.size()) + longest);
        shapes.push_back({"longest-comment", true});
        write_file(dir.file("bytes-after-comment.zip"),
                   with_comment_length(plain, record, 3) + "abc" + "trailing bytes after the comment");
        shapes.push_back({"bytes-after-comment", true});
    }
    if (have_7zip()) add("7-zip", true, "7zz a -tzip -bd -bso0 7-zip.zip one.txt sub random.bin");
    add("zip64", false, "zip -q -fz -r zip64.zip one.txt sub random.bin");
    if (have_bsdtar()) add("bsdtar", false, "bsdtar --format zip -cf bsdtar.zip one.txt sub random.bin");
    return shapes;
}

struct CommentShape {
    const char* name;
    std::string file;
};

std::vector<CommentShape> comment_shapes() {
    std::string longest;  // stored as exactly 65535 bytes: 255 lines of 254 bytes, then 255 bytes
    for (int i = 0; i < 255; ++i) longest += std::string(254, static_cast<char>('a' + i % 26)) + "\n";
    longest += std::string(255, 'z');
    return {
        {"CR LF", "Visit our board\r\nat 555-0100\r\n"},
        {"LF", "Visit our board\nat 555-0100\n"},
        {"no line end", "Visit our board\nat 555-0100"},
        {"dot line", "kept text\n.\ndropped text\n"},
        {"NUL", "kept text\nline\0 never stored\nlast line\n"s},
        {"long lines", std::string(300, 'x') + "\n" + std::string(600, 'y') + "\n"},
        {"empty lines", "\n\ntext\n\n"},
        {"longest", longest},
    };
}

// What the readers make of an archive: unzip's, bsdtar's and 7-Zip's verdicts (the last two when
// they are there), and Python's listing of names, sizes and CRCs, and the comment it sees.
struct Readers {
    bool unzip_ok = false;
    bool bsdtar_ok = true;
    bool sevenzip_ok = true;
    std::string python;
};

constexpr const char* kPassword = "secret";

std::map<std::string, Readers> read_with_every_reader(const std::string& dir, const std::vector<std::string>& names) {
    std::map<std::string, Readers> result;
    std::vector<std::string> argv = {"python3", "-c",
                                     "import sys, zipfile\n"
                                     "for name in sys.argv[1:]:\n"
                                     "    try:\n"
                                     "        z = zipfile.ZipFile(name); z.setpassword(b'secret')\n"
                                     "        bad = z.testzip()\n"
                                     "        text = repr([(i.filename, i.file_size, i.CRC) for i in z.infolist()])\n"
                                     "        text += ' bad ' + repr(bad) + ' comment ' + repr(z.comment)\n"
                                     "    except Exception as e:\n"
                                     "        text = 'error ' + repr(e)\n"
                                     "    print(name + '\\t' + text)\n"};
    for (const std::string& name : names) {
        Readers& r = result[name];
        r.unzip_ok = run_process({"unzip", "-tqq", "-P", kPassword, name}, {.cwd = dir}).exit_code == 0;
        if (have_bsdtar()) r.bsdtar_ok = run_process({"bsdtar", "-tf", name}, {.cwd = dir}).exit_code == 0;
        if (have_7zip()) {
            r.sevenzip_ok =
                run_process({"7zz", "t", "-bd", "-p" + std::string(kPassword), name}, {.cwd = dir}).exit_code == 0;
        }
        argv.push_back(name);
    }
    const auto py = run_process(argv, {.cwd = dir});
    for (const std::string& line : ztagtest::lines_of(py.out)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos && result.contains(line.substr(0, tab)))
            result[line.substr(0, tab)].python = line.substr(tab + 1);
    }
    return result;
}

class InPlace : public Ztag {};

TEST_F(InPlace, EqualsZipWhereZipOnlyRecommentsAndOnlyTheCommentChangesElsewhere) {
    TempDir made;
    put_members(made);
    const std::vector<ArchiveShape> archives = make_archive_shapes(made);
    std::vector<std::string> names;
    for (const ArchiveShape& shape : archives) names.push_back(shape.name + ".zip");
    const auto originally = read_with_every_reader(made.path(), names);
    for (const CommentShape& comment : comment_shapes()) {
        SCOPED_TRACE(comment.name);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        TempDir by_zip;
        write_file(dir.file("c.txt"), comment.file);
        write_file(by_zip.file("c.txt"), comment.file);
        for (const std::string& name : names) {
            const std::string bytes = read_file(made.file(name));
            write_file(dir.file(name), bytes);
            write_file(by_zip.file(name), bytes);
            ASSERT_TRUE(ztagtest::zip_set_comment(by_zip, name, "c.txt")) << name;
        }

        const auto r = run({"c.txt"});
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        const auto ours_read = read_with_every_reader(dir.path(), names);
        const auto zips_read = read_with_every_reader(by_zip.path(), names);
        for (const ArchiveShape& shape : archives) {
            const std::string name = shape.name + ".zip";
            SCOPED_TRACE(name);
            const std::string ours = read_file(dir.file(name));
            const std::string stored = zip_comment(by_zip.file(name));
            EXPECT_TRUE(added(r.out, name, "c.txt")) << r.out;
            EXPECT_EQ(zip_comment(dir.file(name)), stored);
            if (shape.zip_only_recomments) {
                EXPECT_TRUE(ours == read_file(by_zip.file(name))) << "differs from zip's result";
            } else {
                // Everything before the comment length as it was.
                const std::string before = read_file(made.file(name));
                const std::size_t record = ours.size() - stored.size() - 22;
                EXPECT_EQ(ours.substr(0, record + 20), before.substr(0, record + 20));
            }
            const Readers& after = ours_read.at(name);
            EXPECT_TRUE(after.unzip_ok);
            // bsdtar reads no self-extractor with the longest comment, from zip either.
            EXPECT_TRUE(after.bsdtar_ok || !zips_read.at(name).bsdtar_ok);
            EXPECT_TRUE(after.sevenzip_ok);
            // The same entries, sizes and CRCs as before, and the comment zip gives.
            const std::string listing = originally.at(name).python;
            ASSERT_NE(listing.find(" comment "), std::string::npos) << listing;
            EXPECT_EQ(after.python.substr(0, after.python.find(" comment ")),
                      listing.substr(0, listing.find(" comment ")));
            EXPECT_EQ(after.python, zips_read.at(name).python);
        }
        // Idempotent: a second pass lists them all and writes nothing.
        const auto before_second = snapshot();
        const auto second = run({"c.txt"});
        EXPECT_EQ(second.exit_code, 0);
        EXPECT_EQ(second.out.find("Added"), std::string::npos) << second.out;
        EXPECT_EQ(snapshot(), before_second);
    }
}

// The archive's owner, mode and other names stay: it is the same file, written in place.
TEST_F(InPlace, ArchiveStaysTheSameFile) {
    write_file(dir.file("c.txt"), "comment text\n");
    ztagtest::put_archive(dir, "a.zip");
    chmod(dir.file("a.zip").c_str(), 0640);
    chown(dir.file("a.zip").c_str(), 12345, 54321);
    struct stat before {};
    stat(dir.file("a.zip").c_str(), &before);
    const auto r = run({"c.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    struct stat after {};
    stat(dir.file("a.zip").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 54321u);
    EXPECT_EQ(zip_comment(dir.file("a.zip")), "comment text");
}

// What zip refuses, and what ztag refuses besides: untouched, named on standard error with the
// reason, counted as a problem; the other archives are commented.
TEST_F(InPlace, RefusedArchivesAreLeftUntouched) {
    write_file(dir.file("c.txt"), "comment text\n");
    const std::string& plain = ztagtest::plain_archive();
    const std::size_t record = plain.size() - 22;
    std::string split = plain;
    split[record + 4] = 1;  // this disk's number
    std::string empty = "PK\x05\x06"s + std::string(18, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } refused[] = {
        {"empty.zip", empty, "the archive has no entries"},
        {"not-a-zip.zip", "just some text, no archive at all", "no ZIP end record found"},
        {"signature-in-comment.zip", with_comment_length(plain, record, 11) + "ab PK\x05\x06 cd ",
         "a ZIP end record signature follows its end record"},
        {"past-the-end.zip", with_comment_length(plain, record, 50) + "short", "its comment length runs past"},
        {"split.zip", split, "a split or spanned archive"},
        {"not-adjusted.zip", std::string(500, 'S') + plain, "its offsets do not match its data"},
    };
    for (const auto& archive : refused) write_file(dir.file(archive.name), archive.bytes);
    ztagtest::put_archive(dir, "good.zip");
    ztagtest::put_archive(dir, "read-only.zip");
    chmod(dir.file("read-only.zip").c_str(), 0444);
    const auto before = snapshot();

    const auto r = run({"c.txt"}, {}, testsupport::without_root_override);
    EXPECT_EQ(r.exit_code, 2);
    for (const auto& archive : refused) {
        EXPECT_TRUE(added(r.out, archive.name, "c.txt")) << r.out;
        EXPECT_NE(r.err.find("\n  Problems commenting "s + archive.name + ": " + archive.why), std::string::npos)
            << r.err;
        EXPECT_EQ(read_file(dir.file(archive.name)), before.at(archive.name)) << archive.name;
    }
    EXPECT_NE(r.err.find("\n  Problems opening read-only.zip: Permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("read-only.zip")), before.at("read-only.zip"));
    EXPECT_EQ(zip_comment(dir.file("good.zip")), "comment text");
    EXPECT_TRUE(r.err.ends_with("ztag: 1 commented, 0 already carrying the comment, 7 failed\n")) << r.err;
    EXPECT_FALSE(testsupport::file_exists(dir.file(".ztag-journal")));
}

// A write that fails half way (here at the file size limit, as on a full disk) is undone; an
// archive it never reached is commented.
TEST_F(InPlace, WriteThatFailsPutsTheArchiveBack) {
    write_file(dir.file("c.txt"), std::string(1000, 'c') + "\n");
    TempDir made;
    shell(made, "head -c 2000 /dev/urandom > r.bin && zip -q -0 big.zip r.bin");
    write_file(dir.file("big.zip"), read_file(made.file("big.zip")));
    ztagtest::put_archive(dir, "small.zip");
    const std::string before = read_file(dir.file("big.zip"));
    ASSERT_LT(before.size(), 2560u);
    ASSERT_GT(before.size() + 1000, 2560u);
    const auto r =
        run({"c.txt"}, {}, [](const std::vector<std::string>& argv) { return testsupport::with_full_disk(argv, 5); });
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find("\n  Problems commenting big.zip: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("big.zip")), before);
    EXPECT_TRUE(zip_comment(dir.file("small.zip")).starts_with("cccc"));
    EXPECT_FALSE(testsupport::file_exists(dir.file(".ztag-journal")));
}

// No journal, no write: in a directory ztag cannot write to, writable archives stay untouched.
TEST_F(InPlace, NoArchiveIsWrittenWithoutItsJournal) {
    write_file(dir.file("c.txt"), "comment text\n");
    ztagtest::put_archive(dir, "a.zip");
    const auto before = snapshot();
    chmod(dir.path().c_str(), 0555);
    const auto r = run({"c.txt"}, {}, testsupport::without_root_override);
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\n  Problems commenting a.zip: cannot write the journal .ztag-journal: Permission denied"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(snapshot(), before);
}

// zip stores these and leaves archives no reader opens; refused before any archive, by either writer.
TEST_F(InPlace, CommentHoldingARecordSignatureIsRefusedBeforeAnyArchive) {
    ztagtest::put_archive(dir, "a.zip");
    const std::string archiver = fake_archiver("touch '" + tools.file("ran") + "'");
    for (const std::string& signature : {"PK\x05\x06"s, "PK\x06\x06"s, "PK\x06\x07"s}) {
        write_file(dir.file("c.txt"), "text " + signature + " more\n");
        const auto before = snapshot();
        for (const std::vector<std::string>& env : {std::vector<std::string>{}, {"ZTAG_ARCHIVER=" + archiver}}) {
            const auto r = run({"c.txt"}, env);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("ztag: the comment in c.txt holds the bytes of a ZIP record signature"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(snapshot(), before);
        }
    }
    // Cut off by a "." line or a NUL, the signature is never stored: no refusal.
    write_file(dir.file("c.txt"), "text\n.\nPK\x05\x06\n");
    const auto r = run({"c.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(zip_comment(dir.file("a.zip")), "text");
    EXPECT_FALSE(testsupport::file_exists(tools.file("ran")));
}

// Two names of one archive (as DOS-era shares have them): one writer, one write; the other name
// is listed as carrying the comment. With zip as the writer too.
TEST_F(InPlace, HardLinkedNamesAreCommentedOnce) {
    write_file(dir.file("c.txt"), "comment text\r\n");
    TempDir made;
    put_members(made);
    shell(made, "head -c 3000000 /dev/urandom > big.bin && zip -q -0 big.zip big.bin one.txt");
    for (const std::vector<std::string>& env : {std::vector<std::string>{}, {"ZTAG_ARCHIVER=zip", "ZTAG_JOBS=4"}}) {
        SCOPED_TRACE(env.empty() ? "in place" : "zip");
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "c.txt") std::filesystem::remove(entry.path());
        write_file(dir.file("FOO.ZIP"), read_file(made.file("big.zip")));
        ASSERT_EQ(link(dir.file("FOO.ZIP").c_str(), dir.file("foo.zip").c_str()), 0);
        ASSERT_EQ(link(dir.file("FOO.ZIP").c_str(), dir.file("Foo.Zip").c_str()), 0);
        ztagtest::put_archive(dir, "small.zip");

        const auto r = run({"c.txt"}, env);
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        int added_count = 0;
        for (const std::string name : {"FOO.ZIP", "foo.zip", "Foo.Zip"}) {
            added_count += added(r.out, name, "c.txt");
            EXPECT_TRUE(added(r.out, name, "c.txt") || listed_only(r.out, name)) << r.out;
        }
        EXPECT_EQ(added_count, 1) << r.out;
        EXPECT_TRUE(r.err.ends_with("ztag: 2 commented, 2 already carrying the comment, 0 failed\n")) << r.err;
        for (const std::string name : {"FOO.ZIP", "foo.zip", "Foo.Zip", "small.zip"}) {
            EXPECT_EQ(zip_comment(dir.file(name)), "comment text\r") << name;
            EXPECT_EQ(run_process({"unzip", "-tqq", name}, {.cwd = dir.path()}).exit_code, 0) << name;
        }
    }
}

}  // namespace
