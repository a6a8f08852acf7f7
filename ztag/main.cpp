// ztag COMMENTFILE: puts the comment on the ZIP archives of the current directory that lack it.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/cp437.h"
#include "ztag/archiver.h"
#include "ztag/pass.h"
#include "ztag/usage.h"

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (ztag::asks_for_usage(args)) {
        const std::string text = ztag::usage_text(config::locale_is_utf8());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return ztag::kExitDone;
    }
    const ztag::PassSettings settings{args.front(), ztag::archiver_program(std::getenv("ZTAG_ARCHIVER"))};
    return ztag::run_pass(settings, stdout);
}
