// korwin: the Windows configuration editor of KORVANT.CFG, on Qt.
#include <QApplication>
#include <QCoreApplication>

#include <optional>
#include <string>

#include "korwin/command_line.h"
#include "korwin/look.h"
#include "korwin/program.h"

int main(int argc, char** argv) {
    // Help, the version and a wrong command line are answered without a window system.
    std::optional<std::string> file;
    {
        const QCoreApplication core(argc, argv);
        file = korwin::file_from_command_line(argc, argv);
    }
    QApplication app(argc, argv);
    korwin::prepare_application();
    const auto program = korwin::start_program(korwin::standard_dialogs(), [] { QCoreApplication::quit(); });
    if (file) korwin::read_config_named(*program, *file);
    return QApplication::exec();
}
