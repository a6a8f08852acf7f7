// Form and field records: building a form, drawing a field, and the masks applied at the
// current field.
#include <cstring>

#include "masks/masks.h"
#include "textwin/alloc.h"
#include "textwin/forms.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

// Rows, columns and the point position are 8-bit in the records.
constexpr int kLast8Bit = 255;

// The window whose form stack holds the form: the active one, unless a hook left another open.
WindowRecord* owner_of(const FormRecord* form) {
    // Looks at the top form of each window only, from the active window downwards.
    for (WindowRecord* w = win_active; w != nullptr; w = w->below) {
        if (w->form == form) return w;
    }
    return nullptr;
}

}  // namespace

// Walks the mask and the work copy side by side: literals and the point draw their mask text,
// positions take the next work character. Columns advance for undrawn items too, so a partial
// redraw lands in the right place.
void field_draw(const FieldRecord& field, const char* from, uint8_t attr) {
    int col = field.col;
    const char* work = field.work;
    for (const char* at = field.mask; *at != '\0';) {
        const MaskItem item = mask_item(at);
        at = item.next;
        // work is the next character due, so a literal just in front of `from` is drawn again as
        // well.
        const bool drawn = from == nullptr || work >= from;
        if (item.kind == MASK_LITERAL || item.kind == MASK_POINT) {
            for (uint16_t i = 0; i < item.text_len; ++i, ++col) {
                if (drawn) win_put_char(field.row, col, attr, static_cast<unsigned char>(item.text[i]));
            }
            continue;
        }
        if (!mask_item_is_position(item)) continue;
        const bool hidden = item.kind == MASK_FORMAT && (*item.text == 'P' || field.conversion == 'P');
        if (drawn) win_put_char(field.row, col, attr, hidden ? ' ' : static_cast<unsigned char>(*work));
        ++work;
        ++col;
    }
}

// The buffer needs room for n + 1 characters. Text longer than n is cut; strnlen stops at n, so a
// missing terminator does no harm.
void pad_to_length(char* buffer, uint16_t n) {
    const size_t len = strnlen(buffer, n);
    std::memset(buffer + len, ' ', n - len);
    buffer[n] = '\0';
}

void form_begin(int16_t field_attr, int16_t select_attr) {
    if (win_active == nullptr) {
        win_set_status(WS_NO_WINDOW);
        return;
    }
    auto* form = kit_new<FormRecord>();
    if (form == nullptr) {
        win_set_status(WS_NO_MEMORY);
        return;
    }
    // The new form goes on top of the window's form stack. Linking waits until the allocation has
    // succeeded, so a failure leaves the stack as it was.
    FormRecord* below = win_active->form;
    if (below != nullptr) below->next_form = form;
    form->prev_form = below;
    win_active->form = form;
    form->select_attr = attr_map(select_attr & 0xFF);
    // On a mono_attributes screen the field_attr argument is ignored, and plain fields get the
    // reverse of the selected look.
    form->field_attr = screen_state.mono_attributes ? attr_reverse(form->select_attr) : field_attr & 0xFF;
    win_set_status(WS_OK);
}

int16_t form_field(int16_t row, int16_t col, char* buffer, const char* mask, int16_t conversion, int16_t mode,
                   FieldValidator validator, int16_t help) {
    if (win_active == nullptr) return win_set_status(WS_NO_WINDOW);
    FormRecord* form = win_active->form;
    if (form == nullptr) return win_set_status(WS_NO_FORM);
    if (win_goto(row, col) != WS_OK) return win_status;
    const MaskShape shape = mask_parse(mask);
    if (shape.length == 0) return win_set_status(WS_BAD_MASK);
    if (shape.point_pos > kLast8Bit) return win_set_status(WS_BAD_MASK);
    // The last column must fit in 8 bits too: column 250 with width 10 would end at 259 and is
    // refused.
    if (col + shape.width - 1 > kLast8Bit) return win_set_status(WS_BAD_POSITION);
    if (mode != MODE_EMPTY) pad_to_length(buffer, shape.length);

    auto* work = static_cast<char*>(kit_alloc(shape.length + 1));
    auto* field = kit_new<FieldRecord>();
    // Either allocation may have failed alone; kit_free accepts null for the other.
    if (work == nullptr || field == nullptr) {
        kit_free(work);
        kit_free(field);
        return win_set_status(WS_NO_MEMORY);
    }
    // Pushes the field at the head of the list, so the order of definition runs along `prev`.
    field->next = form->fields;
    if (form->fields != nullptr) form->fields->prev = field;
    form->fields = field;

    // Cleared only now that both allocations are in hand: a call that fails leaves a MODE_EMPTY
    // buffer untouched.
    if (mode == MODE_EMPTY) {
        std::memset(buffer, ' ', shape.length);
        buffer[shape.length] = '\0';
    }
    std::memcpy(work, buffer, shape.length + 1);
    // buffer and mask are kept as pointers, so both must outlive the form. The work copy belongs
    // to the field.
    field->buffer = buffer;
    field->work = work;
    field->mask = mask;
    field->validator = validator;
    field->help = help;
    field->length = shape.length;
    field->width = shape.width;
    field->mask_len = static_cast<uint16_t>(std::strlen(mask));
    field->row = static_cast<uint8_t>(row);
    field->col = static_cast<uint8_t>(col);
    field->mode = static_cast<uint8_t>(mode);
    field->point_pos = static_cast<uint8_t>(shape.point_pos);
    field->conversion = static_cast<uint8_t>(conversion);
    // numeric_justify and field_show act on the current field, so this has to come first. It also
    // leaves the field defined last as the current one.
    form->current = field;
    if (field_numeric(field)) numeric_justify(form, field_end(field));
    field_show(form, kWholeField, SHOW_PLAIN);
    return win_set_status(WS_OK);
}

void form_key_hook(FormKeyFn hook, uint16_t* last_key) {
    if (win_active == nullptr) {
        win_set_status(WS_NO_WINDOW);
        return;
    }
    FormRecord* form = win_active->form;
    if (form == nullptr) {
        win_set_status(WS_NO_FORM);
        return;
    }
    form->key_hook = hook;
    // The pointer is kept for later keys, so its variable must live as long as the form; null
    // means the key is not stored.
    form->last_key = last_key;
    win_set_status(WS_OK);
}

// Frees the records and work copies. The callers' buffers are neither freed nor updated, so edits
// found only in work are lost.
void form_release(FormRecord* form) {
    for (FieldRecord* field = form->fields; field != nullptr;) {
        // Read before the record that holds it is freed.
        FieldRecord* next = field->next;
        kit_free(field->work);
        kit_free(field);
        field = next;
    }
    // Makes the form below the window's top form again. With no owner there is no stack to mend,
    // and the form is just freed.
    if (WindowRecord* window = owner_of(form)) {
        window->form = form->prev_form;
        if (form->prev_form != nullptr) form->prev_form->next_form = nullptr;
    }
    kit_free(form);
}

MaskAccept mask_accept(const FormRecord* form, unsigned char ch) {
    return mask_accept_at(form->mask_pos, form->current->conversion, form->current->work, form->cursor, ch);
}

// Gives 0, or the position to which field_validate sends the cursor.
uint16_t mask_check(const FieldRecord* field) { return mask_check(field->mask, field->work, field->conversion); }

// `from` must point into the current field's work copy, since it is turned into an offset there.
void integer_justify(FormRecord* form, const char* from) {
    FieldRecord* field = form->current;
    integer_justify(field->work, field->point_pos, static_cast<uint16_t>(from - field->work));
}

// Callers here pass field_end, which makes the offset cover the whole field.
void numeric_justify(FormRecord* form, const char* from) {
    FieldRecord* field = form->current;
    numeric_justify(field->work, field->length, field->point_pos, static_cast<uint16_t>(from - field->work));
}

// Needs a current field. A null `from` draws all of it, otherwise drawing starts at that work
// character.
void field_show(const FormRecord* form, const char* from, int selected) {
    field_draw(*form->current, from, selected ? form->select_attr : form->field_attr);
}

}  // namespace textwin
