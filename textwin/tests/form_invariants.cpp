/*
 * Checks a form's cursor by walking the current field's mask from its start to mask_pos, counting
 * positions and columns, and comparing the totals with cursor, col and row. The first mismatch is
 * returned as text.
 */
#include "textwin/tests/form_invariants.h"

#include "masks/masks.h"

namespace textwin {

std::string form_cursor_fault(const FormRecord& form) {
    const FieldRecord& f = *form.current;
    const std::string in_mask = std::string(" in the field of mask \"") + f.mask + "\"";
    const long pos = form.cursor - f.work;
    if (pos < 0 || pos >= f.length) return "cursor off the work copy" + in_mask;
    int col = f.col;
    long positions = 0;
    const char* at = f.mask;
    // A literal adds columns but no position: in "999.99" drawn from column 0, the first fraction
    // digit has three positions before it and stands on column 4.
    for (; *at != '\0' && at != form.mask_pos; at = mask_item(at).next) {
        const MaskItem item = mask_item(at);
        col += mask_item_columns(item);
        if (mask_item_is_position(item)) ++positions;
    }
    if (at != form.mask_pos) return "mask_pos not on an item start" + in_mask;
    if (!mask_item_is_position(mask_item(at))) return "mask_pos not on a position" + in_mask;
    if (positions != pos)
        return "mask_pos on position " + std::to_string(positions + 1) + ", cursor on " + std::to_string(pos + 1) +
               in_mask;
    if (form.col != col) return "column " + std::to_string(form.col) + " for " + std::to_string(col) + in_mask;
    if (form.row != f.row) return "row " + std::to_string(form.row) + " for " + std::to_string(f.row) + in_mask;
    return {};
}

}  // namespace textwin
