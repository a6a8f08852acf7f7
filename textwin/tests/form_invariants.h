#pragma once
// What must hold in a form between two keys, for the random tests and the fuzz target alike.
#include <string>

#include "textwin/forms.h"

namespace textwin {

// Empty when the cursor stands where the cursor model keeps it: on a position of the current
// field, mask_pos on that position's item, row and col where that item is drawn. Otherwise what
// is wrong.
std::string form_cursor_fault(const FormRecord& form);

}  // namespace textwin
