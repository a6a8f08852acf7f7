#pragma once
// The kit's current help category. The form layer sets it when a field becomes current and
// saves it around hooks; win_close sets it from the window that becomes active.
#include <cstdint>

namespace textwin {

extern int16_t help_category;

}  // namespace textwin
