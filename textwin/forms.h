#pragma once
// Forms: masked input fields on the active window, the cursor model that moves between their
// positions, and the loop that edits them. The form holds references to the caller's buffers
// and writes them only when the form ends normally.
#include <cstdint>

#include "masks/masks.h"

namespace textwin {

// Called once per key with a flag the loop has cleared; non-zero in the flag ends the form.
using FormKeyFn = uint16_t (*)(uint16_t* end_flag);
// 0 when the work copy is acceptable, else the 1-based position to put the cursor on.
using FieldValidator = uint16_t (*)(const char* work);
using FieldHook = void (*)();

struct FieldRecord {
    FieldRecord* next;  // the field defined just before this one
    FieldRecord* prev;  // the field defined just after this one
    char* buffer;       // the caller's; length + 1 characters
    char* work;         // length characters and a NUL, owned by the field
    const char* mask;   // the caller's
    FieldValidator validator;
    FieldHook on_enter;
    FieldHook on_leave;
    int16_t help;     // help category
    uint16_t length;  // input positions
    uint16_t width;   // screen columns
    uint16_t mask_len;
    uint8_t row;
    uint8_t col;
    uint8_t mode;       // MODE_EMPTY, MODE_REPLACE, or another value (MODE_KEEP)
    uint8_t point_pos;  // positions before the point + 1; length + 1 without a point
    uint8_t redraw;
    uint8_t conversion;  // 'U', 'L', 'M', 'P', '9' or none
};

// Kept right-justified, with its own point key and Enter.
inline bool field_numeric(const FieldRecord* field) { return field->conversion == '9'; }
// One past the work copy's last position.
inline char* field_end(const FieldRecord* field) { return field->work + field->length; }

struct FormRecord {
    FormKeyFn key_hook;
    FormRecord* prev_form;
    FormRecord* next_form;
    FieldRecord* fields;  // the most recently defined field
    FieldRecord* current;
    uint16_t* last_key;
    const char* mask_pos;  // the current field's mask item under the cursor
    char* cursor;          // the current field's work copy under the cursor
    uint8_t row;
    uint8_t col;
    uint8_t past_point;  // the last forward step passed the decimal point
    uint8_t insert;
    uint8_t field_attr;
    uint8_t select_attr;
};

// form_field's mode: start with a blank field, with the buffer's contents (any value but these
// two), or with them and the first typed key replacing them.
enum : int16_t { MODE_EMPTY = 0, MODE_KEEP = 1, MODE_REPLACE = 2 };
// form_field's help category for a field that has none.
enum : int16_t { HELP_NONE = 0 };

// Building a form (status in win_status).
void form_begin(int16_t field_attr, int16_t select_attr);
int16_t form_field(int16_t row, int16_t col, char* buffer, const char* mask, int16_t conversion, int16_t mode,
                   FieldValidator validator, int16_t help);
void form_key_hook(FormKeyFn hook, uint16_t* last_key);
// WS_OK: buffers updated; WS_ESCAPE: buffers unchanged. Either way the form is released.
int16_t form_read();
// Frees the form's fields and record and pops it off the active window's form stack.
void form_release(FormRecord* form);

// Cuts or pads the string with spaces to exactly n characters.
void pad_to_length(char* buffer, uint16_t n);

// The masks at the current field's cursor.
MaskAccept mask_accept(const FormRecord* form, unsigned char ch);
uint16_t mask_check(const FieldRecord* field);
// `from` points into the current field's work copy, or one past its last position.
void integer_justify(FormRecord* form, const char* from);
void numeric_justify(FormRecord* form, const char* from);
// How field_show, clear_to_end and field_restore draw: in select_attr, or in field_attr.
enum : int { SHOW_PLAIN = 0, SHOW_SELECTED = 1 };
// field_show's `from` that draws the whole field.
inline constexpr const char* kWholeField = nullptr;
// Draws the current field from a position of its work copy on (kWholeField: all of it).
void field_show(const FormRecord* form, const char* from, int selected);
// The same for any field, in a given attribute.
void field_draw(const FieldRecord& field, const char* from, uint8_t attr);

// The cursor model.
enum FieldTarget : uint8_t { FIELD_FIRST, FIELD_LAST, FIELD_PREVIOUS, FIELD_NEXT, FIELD_UP, FIELD_DOWN };

void mask_skip_forward(FormRecord* form);
void mask_skip_back(FormRecord* form);
void pos_first(FormRecord* form);
void pos_last(FormRecord* form);
// 0, or field_move's result when the step from the last position into the next field is refused.
uint16_t pos_right(FormRecord* form);
void pos_left(FormRecord* form);
void pos_end(FormRecord* form);
void pos_word_right(FormRecord* form);
void pos_word_left(FormRecord* form);
void pos_column(FormRecord* form, int column);
// 0 done, else refused: the field stays current with the cursor on the position found.
uint16_t field_move(FormRecord* form, FieldTarget target);
void field_leave(FormRecord* form);
bool field_entered(FormRecord* form);
uint16_t field_validate(FormRecord* form);
void hook_call(FormRecord* form, FieldHook hook);
void redraw_flagged(FormRecord* form);

bool on_first_position(const FormRecord* form);
bool on_last_position(const FormRecord* form);
FieldRecord* first_field(const FormRecord* form);

}  // namespace textwin
