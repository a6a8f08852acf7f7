#pragma once
// Editing operations of the form loop on the current field's work copy. "Selected" draws in
// the form's select_attr, otherwise in its field_attr.
#include "textwin/forms.h"

namespace textwin {

// Stores ch at the cursor (after an insert_blank in insert mode) and, with advance, steps on,
// into the next field from the last position; the caller runs field_entered when it got there.
void put_char(FormRecord* form, unsigned char ch, bool advance);
void erase_back(FormRecord* form);
void shift_left(FormRecord* form, int n);
void delete_char(FormRecord* form);
void insert_blank(FormRecord* form);
void delete_word_left(FormRecord* form);
void delete_word_right(FormRecord* form);
void clear_to_end(FormRecord* form, char* from, int selected);
void clear_rest(FormRecord* form);
void field_restore(FormRecord* form, int selected);
void store_key(FormRecord* form, uint16_t key);

}  // namespace textwin
