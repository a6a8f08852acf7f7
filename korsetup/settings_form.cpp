// The settings window and its form of 28 fields over the settings record.
#include <cstdint>

#include "korsetup/screens.h"
#include "textwin/forms.h"
#include "textwin/windows.h"

namespace korsetup {
namespace {

using namespace textwin;

// The attribute must not be 0: is_field() tests just that, so a label with attribute 0 would be
// taken for a field and use up a member of the record.
constexpr FormItem label(int16_t row, int16_t col, uint8_t attr, const char* text) { return {row, col, attr, text}; }
// Holds a position and nothing else. Buffer and mask come from the record when the form is built,
// so the place of the entry in kItems decides which member it edits.
constexpr FormItem field(int16_t row, int16_t col) { return {row, col, 0, nullptr}; }

// In the order of printing, which puts the archiver field over the end of its label. The fields
// come in the order of the record: the convert grid column by column, top to bottom.
constexpr FormItem kItems[] = {
    label(1, 3, 0x1F, "All Files will be converted to:"),
    label(2, 3, 0x1E, "(Choose from list below)"),
    field(1, 31),
    label(4, 3, 0x1A, "Convert:"),
    label(4, 13, 0x1F, "PKZIP1         ARJ         LHA         DWC         HYPER"),
    label(5, 13, 0x1F, "PKZIP2         PAK         ZOO         ARC6        LHARC"),
    label(6, 13, 0x1F, "SQUEEZE        ICE         HAP         LARC"),
    field(4, 23),
    field(5, 23),
    field(6, 23),  // PKZIP1 PKZIP2 SQUEEZE
    field(4, 33),
    field(5, 33),
    field(6, 33),  // ARJ PAK ICE
    field(4, 45),
    field(5, 45),
    field(6, 45),  // LHA ZOO HAP
    field(4, 58),
    field(5, 58),
    field(6, 58),  // DWC ARC6 LARC
    field(4, 72),
    field(5, 72),  // HYPER LHARC
    label(8, 3, 0x1F, "Strip comment from converted files?"),
    field(8, 39),
    label(9, 3, 0x1F, "Add your own comment file?"),
    field(9, 31),
    label(10, 3, 0x1F, "Comment File Name:"),
    field(10, 22),
    label(12, 3, 0x1F, "Expand self-extracting archives?"),
    field(12, 36),
    label(13, 3, 0x1F, "Break -AV PKZIP and ARJ files?"),
    field(13, 37),
    label(14, 3, 0x1F, "Make \"normal\" PKZIP 2.0 files \"EXTRA\" compressed?"),
    field(14, 53),
    label(15, 3, 0x1F, "Virus-Scan archive?"),
    field(15, 24),
    label(16, 3, 0x1F, "Scanner?"),
    field(16, 13),
    label(16, 42, 0x1E, "1-TBAV   2-ViruScan  3-FPROT"),
    label(17, 3, 0x1F, "Recurse subdirectories?"),
    field(17, 27),
    label(18, 3, 0x1F, "List files before processing?"),
    field(18, 33),
    label(19, 3, 0x1F, "Keep a LOG file of KORVANT's activities?"),
    field(19, 44),
    label(20, 3, 0x1F, "Log file name:"),
    field(20, 18),
    label(21, 3, 0x1F, "Delete old archives after processing?"),
    field(21, 41),
};

// Labels add 0. The archiver, 14 convert flags and 13 fields below the grid make 28.
constexpr int field_count() {
    int n = 0;
    for (const FormItem& item : kItems) n += item.is_field() ? 1 : 0;
    return n;
}
// build_settings_form steps through the members without testing for their end, and equal counts
// keep it in range. The order is not checked here: two exchanged fields would still compile, with
// each editing the other's member.
static_assert(field_count() == config::kSetupMemberCount, "one field per member of the record");

}  // namespace

std::span<const FormItem> settings_form_items() { return kItems; }

// Uses the same win_open arguments as the introduction, whose window is still open, so this one
// lies over it.
bool open_settings_window() {
    if (win_open(0, 1, 24, 78, BORDER_DOUBLE, 0x1B, 0x1B) == 0) return false;
    win_title("[   KORVANT  Configuration Utililty   ]", TITLE_LEFT, 0x1B);
    win_border_text("  [F10]= Save File and Exit   ", EDGE_BOTTOM, 10, 0x1B);
    return true;
}

// Sets the form up without running it; edit_and_confirm calls form_read next, and builds the form
// anew for another pass. The fields point at the buffers of `settings`, so the record must outlive
// the form.
void build_settings_form(config::SetupSettings& settings, uint16_t* end_key) {
    const auto members = config::setup_members(settings);
    auto member = members.begin();
    form_begin(0x7A, 0x7F);
    // Labels and fields go out in one pass, so a later item covers an earlier one. The archiver
    // label fills columns 3 to 33 and its field starts at 31, which hides the "to:".
    for (const FormItem& item : kItems) {
        if (!item.is_field()) {
            win_print_at(item.row, item.col, item.attr, item.text);
            continue;
        }
        form_field(item.row, item.col, member->buffer.data(), member->mask, CONVERT_NONE, MODE_REPLACE, nullptr,
                   HELP_NONE);
        // Reached for fields alone, as labels have continued above. The seventh field, at row 6
        // column 33, thus gets the seventh member, the ICE flag.
        ++member;
    }
    // `end_key` is written after this function has returned, so it must live until form_read is
    // done.
    form_key_hook(f10_key_reader, end_key);
}

}  // namespace korsetup
