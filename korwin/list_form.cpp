#include "korwin/list_form.h"

#include <QFontDatabase>
#include <QPushButton>

#include "korwin/look.h"

namespace korwin {

ListForm make_list_window() {
    ListForm form;
    form.window = make_form("Form3", "Korvant Config File", {11568, 2928, 7812, 4020});
    form.list = new QListView(form.window.get());
    place_control(form.list, form.window.get(), "List1", {120, 120, 6612, 3672});
    paint_list(form.list);
    // The frames of a configuration file line up only in a font of one width.
    form.list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Every row is one line of text: the view need not measure each of many thousand rows.
    form.list->setUniformItemSizes(true);
    // Many lines are placed a batch at a time, so the windows go on answering meanwhile.
    form.list->setLayoutMode(QListView::Batched);
    form.list->setBatchSize(2000);
    form.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A line too long for the list is cut at its edge, as it stands, not shortened with "...".
    form.list->setTextElideMode(Qt::ElideNone);
    form.lines = new LineListModel(form.list);
    form.list->setModel(form.lines);
    auto* ok = add_control<QPushButton>(form.window.get(), "Command1", "Ok", {6840, 360, 855, 495});
    QObject::connect(ok, &QPushButton::clicked, form.window.get(), &QWidget::hide);
    set_tab_order({{0, form.list}, {1, ok}});
    return form;
}

}  // namespace korwin
