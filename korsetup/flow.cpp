#include "korsetup/flow.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "files/file_io.h"
#include "files/journal.h"
#include "files/new_file.h"
#include "format/cp437.h"
#include "format/dos_layout.h"
#include "format/frames.h"

namespace korsetup {
namespace {

constexpr std::string_view kConfigName = "KORVANT.CFG";
constexpr std::string_view kExistsMessage =
    "\nERROR:   KORVANT.CFG already exists.  Move to another path and re-run program\n\n";
constexpr std::string_view kCannotCreateMessage = "\nERROR: Problems opening KORVANT.CFG";

// Anything under the name counts, a dangling link too: creating through it would write elsewhere.
bool name_taken(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void show(const FlowOptions& options, std::string_view text) {
    const std::string shown = options.utf8_terminal ? config::cp437_to_utf8(text) : std::string(text);
    std::fwrite(shown.data(), 1, shown.size(), options.out);
    std::fflush(options.out);
}

// The heading of the echo: the box of the file's first frame around its title row.
std::string banner() {
    const config::Frame& title = config::frame(1);
    const std::string indent(9, ' ');
    return "\n" + indent + config::box_top(title.width) + "\n" + indent +
           config::box_row(title.rows[1], config::frame_quote(config::Layout::dos)) + "\n" + indent +
           config::box_bottom(title.width);
}

int write_config(const config::SetupSettings& settings, const std::string& path, const FlowOptions& options) {
    files::NewFile file;
    files::Failure failure;
    if (!files::new_file_open(file, path, &failure)) {
        show(options, std::string(kCannotCreateMessage) + ": " + files::error_text(failure.error) + "\n");
        return kExitCannotWrite;
    }
    const config::DosLayout layout = config::render_dos_layout(settings);
    // The prompt that follows the program starts on a line of its own.
    show(options, banner() + layout.echo + "\n");

    if (files::new_file_write(file, layout.file, &failure) && files::new_file_commit(file, &failure))
        return kExitWritten;
    if (failure.error == EEXIST) {
        show(options, kExistsMessage);
        return kExitExists;
    }
    show(options, "\nERROR: Problems writing KORVANT.CFG: " + files::error_text(failure.error) + "\n");
    return kExitCannotWrite;
}

}  // namespace

int run_korsetup(const Screens& screens, const FlowOptions& options) {
    const std::string path = options.dir + "/" + std::string(kConfigName);
    // A file that a stopped writer left half written is put back before anything looks at it.
    files::recover_file(path, nullptr);
    if (name_taken(path)) {
        show(options, kExistsMessage);
        return kExitExists;
    }

    config::SetupSettings settings;  // the defaults
    const int code = screens.run(settings, screens.context);
    if (code != 0) return code;
    if (screens.clear_screen != nullptr) screens.clear_screen(screens.context);
    return write_config(settings, path, options);
}

}  // namespace korsetup
