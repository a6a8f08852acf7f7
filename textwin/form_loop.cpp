// form_read: one key at a time through the key table until the form ends.
#include <cstring>

#include "textwin/form_editing.h"
#include "textwin/forms.h"
#include "textwin/help.h"
#include "textwin/keyboard.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

struct FormLoop {
    FormRecord* form;
    // A mode-2 field was just entered in field order and no key has been handled in it yet.
    // Cleared before each key; the actions that enter a field in order set it again.
    bool fresh;
    // Set when the form has ended, with the status form_read returns.
    bool ended;
    int16_t status;
};

bool on_last_field(const FormRecord* form) { return form->current == form->fields; }

void end_normally(FormLoop& loop) {
    FormRecord* form = loop.form;
    if (field_validate(form) != 0) return;
    field_leave(form);
    for (FieldRecord* f = form->fields; f != nullptr; f = f->next) std::memcpy(f->buffer, f->work, f->length + 1);
    form_release(form);
    loop.ended = true;
    loop.status = WS_OK;
}

void end_with_escape(FormLoop& loop, uint16_t key) {
    FormRecord* form = loop.form;
    field_leave(form);
    for (FieldRecord* f = form->fields; f != nullptr; f = f->next) {
        form->current = f;
        field_restore(form, SHOW_PLAIN);
    }
    store_key(form, key);
    form_release(form);
    loop.ended = true;
    loop.status = WS_ESCAPE;
}

// Tab, Shift+Tab and Enter on a field other than the last.
void move_in_order(FormLoop& loop, FieldTarget target) {
    if (field_move(loop.form, target) != 0) return;
    pos_first(loop.form);
    loop.fresh = field_entered(loop.form);
}

void enter(FormLoop& loop, uint16_t key) {
    FormRecord* form = loop.form;
    FieldRecord* field = form->current;
    if (field_numeric(field)) {
        numeric_justify(form, on_first_position(form) ? field_end(field) : form->cursor);
    }
    if (on_last_field(form)) {
        store_key(form, key);
        end_normally(loop);
    } else {
        move_in_order(loop, FIELD_NEXT);
    }
}

// On to the first position past the point, or into another field. In a form of one field the
// step from the last position wraps into the same field and goes on; a field without a position
// after a point would wrap for ever, so there one wrap ends it.
void point(FormRecord* form) {
    integer_justify(form, form->cursor);
    field_show(form, kWholeField, SHOW_SELECTED);
    const FieldRecord* field = form->current;
    const bool has_fraction = field->point_pos <= field->length;
    for (;;) {
        const bool from_last = on_last_position(form);
        const uint16_t refused = pos_right(form);
        if (form->past_point || form->current != field || refused != 0) return;
        if (from_last && !has_fraction) return;
    }
}

void typed_character(FormLoop& loop, uint16_t key, bool fresh) {
    FormRecord* form = loop.form;
    if (form->current->mode == MODE_REPLACE && fresh) {
        pos_first(form);
        clear_to_end(form, form->cursor, SHOW_SELECTED);
    }
    const unsigned char ch = key_char(key);
    if (ch < 32 || ch > 126) return;
    const MaskAccept typed = mask_accept(form, ch);
    if (!typed.accepted) return;
    const bool advance = !(on_last_position(form) && on_last_field(form));
    const FieldRecord* before = form->current;
    put_char(form, typed.ch, advance);
    if (!advance && field_numeric(form->current)) pos_first(form);
    if (form->current != before) {
        loop.fresh = field_entered(form);
        return;
    }
    if (advance && field_numeric(form->current) && form->past_point) {
        FieldRecord* field = form->current;
        integer_justify(form, field->work + field->point_pos - 1);
        field_show(form, kWholeField, SHOW_SELECTED);
    }
}

void act(FormLoop& loop, uint16_t key, bool fresh) {
    FormRecord* form = loop.form;
    switch (key) {
    case KC_ESC:
        if (esc_enabled) end_with_escape(loop, key);
        break;
    case KC_BACKSPACE:
        if (!(on_first_position(form) && form->current == first_field(form))) erase_back(form);
        break;
    case KC_CTRL_BACKSPACE: delete_word_left(form); break;
    case KC_SHIFT_TAB: move_in_order(loop, FIELD_PREVIOUS); break;
    case KC_TAB: move_in_order(loop, FIELD_NEXT); break;
    case KC_CTRL_R: field_restore(form, SHOW_SELECTED); break;
    case KC_CTRL_T: delete_word_right(form); break;
    case KC_CTRL_Y: clear_rest(form); break;
    case KC_CTRL_U: clear_to_end(form, form->cursor, SHOW_SELECTED); break;
    case KC_CTRL_ENTER:
        store_key(form, key);
        end_normally(loop);
        break;
    case KC_ENTER: enter(loop, key); break;
    case KC_PERIOD:
    case KC_PAD_PERIOD:
        if (field_numeric(form->current))
            point(form);
        else
            typed_character(loop, key, fresh);
        break;
    case KC_HOME: pos_first(form); break;
    case KC_UP: field_move(form, FIELD_UP); break;
    case KC_LEFT: pos_left(form); break;
    case KC_RIGHT: pos_right(form); break;
    case KC_END: pos_end(form); break;
    case KC_DOWN: field_move(form, FIELD_DOWN); break;
    case KC_INS:
        form->insert = !form->insert;
        if (form->insert)
            cursor_block();
        else
            cursor_normal();
        break;
    case KC_DEL: delete_char(form); break;
    case KC_CTRL_LEFT: pos_word_left(form); break;
    case KC_CTRL_RIGHT: pos_word_right(form); break;
    case KC_CTRL_END:
        if (field_move(form, FIELD_LAST) == 0) pos_last(form);
        break;
    case KC_CTRL_HOME:
        if (field_move(form, FIELD_FIRST) == 0) pos_first(form);
        break;
    default: typed_character(loop, key, fresh); break;
    }
}

// The key from the form's key function, or from the keyboard; true when the key function
// asks for the end of the form.
bool next_key(FormRecord* form, uint16_t& key) {
    if (form->key_hook == nullptr) {
        key = key_get();
        return false;
    }
    uint16_t end_flag = 0;
    key = form->key_hook(&end_flag);
    return end_flag != 0;
}

}  // namespace

int16_t form_read() {
    if (win_active == nullptr) return win_set_status(WS_NO_WINDOW);
    FormRecord* form = win_active->form;
    if (form == nullptr) return win_set_status(WS_NO_FORM);
    if (form->fields == nullptr) return win_set_status(WS_NO_FIELDS);

    FormLoop loop{form, false, false, WS_OK};
    form->current = first_field(form);
    pos_first(form);
    help_category = form->current->help;
    hook_call(form, form->current->on_enter);
    loop.fresh = field_entered(form);
    form->insert = 0;
    cursor_normal();
    field_show(form, kWholeField, SHOW_SELECTED);

    while (!loop.ended) {
        win_goto(form->row, form->col);
        uint16_t key = 0;
        const bool hook_ends = next_key(form, key);
        const bool fresh = loop.fresh;
        loop.fresh = false;
        if (hook_ends) {
            store_key(form, key);
            end_normally(loop);
        } else {
            act(loop, key, fresh);
        }
    }
    return win_set_status(loop.status);
}

}  // namespace textwin
