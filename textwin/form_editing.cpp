/*
 * Edits the current field's work copy in place and redraws what changed. The cursor moves through
 * pos_left and pos_right, which keep its screen column and mask place in step and may cross into
 * another field. The text keeps its full length: deletions fill the end with blanks, and an
 * insertion drops the last character.
 */
#include "textwin/form_editing.h"

#include <algorithm>
#include <cstring>

#include "masks/masks.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// The character under the cursor is drawn hidden in a "P" position or a "P" field.
bool hidden_position(const FormRecord* form) {
    const MaskItem item = mask_item(form->mask_pos);
    return form->current->conversion == 'P' || (item.kind == MASK_FORMAT && *item.text == 'P');
}

void put_at_cursor(FormRecord* form, unsigned char shown, char stored) {
    win_put_char(form->row, form->col, form->select_attr, shown);
    *form->cursor = stored;
}

}  // namespace

void put_char(FormRecord* form, unsigned char ch, bool advance) {
    if (form->insert) insert_blank(form);
    put_at_cursor(form, hidden_position(form) ? kBlank : ch, static_cast<char>(ch));
    if (advance) pos_right(form);
}

// From the first position pos_left goes to the end of the previous field, if the move is allowed.
// field_leave has then cleared insert, so the character there is blanked and not pulled out.
void erase_back(FormRecord* form) {
    pos_left(form);
    if (form->insert)
        delete_char(form);
    else
        put_at_cursor(form, kBlank, kBlank);
}

void shift_left(FormRecord* form, int n) {
    char* end = field_end(form->current);
    const int rest = static_cast<int>(end - form->cursor);
    // Keeps both the move and the fill inside the field. "abcdef" with the cursor on c and n 2
    // becomes "abef" and two blanks.
    n = std::clamp(n, 0, rest);
    std::memmove(form->cursor, form->cursor + n, rest - n);
    std::memset(end - n, kBlank, n);
}

void delete_char(FormRecord* form) {
    shift_left(form, 1);
    field_show(form, form->cursor, SHOW_SELECTED);
}

void insert_blank(FormRecord* form) {
    char* end = field_end(form->current);
    // One character less than the rest is moved, so the terminator is not overwritten; on the last
    // position nothing moves.
    std::memmove(form->cursor + 1, form->cursor, end - form->cursor - 1);
    *form->cursor = kBlank;
    field_show(form, form->cursor, SHOW_SELECTED);
}

// Takes the word on the left with the blanks on both sides of it. In "ab cd ef" from the e, cd is
// blanked and the cursor ends at offset 2, just after ab, with n at 4; in insert mode shift_left
// then closes the gap to "abef". Otherwise the blanks stay.
void delete_word_left(FormRecord* form) {
    if (on_first_position(form)) {
        erase_back(form);
        return;
    }
    int n = 1;  // net steps to the left
    pos_left(form);
    for (; !on_first_position(form) && *form->cursor == kBlank; ++n) pos_left(form);
    for (; !on_first_position(form) && *form->cursor != kBlank; ++n) {
        *form->cursor = kBlank;
        pos_left(form);
    }
    if (on_first_position(form)) {
        *form->cursor = kBlank;
    } else {
        pos_right(form);
        --n;
    }
    for (; !on_first_position(form) && *form->cursor == kBlank; ++n) pos_left(form);
    if (*form->cursor != kBlank) {
        pos_right(form);
        --n;
    }
    if (form->insert) shift_left(form, n);
    field_show(form, form->cursor, SHOW_SELECTED);
}

void delete_word_right(FormRecord* form) {
    char* end = field_end(form->current);
    const char* next = form->cursor;
    while (next < end && *next != kBlank) ++next;
    while (next < end && *next == kBlank) ++next;
    const auto moved = end - next;
    // "ab cd" from its start first becomes "cd cd"; the clearing below removes the leftover tail.
    std::memmove(form->cursor, next, moved);
    if (form->cursor + moved < end) clear_to_end(form, form->cursor + moved, SHOW_SELECTED);
    field_show(form, form->cursor, SHOW_SELECTED);
}

void clear_to_end(FormRecord* form, char* from, int selected) {
    std::memset(from, kBlank, field_end(form->current) - from);
    field_show(form, from, selected);
}

void clear_rest(FormRecord* form) {
    FieldRecord* remembered = form->current;
    clear_to_end(form, form->cursor, SHOW_SELECTED);
    while (form->current != form->fields) {
        // clear_to_end works on the current field, so current walks through the newer fields and
        // is put back at the end. No hook or validation runs on the way.
        form->current = form->current->prev;
        clear_to_end(form, form->current->work, SHOW_PLAIN);
    }
    form->current = remembered;
}

void field_restore(FormRecord* form, int selected) {
    FieldRecord* field = form->current;
    // A buffer is length + 1 characters; a hook may have shortened its string meanwhile.
    const size_t len = strnlen(field->buffer, field->length);
    std::memcpy(field->work, field->buffer, len);
    // Fills exactly up to length; the terminator that form_field copied to work[length] stays in
    // place.
    std::memset(field->work + len, kBlank, field->length - len);
    if (field_numeric(field)) numeric_justify(form, field_end(field));
    field_show(form, nullptr, selected);
}

void store_key(FormRecord* form, uint16_t key) {
    if (form->last_key != nullptr) *form->last_key = key;
}

}  // namespace textwin
