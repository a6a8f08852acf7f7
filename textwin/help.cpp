#include "textwin/help.h"

namespace textwin {

int16_t help_category = 0;

}  // namespace textwin
