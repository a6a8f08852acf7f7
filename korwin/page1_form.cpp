/*
 * Builds page 1 from tables and moves its contents to and from an editor::Page1State. One index
 * runs through kFlags, kFlagBoxes, the page's check boxes and the state's flags, so all four must
 * keep the same order. File names are Unicode in the boxes and code page 437 in the state, so
 * reading the page can be refused, and then gives no state at all.
 */
#include "korwin/page1_form.h"

#include <QGroupBox>
#include <QLabel>

#include <limits>

#include "korwin/look.h"
#include "korwin/qt_text.h"

namespace korwin {
namespace {

// The labels over the two file names, also naming them in a refusal.
const char* const kLogFileLabel = "Log File";
const char* const kCommentFileLabel = "Comment File";

struct FlagBox {
    int frame;  // 0 Options, 1 Advanced
    // Measured from the form's corner, not the frame's: the Advanced frame starts at x 3600 and
    // its boxes at 3720, which is 120 inside it.
    Twips place;
    int tab;
};

// By kFlags: FUSELOG, FADDCOMMENT, FSTRIPCOMMENT, FEXP_EXE, FDELETEFILES, FBREAKAV, FLISTFILES,
// FCHECK4VIRUS, FNORMAL2EXTRA, FRECURSE.
constexpr std::array<FlagBox, editor::kFlagCount> kFlagBoxes = {{
    {0, {240, 600, 3255, 255}, 3},
    {0, {240, 1080, 3255, 255}, 4},
    {0, {240, 1560, 3255, 255}, 5},
    {0, {240, 2040, 3255, 255}, 6},
    {0, {240, 2520, 3255, 255}, 7},
    {1, {3720, 600, 3255, 255}, 8},
    {1, {3720, 1080, 3255, 255}, 9},
    {1, {3720, 1560, 3255, 255}, 10},
    {1, {3720, 2040, 3255, 255}, 11},
    {1, {3720, 2520, 3255, 255}, 12},
}};

QLineEdit* add_text_box(QWidget* frame, const QString& name, Twips place) {
    auto* box = add_control<QLineEdit>(frame, name, QString(), place);
    // A path has no length limit of its own: one read from a file must not come back cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    paint_text_box(box);
    return box;
}

// The label names its box, also to a screen reader.
void add_label(QWidget* frame, const QString& name, const QString& caption, Twips place, QWidget* box) {
    auto* label = add_control<QLabel>(frame, name, caption, place);
    label->setBuddy(box);
    paint_label(label);
}

}  // namespace

Page1Form make_page_1() {
    Page1Form page;
    page.window = make_form("Form1", "Korvant Configuration Editor - PAGE 1", {1380, 2376, 8628, 5304});
    QWidget* form = page.window.get();
    // FlagBox::frame is an index into this array, so Options must stay first and Advanced second.
    const std::array<QGroupBox*, 2> frames = {
        add_control<QGroupBox>(form, "Frame3D1", "Options", {120, 240, 3495, 2775}),
        add_control<QGroupBox>(form, "Frame3D2", "Advanced", {3600, 240, 3615, 2775}),
    };
    auto* names = add_control<QGroupBox>(form, "Frame3D3", "File Names", {120, 3120, 7092, 2052});

    // Pairs are gathered as the controls are built; the number in each pair is the control's tab
    // index.
    TabStops tabs;
    for (std::size_t i = 0; i < editor::kFlagCount; ++i) {
        const FlagBox& box = kFlagBoxes[i];
        const editor::FlagInfo& flag = editor::kFlags[i];
        page.flags[i] = add_control<QCheckBox>(frames[static_cast<std::size_t>(box.frame)], from_ascii(flag.check_box),
                                               from_ascii(flag.caption), box.place);
        tabs.emplace_back(box.tab, page.flags[i]);
    }
    page.log_file = add_text_box(names, "FLOGFILE", {240, 3720, 6615, 285});
    page.comment_file = add_text_box(names, "FCOMMENTFILE", {240, 4560, 6615, 285});
    // A label takes its box as buddy, so the boxes have to be made before the labels.
    add_label(names, "Label1", kLogFileLabel, {240, 3480, 855, 255}, page.log_file);
    add_label(names, "Label3", kCommentFileLabel, {240, 4320, 1452, 252}, page.comment_file);
    page.read_config = add_command_button(form, "READCONFIG", "Read Config", {7320, 360, 1215, 375});
    page.next_page = add_command_button(form, "NEXTPAGE", "Next Page", {7320, 840, 1215, 375});
    page.exit = add_command_button(form, "Command1", "Exit", {7320, 1320, 1215, 375});
    // The tab indexes run against the layout here: Exit (18) comes before Next Page (19) and Read
    // Config (20), though it stands lowest of the three.
    tabs.insert(
        tabs.end(),
        {{13, page.log_file}, {14, page.comment_file}, {18, page.exit}, {19, page.next_page}, {20, page.read_config}});
    page.window->set_tab_order(std::move(tabs));
    return page;
}

std::optional<editor::Page1State> read_page_1_controls(const Page1Form& page, QString& refused) {
    editor::Page1State state;
    for (std::size_t i = 0; i < editor::kFlagCount; ++i) state.checked[i] = page.flags[i]->isChecked();
    // Both names are converted before either is judged. If both fail, `refused` names the log
    // file; if neither does, `refused` keeps what it held.
    const auto log_file = to_cp437(page.log_file->text());
    const auto comment_file = to_cp437(page.comment_file->text());
    if (!log_file || !comment_file) {
        refused = log_file ? kCommentFileLabel : kLogFileLabel;
        return std::nullopt;
    }
    state.log_file = *log_file;
    state.comment_file = *comment_file;
    return state;
}

void show_page_1_controls(const Page1Form& page, const editor::Page1State& state) {
    for (std::size_t i = 0; i < editor::kFlagCount; ++i) page.flags[i]->setChecked(state.checked[i]);
    // The name goes in whole because add_text_box() lifted the limit of 32767 characters that a
    // QLineEdit starts with.
    page.log_file->setText(from_cp437(state.log_file));
    page.comment_file->setText(from_cp437(state.comment_file));
}

}  // namespace korwin
