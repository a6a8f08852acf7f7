// The cursor model: where the cursor stands in the current field, how it steps over the
// mask, and how the current field changes.
#include <cstdlib>

#include "masks/masks.h"
#include "textwin/forms.h"
#include "textwin/help.h"
#include "textwin/help_stack.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

char* last_position(const FieldRecord* field) { return field_end(field) - 1; }

// The list has the newest field at its head: `next` leads to older fields, `prev` to newer ones.
FieldRecord* last_field(const FormRecord* form) { return form->fields; }

// The nearest field on the nearest row above (up) or below the cursor; at equal distance the
// field defined last. `column` receives the cursor's column clamped to that field.
FieldRecord* field_beside(const FormRecord* form, bool up, int& column) {
    FieldRecord* best = nullptr;
    int best_rows = 0, best_cols = 0;
    for (FieldRecord* f = form->fields; f != nullptr; f = f->next) {  // newest first
        // Distance in the wanted direction; zero or less is the cursor's own row or the wrong
        // side.
        const int rows = up ? form->row - f->row : f->row - form->row;
        if (rows <= 0) continue;
        int clamped = form->col;
        if (clamped < f->col) clamped = f->col;
        if (clamped > f->col + f->width - 1) clamped = f->col + f->width - 1;
        const int cols = std::abs(clamped - form->col);
        // Strict comparisons keep the field met first, the newer one, on a tie. With the cursor in
        // column 20, a field at column 5 of width 10 clamps to 14, a distance of 6.
        if (best == nullptr || rows < best_rows || (rows == best_rows && cols < best_cols)) {
            best = f;
            best_rows = rows;
            best_cols = cols;
            column = clamped;
        }
    }
    return best;
}

}  // namespace

bool on_first_position(const FormRecord* form) { return form->cursor == form->current->work; }

bool on_last_position(const FormRecord* form) { return form->cursor == last_position(form->current); }

// Walks to the oldest field; the result is null for a form without fields.
FieldRecord* first_field(const FormRecord* form) {
    FieldRecord* f = form->fields;
    while (f != nullptr && f->next != nullptr) f = f->next;
    return f;
}

// Stops on a position item or on the mask's terminator. past_point tells whether this one skip
// crossed the point, as the next skip clears it.
void mask_skip_forward(FormRecord* form) {
    form->past_point = 0;
    while (*form->mask_pos != '\0') {
        const MaskItem item = mask_item(form->mask_pos);
        if (mask_item_is_position(item)) return;
        form->col += mask_item_columns(item);
        if (item.kind == MASK_POINT) form->past_point = 1;
        form->mask_pos = item.next;
    }
}

// Masks are read forwards only: find the last position item that starts at or before
// mask_pos, and take off the columns of what lies between it and mask_pos.
void mask_skip_back(FormRecord* form) {
    const char* position = nullptr;
    int columns_after = 0;
    for (const char* at = form->current->mask; *at != '\0';) {
        const MaskItem item = mask_item(at);
        if (mask_item_is_position(item)) {
            position = item.start;
            columns_after = 0;
        } else {
            columns_after += mask_item_columns(item);
        }
        // The item that contains mask_pos is the last to count, so a mask_pos in the middle of a
        // longer item ends up on that item's start.
        if (item.next > form->mask_pos) break;
        at = item.next;
    }
    // Nothing but literals up to here: column and mask place stay as they are.
    if (position == nullptr) return;
    form->mask_pos = position;
    form->col -= columns_after;
}

// cursor, col and mask_pos name one place in the work copy, on the screen and in the mask, and
// must move together. The work copy has no characters for literals, so the mask decides how far
// the other two go.
void pos_first(FormRecord* form) {
    const FieldRecord* field = form->current;
    form->row = field->row;
    form->col = field->col;
    form->cursor = field->work;
    form->mask_pos = field->mask;
    mask_skip_forward(form);
}

void pos_last(FormRecord* form) {
    const FieldRecord* field = form->current;
    form->row = field->row;
    // Starts on the field's last column, which may belong to a literal; mask_skip_back then takes
    // off the columns after the last position.
    form->col = field->col + field->width - 1;
    form->cursor = last_position(field);
    form->mask_pos = field->mask + field->mask_len - 1;
    mask_skip_back(form);
}

// Returns 0, or the fault position when leaving the field was refused. In that case field_validate
// has already put the cursor on the fault, so pos_first must not run.
uint16_t pos_right(FormRecord* form) {
    if (on_last_position(form)) {
        const uint16_t refused = field_move(form, FIELD_NEXT);
        if (refused == 0) pos_first(form);
        return refused;
    }
    ++form->cursor;
    ++form->col;
    // An item can be longer than one mask character, so the step goes by the parsed item.
    form->mask_pos = mask_item(form->mask_pos).next;
    mask_skip_forward(form);
    return 0;
}

void pos_left(FormRecord* form) {
    if (on_first_position(form)) {
        if (field_move(form, FIELD_PREVIOUS) == 0) pos_last(form);
        return;
    }
    // With positions in columns 10 and 12 and a literal in 11, a step from 12 lands on 11, and
    // mask_skip_back takes off one more to reach 10.
    --form->cursor;
    --form->col;
    --form->mask_pos;
    mask_skip_back(form);
}

void pos_end(FormRecord* form) {
    const char* remembered = form->cursor;
    pos_last(form);
    // In a blank field the loop below would find no text to stop at and run on into the previous
    // field.
    if (all_blank(form->current->work) || *form->cursor != kBlank) return;
    while (*form->cursor == kBlank) pos_left(form);
    pos_right(form);
    // A second call in a row goes to the very end: in "ab" padded to 5 the first call stops at
    // offset 2, the next at offset 4.
    if (form->cursor == remembered) pos_last(form);
}

void pos_word_right(FormRecord* form) {
    pos_right(form);
    while (*form->cursor != kBlank && !on_last_position(form)) pos_right(form);
    while (*form->cursor == kBlank && !on_last_position(form)) pos_right(form);
    // Coming to rest on the last position counts as finding no further word here, so the cursor
    // goes on to the next field.
    if (on_last_position(form)) pos_right(form);
}

void pos_word_left(FormRecord* form) {
    pos_left(form);
    while (*form->cursor == kBlank && !on_first_position(form)) pos_left(form);
    while (*form->cursor != kBlank && !on_first_position(form)) pos_left(form);
    // The loop stops on the blank before the word; in "ab cd" from offset 4 it stops at 2, and
    // this step gives 3, the word's start.
    if (!on_first_position(form)) pos_right(form);
}

// Steps through pos_right to keep the mask place right. A column that falls on a literal gives the
// position after it, and a column past the field gives the last position.
void pos_column(FormRecord* form, int column) {
    pos_first(form);
    while (form->col < column && !on_last_position(form)) pos_right(form);
}

// Validation comes first, so a refused move changes no field and runs no leave or enter hook. For
// the targets other than up and down the caller must place the cursor afterwards, with pos_first
// or pos_last.
uint16_t field_move(FormRecord* form, FieldTarget target) {
    if (const uint16_t refused = field_validate(form)) return refused;
    field_leave(form);
    FieldRecord* current = form->current;
    switch (target) {
    case FIELD_FIRST: form->current = first_field(form); break;
    case FIELD_LAST: form->current = last_field(form); break;
    case FIELD_PREVIOUS: form->current = current->next != nullptr ? current->next : last_field(form); break;
    case FIELD_NEXT: form->current = current->prev != nullptr ? current->prev : first_field(form); break;
    case FIELD_UP:
    case FIELD_DOWN: {
        int column = 0;
        // With no field on that side the current one stays, yet it is still left and entered
        // again, hooks included.
        if (FieldRecord* beside = field_beside(form, target == FIELD_UP, column)) {
            form->current = beside;
            pos_column(form, column);
        }
        break;
    }
    }
    // Set before on_enter runs, because hook_call saves this category around the hook.
    help_category = form->current->help;
    field_show(form, kWholeField, SHOW_SELECTED);
    hook_call(form, form->current->on_enter);
    return 0;
}

void field_leave(FormRecord* form) {
    field_show(form, kWholeField, SHOW_PLAIN);
    hook_call(form, form->current->on_leave);
    form->insert = 0;
    cursor_normal();
}

bool field_entered(FormRecord* form) {
    const bool mode2 = form->current->mode == MODE_REPLACE;
    if (mode2 && !all_blank(form->cursor)) pos_end(form);
    return mode2;
}

// Returns 0 or the 1-based position of the fault. Numbers are justified before the checks, so the
// mask and the validator see the value in its final place.
uint16_t field_validate(FormRecord* form) {
    FieldRecord* field = form->current;
    const bool numeric = field_numeric(field);
    if (numeric) numeric_justify(form, field_end(field));
    uint16_t r = mask_check(field);
    if (r == 0 && field->validator != nullptr) {
        r = field->validator(field->work);
        redraw_flagged(form);
    }
    if (r == 0) return 0;
    // The justified value stays in the field: show it, or the cursor would stand on old text.
    if (numeric) field_show(form, kWholeField, SHOW_SELECTED);
    pos_first(form);
    // A result of 3 takes two steps to the third position. A result above the length leaves the
    // cursor on the first one; within the length no step leaves the field, which would validate it
    // again.
    if (r <= field->length) {
        for (uint16_t i = 1; i < r; ++i) pos_right(form);
    }
    return r;
}

// The help state is popped only if the push worked, which keeps the two balanced. Fields the hook
// flagged are redrawn once it returns.
void hook_call(FormRecord* form, FieldHook hook) {
    if (hook == nullptr) return;
    const bool saved = help_push(help_category) == WS_OK;
    hook();
    if (saved) help_pop();
    redraw_flagged(form);
}

void redraw_flagged(FormRecord* form) {
    for (FieldRecord* f = form->fields; f != nullptr; f = f->next) {
        if (!f->redraw) continue;
        field_draw(*f, nullptr, f == form->current ? form->select_attr : form->field_attr);
        f->redraw = 0;
    }
}

}  // namespace textwin
