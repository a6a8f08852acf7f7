// korwin: the Windows configuration editor of KORVANT.CFG, on Qt.
#include <QApplication>

#include "korwin/look.h"
#include "korwin/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korwin::prepare_application();
    const auto program = korwin::start_program(korwin::standard_dialogs(), [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
