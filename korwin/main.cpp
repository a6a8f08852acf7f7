// korwin: the Windows configuration editor of KORVANT.CFG, on Qt.
#include <QApplication>

#include "korwin/command_line.h"
#include "korwin/look.h"
#include "korwin/program.h"

int main(int argc, char** argv) {
    if (korwin::asks_for_help_or_version(argc, argv)) {
        // No window system needed to say what the program is; the parser ends the process.
        const QCoreApplication core(argc, argv);
        korwin::file_from_command_line(argc, argv);
    }
    QApplication app(argc, argv);
    const std::optional<std::string> file = korwin::file_from_command_line(argc, argv);
    korwin::prepare_application();
    const auto program = korwin::start_program(korwin::standard_dialogs(), [] { QCoreApplication::quit(); });
    if (file) korwin::read_config_named(*program, *file);
    return QApplication::exec();
}
