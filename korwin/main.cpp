// korwin: the Windows configuration editor of KORVANT.CFG, on Qt.
#include <QApplication>

#include "korwin/look.h"
#include "korwin/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Only Exit or closing a page ends the program: not the list window, nor a page hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    korwin::apply_look();
    const auto program = korwin::start_program(korwin::standard_dialogs(), [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
