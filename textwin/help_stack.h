#pragma once
// The help-category stack a help facility may install; this system installs none. Hooks save
// the current help category on it while they run.
#include <cstdint>

namespace textwin {

struct HelpStack {
    int16_t entries[20];
    int16_t top;  // index of the top entry, -1 when empty
};
extern HelpStack* help_stack;

// WS_NO_HELP without a stack, WS_HELP_FULL / WS_HELP_EMPTY at its ends, else WS_OK.
int16_t help_push(int16_t category);
// Puts the top entry back into help_category.
int16_t help_pop();

}  // namespace textwin
