/*
 * Tells what the reader makes of a configuration line and where that may surprise. check_line runs
 * explain_config_line, which updates the file's settings and reports steps; effects reduces these
 * to the last one per setting, and the trap functions compare steps, effects and the text as
 * written, adding findings through a shared Line. take_line moves the same state on without
 * producing texts. Lines must be taken in file order, since settings, set_on and the line number
 * carry over from one to the next.
 */
#include "editor/line_check.h"

#include <algorithm>

#include "editor/archivers.h"
#include "editor/fragment_scanner.h"
#include "editor/members.h"
#include "format/cp437.h"
#include "format/vocabulary.h"
#include "masks/ascii.h"

namespace editor {
namespace {

// Findings are UTF-8 while lines and stored paths are code page 437, so text quoted from them has
// to pass through here.
std::string in_quotes(std::string_view cp437) {
    std::string text = config::cp437_to_utf8(cp437);
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

void add_once(std::vector<std::string>& items, std::string item) {
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
}

// The result is also the key in FileCheck::set_on, which stores the view and not the text, so it
// must view text that outlives the map. A comment step has no member and gives an empty view.
std::string_view member_of(const StepReport& s) {
    switch (s.step) {
    case ReaderStep::scanner: return kScannerMember;
    case ReaderStep::comment_path: return kCommentPathMember;
    case ReaderStep::log_path: return kLogPathMember;
    case ReaderStep::yes:
    case ReaderStep::no: return kFlags[s.flag].field;
    case ReaderStep::archiver: return kArchiverMember;
    case ReaderStep::convert: return kConvertMember;
    case ReaderStep::comment: break;
    }
    return {};
}

// A step with an empty fragment was recognised but changed nothing, such as a "NO" that names no
// flag or a path line without "=".
bool sets(const StepReport& s) { return !s.fragment.empty(); }

bool is_path(const StepReport& s) { return s.step == ReaderStep::comment_path || s.step == ReaderStep::log_path; }

// "log path" for log_path.
std::string path_name(const StepReport& s) {
    std::string words(member_of(s));
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

// The last report of each setting that the line set, in the order they were first set.
std::vector<StepReport> effects(const std::vector<StepReport>& steps) {
    std::vector<StepReport> last;
    for (const StepReport& s : steps) {
        if (!sets(s)) continue;
        // Two steps are the same setting when they share a member, except that convert marks add
        // up, so there the archiver code must match too. A "YES" and a later "NO" for one flag
        // leave just the "NO", standing in the place of the "YES".
        const auto same = std::find_if(last.begin(), last.end(), [&](const StepReport& e) {
            return member_of(e) == member_of(s) && (s.step != ReaderStep::convert || e.code == s.code);
        });
        if (same == last.end())
            last.push_back(s);
        else
            *same = s;
    }
    return last;
}

// The paths are taken from `settings` and not from the step, so it must be the state right after
// this line.
std::string note_text(const StepReport& s, const EditorSettings& settings) {
    const std::string member(member_of(s));
    switch (s.step) {
    case ReaderStep::yes: return "sets " + member;
    case ReaderStep::no: return "clears " + member;
    case ReaderStep::scanner: return "sets scanner to " + scanner_name(s.code);
    case ReaderStep::archiver: return "sets archiver to " + archiver_name(s.code);
    case ReaderStep::convert: return "adds " + archiver_name(s.code) + " to convert";
    case ReaderStep::comment_path: return "sets comment_path to " + in_quotes(settings.comment_path);
    case ReaderStep::log_path: return "sets log_path to " + in_quotes(settings.log_path);
    case ReaderStep::comment: break;
    }
    return {};
}

// The line as the reader sees it.
std::string upper(std::string_view line) {
    // The copy has the same length as the line, so an offset found in one is valid in the other;
    // places and unknown_archiver rely on that.
    std::string u(line);
    std::transform(u.begin(), u.end(), u.begin(), textwin::ascii_upper);
    return u;
}

// Letters and digits are ASCII ones, so an underscore, a punctuation mark or a space ends a word.
bool in_word(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return textwin::ascii_letter(byte) || textwin::ascii_digit(byte);
}

// Where the reader finds `fragment` in the upper-cased line: whether it stands anywhere as a
// word of its own, and the first longer word it stands in.
struct Places {
    bool alone = false;
    std::string_view in_longer;  // of the line as written
};

Places places(std::string_view line, const std::string& u, std::string_view fragment) {
    Places p;
    // Each place found is widened to the whole word around it. For "NO" in "NOTE = NO", the place
    // at 0 widens to "NOTE" and goes to in_longer, while the one at 7 cannot be widened and sets
    // alone. Searching on from at + 1 also finds places that overlap.
    for (std::size_t at = u.find(fragment); at != std::string::npos; at = u.find(fragment, at + 1)) {
        std::size_t begin = at;
        std::size_t end = at + fragment.size();
        while (begin > 0 && in_word(line[begin - 1])) --begin;
        while (end < line.size() && in_word(line[end])) ++end;
        if (begin == at && end == at + fragment.size())
            p.alone = true;
        else if (p.in_longer.empty())
            p.in_longer = line.substr(begin, end - begin);
    }
    return p;
}

// Whether every place of `inner` lies inside a place of `outer` ("LHA" in "LHASFX").
bool only_inside(const std::string& u, std::string_view inner, std::string_view outer) {
    for (std::size_t at = u.find(inner); at != std::string::npos; at = u.find(inner, at + 1)) {
        bool covered = false;
        // A covering place of `outer` starts at or before `inner` and ends at or after it. In "LHA
        // LHASFX" the "LHA" at 0 has no "LHASFX" starting at or before it, so the answer is false:
        // it is named in its own right.
        for (std::size_t o = u.find(outer); o != std::string::npos && o <= at; o = u.find(outer, o + 1))
            covered = covered || at + inner.size() <= o + outer.size();
        if (!covered) return false;
    }
    return true;
}

// What the trap functions share for one line. `steps` refers to the file's own vector, so a trap
// that runs the reader again must give it another one, as comment_trap and path_traps do.
struct Line {
    std::string_view text;
    std::string upper;
    const std::vector<StepReport>& steps;
    std::vector<Finding>& findings;

    void warn(std::string_view setting, std::string text) {
        findings.push_back({Severity::warning, std::string(setting), std::move(text)});
    }
    void note(std::string_view setting, std::string text) {
        findings.push_back({Severity::note, std::string(setting), std::move(text)});
    }
};

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// A ";" after the start of a line: what the line would have set without it.
void comment_trap(Line& l) {
    if (l.text[l.text.find_first_not_of(" \t")] == ';') return;  // meant as a comment
    // The reader runs again with the comment rule off, on settings that are thrown away, so the
    // file's state stays as the real reading left it.
    EditorSettings scratch;
    std::vector<StepReport> would;
    explain_config_line(l.text, scratch, would, CommentRule::ignored);
    std::vector<std::string> items;  // what would have set something: "YES", "RAR", "log path"
    std::string_view first_member;
    for (const StepReport& s : would) {
        if (!sets(s)) continue;
        // One warning covers all the items, filed under the first setting the line would have
        // changed.
        if (items.empty()) first_member = member_of(s);
        if (is_path(s))
            add_once(items, path_name(s));
        else
            add_once(items, in_quotes(s.step == ReaderStep::yes || s.step == ReaderStep::no ? s.word : s.fragment));
    }
    // A comment that would have set nothing anyway needs no warning.
    if (items.empty()) return;
    const std::string_view verb = items.size() == 1 ? " sets" : " set";
    l.warn(first_member, "\";\" makes this line a comment: its " + listed(items) + std::string(verb) + " nothing");
}

// "YES" or "NO" that acts only from inside a longer word, and "NO" that undoes a "YES".
void yes_no_traps(Line& l, const std::vector<StepReport>& last) {
    for (const StepReport& e : last) {
        if (e.step != ReaderStep::yes && e.step != ReaderStep::no) continue;
        const std::string what = (e.step == ReaderStep::yes ? " sets " : " clears ") + std::string(member_of(e));
        const Places word = places(l.text, l.upper, e.word);
        if (!word.alone) {
            l.warn(member_of(e), in_quotes(e.word) + " in " + in_quotes(word.in_longer) + what);
            continue;
        }
        if (e.step != ReaderStep::no) continue;
        // The "YES" is looked for in all the steps because `last` has already dropped it in favour
        // of the "NO". Both must name the same flag, and the "YES" must stand as a word of its
        // own.
        const auto yes = std::find_if(l.steps.begin(), l.steps.end(), [&](const StepReport& s) {
            return s.step == ReaderStep::yes && sets(s) && s.flag == e.flag;
        });
        if (yes != l.steps.end() && places(l.text, l.upper, yes->word).alone) {
            const std::string no = in_quotes(e.word);
            l.warn(member_of(e), in_quotes(yes->word) + " and " + no + " on one line: " + no + what);
        }
    }
}

// "NO" on a convert line that names no flag.
void convert_no_trap(Line& l) {
    const auto step = [&](ReaderStep kind) {
        return std::find_if(l.steps.begin(), l.steps.end(), [kind](const StepReport& s) { return s.step == kind; });
    };
    const auto no = step(ReaderStep::no);
    // A "NO" that names a flag does clear something, so the warning is for one that set nothing on
    // a line with a convert step.
    if (step(ReaderStep::convert) == l.steps.end() || no == l.steps.end() || sets(*no)) return;
    if (!places(l.text, l.upper, no->word).alone) return;
    l.warn(kConvertMember,
           "a convert line never clears a flag: its " + in_quotes(no->word) + " takes nothing off convert");
}

// A line that names several archivers or scanners keeps the last in the reader's order.
void several_names_trap(Line& l, const std::vector<StepReport>& last) {
    for (const StepReport& e : last) {
        if (e.step != ReaderStep::archiver && e.step != ReaderStep::scanner) continue;
        // A shorter name found just as part of the one taken is not a second name: when "LHASFX"
        // is taken, the "LHA" inside it does not count.
        const bool several = std::any_of(l.steps.begin(), l.steps.end(), [&](const StepReport& s) {
            return s.step == e.step && sets(s) && s.fragment != e.fragment &&
                   !only_inside(l.upper, s.fragment, e.fragment);
        });
        if (several)
            l.warn(member_of(e), "names more than one " + std::string(member_of(e)) + ": the reader takes " +
                                     (e.step == ReaderStep::archiver ? archiver_name(e.code) : scanner_name(e.code)));
    }
}

void path_traps(Line& l, const StepReport& s, const EditorSettings& settings) {
    const std::string_view member = member_of(s);
    if (!sets(s)) {
        l.warn(member, "no \"=\" on this line: " + std::string(member) + " is left as it was");
        return;
    }
    // The line has already been read into `settings`, so this is the path the reader really
    // stored.
    const std::string& path = s.step == ReaderStep::log_path ? settings.log_path : settings.comment_path;
    const std::size_t last_equals = l.text.rfind('=');
    if (l.text.find('=') != last_equals)
        l.warn(member, "the " + path_name(s) + " holds \"=\": it reads back as " + in_quotes(path));
    // What the path would do as a line of its own.
    EditorSettings scratch;
    std::vector<StepReport> own;
    explain_config_line(l.text.substr(0, last_equals), scratch, own);
    std::vector<std::string> words;
    for (const StepReport& o : own) add_once(words, in_quotes(o.word));
    if (!words.empty())
        l.warn(member,
               "the " + path_name(s) + " holds " + listed(words) + ", which the reader acts on anywhere in a line");
}

std::string_view trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// korsetup's archiver line ("Archiver = NAME") for a name the editor has no row for, or for none.
bool unknown_archiver(Line& l) {
    const auto archiver = [](const StepReport& s) { return s.step == ReaderStep::archiver; };
    if (std::none_of(l.steps.begin(), l.steps.end(), archiver)) return false;
    if (std::any_of(l.steps.begin(), l.steps.end(), [&](const StepReport& s) { return archiver(s) && sets(s); }))
        return false;
    const std::size_t equals = l.text.find('=');
    if (equals == std::string_view::npos) return false;
    // The label must be exactly "ARCHIVER" once trimmed, in any case of letters. "Archiver = FOO"
    // gets a note about "FOO" if no archiver was set; with nothing after the "=", the note quotes
    // an empty name.
    if (trimmed(std::string_view(l.upper).substr(0, equals)) != "ARCHIVER") return false;
    l.note(kArchiverMember, "the editor does not know " + in_quotes(trimmed(l.text.substr(equals + 1))) +
                                " as an archiver: it is left out");
    return true;
}

// Formats of korsetup's file that the editor has no row for: the converter takes them, the
// editor leaves them out.
bool unknown_formats(Line& l) {
    bool found = false;
    for (const ReaderStep kind : {ReaderStep::archiver, ReaderStep::convert}) {
        if (std::none_of(l.steps.begin(), l.steps.end(), [kind](const StepReport& s) { return s.step == kind; }))
            continue;
        for (std::string_view name : config::kDosFormats) {
            const Places place = places(l.text, l.upper, name);
            if (!place.alone) continue;
            // The editor knows the format if a step of this kind took effect through a fragment
            // that is part of the format's name.
            const bool taken = std::any_of(l.steps.begin(), l.steps.end(), [&](const StepReport& s) {
                return s.step == kind && sets(s) && name.find(s.fragment) != std::string_view::npos;
            });
            if (taken) continue;
            const bool archiver = kind == ReaderStep::archiver;
            const std::string_view as = archiver ? " as an archiver" : " as a format to convert";
            l.note(archiver ? kArchiverMember : kConvertMember,
                   "the editor does not know " + in_quotes(name) + std::string(as) + ": it is left out");
            found = true;
        }
    }
    // Tried when no format was noted, so that one name does not get two notes. The result also
    // keeps check_line from adding that the line sets nothing.
    if (!found) found = unknown_archiver(l);
    return found;
}

}  // namespace

std::vector<Finding> check_line(FileCheck& file, std::string_view line) {
    ++file.line;
    std::vector<Finding> findings;
    // This comes first because the notes and traps below read the settings as they are after the
    // line.
    explain_config_line(line, file.settings, file.steps);
    Line l{line, upper(line), file.steps, findings};
    if (file.steps.empty()) {
        if (!blank(line)) l.warn({}, "sets nothing and is not a comment");
        return findings;
    }
    if (file.steps.front().step == ReaderStep::comment) {
        comment_trap(l);
        return findings;
    }
    const std::vector<StepReport> last = effects(file.steps);
    for (const StepReport& e : last) l.note(member_of(e), note_text(e, file.settings));
    const bool left_out = unknown_formats(l);
    yes_no_traps(l, last);
    convert_no_trap(l);
    several_names_trap(l, last);
    for (const StepReport& s : file.steps) {
        if (is_path(s)) path_traps(l, s, file.settings);
    }
    for (const StepReport& e : last) {
        if (e.step == ReaderStep::convert) continue;  // marks add up; none is taken back
        const auto [earlier, first] = file.set_on.try_emplace(member_of(e), file.line);
        if (first) continue;
        const std::string member(member_of(e));
        l.warn(member, "overrides line " + std::to_string(earlier->second) + " (" + member + ")");
        earlier->second = file.line;
    }
    // A path line without "=" has no effect, but path_traps has already said so; a second warning
    // would repeat it.
    const bool path_warned = std::any_of(file.steps.begin(), file.steps.end(), is_path);
    if (last.empty() && !left_out && !path_warned) l.warn({}, "sets nothing and is not a comment");
    return findings;
}

// Must leave line, settings and set_on as check_line would, because findings_at uses it to reach a
// block and then goes on with check_line. Several steps for one member store the same line number,
// so effects is not needed here.
void take_line(FileCheck& file, std::string_view line) {
    ++file.line;
    explain_config_line(line, file.settings, file.steps);
    for (const StepReport& s : file.steps) {
        if (sets(s) && s.step != ReaderStep::convert && s.step != ReaderStep::comment)
            file.set_on[member_of(s)] = file.line;
    }
}

}  // namespace editor
