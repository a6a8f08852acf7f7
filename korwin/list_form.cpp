#include "korwin/list_form.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QShortcut>

#include "korwin/look.h"

namespace korwin {

ListForm make_list_window() {
    ListForm form;
    form.window = make_form("Form3", "Korvant Config File", {11568, 2928, 7812, 4020});
    form.list = new LineListView(form.window.get());
    place_control(form.list, form.window.get(), "List1", {120, 120, 6612, 3672});
    paint_list(form.list);
    form.list->setAccessibleName("Lines of the file");
    // The frames of a configuration file line up only in a font of one width.
    form.list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    form.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A line too long for the list is cut at its edge, as it stands, not shortened with "...".
    form.list->setTextElideMode(Qt::ElideNone);
    form.lines = new LineListModel(form.list);
    form.list->setModel(form.lines);
    QPushButton* ok = add_command_button(form.window.get(), "Command1", "Ok", {6840, 360, 855, 495});
    QObject::connect(ok, &QPushButton::clicked, form.window.get(), &QWidget::hide);
    // Esc is Ok, wherever the focus is in the window.
    QObject::connect(new QShortcut(Qt::Key_Escape, form.window.get()), &QShortcut::activated, ok, &QPushButton::click);
    form.window->set_tab_order({{0, form.list}, {1, ok}});
    return form;
}

}  // namespace korwin
