#pragma once
// The editor's application set-up, its colours and its bevelled 3-D look.

class QLabel;
class QLineEdit;
class QWidget;

namespace korwin {

// What every run of the editor sets up once its QApplication exists: the suite's icon on its
// windows, a style with raised buttons
// and sunken boxes and frames, and no quitting when the last window closes (only Exit or closing a
// page ends the program: not the list window, nor a page hidden).
void prepare_application();

void paint_form(QWidget* form);       // grey background and buttons
void paint_label(QLabel* label);      // blue text on the form's grey
void paint_text_box(QLineEdit* box);  // grey in place of the usual white; white while it has the focus
void paint_list(QWidget* list);       // dark grey text on white

}  // namespace korwin
