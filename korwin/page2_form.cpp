/*
 * Builds page 2 from a table and moves its choices to and from an editor::Page2State. One index
 * runs through kArchivers, kPlaces, the check boxes and the state's flags, so these must keep the
 * same order. The option buttons are known by archiver code instead, as ids of the OptionGroup,
 * and the main archiver is held as that one number.
 */
#include "korwin/page2_form.h"

#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

#include "editor/archivers.h"
#include "korwin/qt_text.h"

namespace korwin {
namespace {

struct Placed {
    // Measured from the form's corner, not the frame's: the Files to Convert frame starts at x
    // 3120 and its first column at 3240.
    Twips place;
    // The table follows the archiver codes, the tab indexes follow the screen: the fifth, sixth
    // and seventh entries have option tabs 7, 6 and 5 because they stand at y 2880, 2520 and 2160,
    // from the bottom up.
    int tab;
};

struct ArchiverControls {
    Placed option;  // under Main Archiver
    Placed check;   // under Files to Convert
};

// By archiver code, from PKZIP2 to RAR.
constexpr std::array<ArchiverControls, editor::kArchiverCount> kPlaces = {{
    {{{360, 720, 1215, 255}, 42}, {{3240, 720, 1215, 255}, 16}},
    {{{360, 1080, 1215, 255}, 2}, {{3240, 1080, 1215, 255}, 17}},
    {{{360, 1440, 975, 255}, 3}, {{3240, 1440, 1215, 255}, 18}},
    {{{360, 1800, 975, 255}, 4}, {{3240, 1800, 1215, 255}, 19}},
    {{{360, 2880, 975, 255}, 7}, {{3240, 2880, 1215, 255}, 22}},
    {{{360, 2520, 975, 255}, 6}, {{3240, 2520, 1215, 255}, 21}},
    {{{360, 2160, 975, 255}, 5}, {{3240, 2160, 1215, 255}, 20}},
    {{{1800, 2880, 975, 255}, 8}, {{4800, 2880, 1215, 255}, 30}},
    {{{360, 3240, 975, 255}, 9}, {{3240, 3240, 1215, 255}, 23}},
    {{{1800, 720, 975, 255}, 10}, {{4800, 720, 1215, 255}, 24}},
    {{{1800, 1080, 975, 255}, 11}, {{4800, 1080, 1215, 255}, 25}},
    {{{1800, 1440, 975, 255}, 12}, {{4800, 1440, 1215, 255}, 26}},
    {{{1800, 1800, 975, 255}, 13}, {{4800, 1800, 1215, 255}, 27}},
    {{{1800, 2160, 975, 255}, 14}, {{4800, 2160, 1215, 255}, 28}},
    {{{1800, 2520, 975, 255}, 15}, {{4800, 2520, 1215, 255}, 29}},
}};

}  // namespace

Page2Form make_page_2() {
    Page2Form page;
    page.window = make_form("Form2", "Korvant Configuration Editor  - PAGE 2", {132, 2388, 7920, 5064});
    QWidget* form = page.window.get();
    auto* main_archiver = add_control<QGroupBox>(form, "Frame3D1", "Main Archiver", {120, 240, 3015, 4575});
    auto* to_convert = add_control<QGroupBox>(form, "Frame3D2", "Files to Convert", {3120, 240, 3015, 4575});
    page.archiver = new OptionGroup(form);
    TabStops tabs;
    for (std::size_t i = 0; i < editor::kArchiverCount; ++i) {
        const editor::ArchiverInfo& archiver = editor::kArchivers[i];
        const ArchiverControls& places = kPlaces[i];
        auto* option = add_control<QRadioButton>(main_archiver, from_ascii(archiver.option_button),
                                                 from_ascii(archiver.option_caption), places.option.place);
        // The first archiver has tab index 42 and the second has 2, the lowest. So with nothing
        // selected the tab stop is the second, and Down from index 15 goes to 42 and then round to
        // 2.
        page.archiver->add(option, archiver.code, places.option.tab);
        page.converts[i] = add_control<QCheckBox>(to_convert, from_ascii(archiver.check_box),
                                                  from_ascii(archiver.check_caption), places.check.place);
        tabs.insert(tabs.end(), {{places.option.tab, option}, {places.check.tab, page.converts[i]}});
    }
    page.back = add_command_button(form, "BACKTO1", "Back - Page 1", {6360, 360, 1455, 375});
    page.write_config = add_command_button(form, "WRITECONFIG", "Write Config", {6360, 840, 1455, 375});
    page.exit = add_command_button(form, "Command1", "Exit", {6360, 1320, 1455, 375});
    // Index 42 is missing here because the first archiver's option has it, between Write Config
    // and Exit.
    tabs.insert(tabs.end(), {{40, page.back}, {41, page.write_config}, {43, page.exit}});
    page.window->set_tab_order(std::move(tabs));
    return page;
}

editor::Page2State read_page_2_controls(const Page2Form& page) {
    editor::Page2State state;
    // checkedId() is -1 with no option selected, which the state holds as 0.
    state.selected = std::max(page.archiver->checkedId(), 0);
    for (std::size_t i = 0; i < editor::kArchiverCount; ++i) state.checked[i] = page.converts[i]->isChecked();
    return state;
}

void show_page_2_controls(const Page2Form& page, const editor::Page2State& state) {
    // select() and not setChecked() on one button: a state whose code no option has must leave the
    // group with nothing selected, which an exclusive group does not allow.
    page.archiver->select(state.selected);
    for (std::size_t i = 0; i < editor::kArchiverCount; ++i) page.converts[i]->setChecked(state.checked[i]);
}

}  // namespace korwin
