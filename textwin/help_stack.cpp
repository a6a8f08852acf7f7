/*
 * Saves and restores help categories on a stack that may be absent; a refused push or pop leaves
 * the stack and help_category as they were.
 */
#include "textwin/help_stack.h"

#include "textwin/help.h"
#include "textwin/windows.h"

namespace textwin {

int16_t help_push(int16_t category) {
    if (help_stack == nullptr) return win_set_status(WS_NO_HELP);
    // top indexes the last used slot, so 19 means all 20 entries are taken.
    if (help_stack->top >= 19) return win_set_status(WS_HELP_FULL);
    help_stack->entries[++help_stack->top] = category;
    return win_set_status(WS_OK);
}

int16_t help_pop() {
    if (help_stack == nullptr) return win_set_status(WS_NO_HELP);
    if (help_stack->top < 0) return win_set_status(WS_HELP_EMPTY);
    help_category = help_stack->entries[help_stack->top--];
    return win_set_status(WS_OK);
}

}  // namespace textwin
