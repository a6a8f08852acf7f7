// korsetup: creates KORVANT.CFG in the current directory.
#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "korsetup/flow.h"

int main() {
    std::setlocale(LC_ALL, "");
    korsetup::FlowOptions options;
    options.utf8_terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    return korsetup::run_korsetup(korsetup::Screens{}, options);
}
