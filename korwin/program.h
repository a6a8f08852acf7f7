#pragma once
// One run of the Windows editor: the model and its pages, and what each button does. The windows
// only carry values between their controls and the page states of the model library.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/editor.h"
#include "korwin/dialogs.h"
#include "korwin/list_form.h"
#include "korwin/page1_form.h"
#include "korwin/page2_form.h"

namespace korwin {

struct Program {
    editor::Editor editor;
    Dialogs dialogs;
    std::function<void()> end;  // the program ends
    Page1Form page1;
    std::optional<Page2Form> page2;  // made by the first Next Page, then only hidden and shown
    std::optional<ListForm> list;    // made anew by every Read Config that reads a file
    QString title_tail;              // after the pages' captions: the file last written
};

// The start-up step: page 1 is created and shown. The controls refer to the program, which
// therefore stays where it is made.
std::unique_ptr<Program> start_program(Dialogs dialogs, std::function<void()> end);

// Read Config with `entered` as the answer of its Open File box: the click on Read Config once its
// box is answered, and `korwin FILE` at start.
void read_config_named(Program& program, const std::string& entered);

// Exit, Ctrl+Q or a page closed: with changes not written, asks whether to save them first.
// False when the user chose to stay.
bool leave(Program& program);

}  // namespace korwin
