/*
 * Builds the list window around an empty model, then refills that same model whenever lines are
 * shown. The view is made under the window and the model under the view, so the struct's plain
 * pointers are good only while its window lives.
 */
#include "korwin/list_form.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

#include "editor/line_splitter.h"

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
    form.lines = new LineListModel(form.list);
    form.list->set_model(form.lines, 0);
    QPushButton* ok = add_command_button(form.window.get(), "Command1", "Ok", {6840, 360, 855, 495});
    FormWindow* window = form.window.get();
    // The designed size is the smallest, so the growth worked out on a resize is not negative.
    window->setMinimumSize(window->size());
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize designed = window->size();
    const QRect list = form.list->geometry();
    const QPoint ok_place = ok->pos();
    LineListView* view = form.list;
    // Growth is measured from the designed size, not the last one, so repeated resizes build up no
    // error: 40 wider and 30 taller gives the list both and moves Ok 40 right. The captures are
    // copies because `form` is a local.
    window->on_resize = [designed, list, ok_place, view, ok](QSize size) {
        const QSize more = size - designed;
        view->setGeometry(list.adjusted(0, 0, more.width(), more.height()));
        ok->move(ok_place + QPoint(more.width(), 0));
    };
    QObject::connect(ok, &QPushButton::clicked, form.window.get(), &QWidget::hide);
    // Esc is Ok, wherever the focus is in the window.
    QObject::connect(new QShortcut(Qt::Key_Escape, form.window.get()), &QShortcut::activated, ok, &QPushButton::click);
    form.window->set_tab_order({{0, form.list}, {1, ok}});
    return form;
}

void show_lines(ListForm& form, editor::LineFile lines) {
    const auto longest = static_cast<int>(std::min<std::size_t>(lines.longest, editor::kLongestLine));
    form.lines->set_lines(std::move(lines));
    // The view is told the longest length only through this call, so the same model is set again
    // once its new lines are in.
    form.list->set_model(form.lines, longest);
}

}  // namespace korwin
