#pragma once
// The editor's colours and its bevelled 3-D look.
#include <QColor>

class QLabel;
class QLineEdit;
class QListView;
class QWidget;

namespace korwin {

inline const QColor kFormGrey{192, 192, 192};
inline const QColor kLabelBlue{0, 0, 255};
inline const QColor kListWhite{255, 255, 255};
inline const QColor kListText{64, 64, 64};

// A style with raised buttons and sunken boxes and frames, for the whole application.
void apply_look();

void paint_form(QWidget* form);       // grey background and buttons
void paint_label(QLabel* label);      // blue text on the form's grey
void paint_text_box(QLineEdit* box);  // grey in place of the usual white
void paint_list(QListView* list);     // dark grey text on white

}  // namespace korwin
