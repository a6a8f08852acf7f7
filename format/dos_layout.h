#pragma once
// The DOS layout of KORVANT.CFG, as korsetup writes it from its settings record.
#include <string>

#include "format/setup_settings.h"

namespace config {

struct DosLayout {
    std::string file;  // the file's bytes: CR LF line ends, none after the last line
    std::string echo;  // the setting lines alone, each beginning with "\n", for the screen
};

// The whole file for `settings`. The two file names lose every blank on the way (the form pads
// its text fields with blanks); the archiver is written as it stands, trailing blanks included,
// and padded to its 7 characters when shorter, as the form leaves it.
DosLayout render_dos_layout(SetupSettings settings);

}  // namespace config
