#pragma once
// Terminal input as PC key codes (scan code * 256 + character). This is the one place where
// terminal keys are translated; keys it does not know are passed over.
#include <cstdint>

namespace textwin {

// `function_key`: `code` is a curses KEY_* value; otherwise it is a typed character (Unicode).
// False for a key that has no PC key code here.
bool key_from_terminal(bool function_key, uint32_t code, uint16_t* key);

}  // namespace textwin
