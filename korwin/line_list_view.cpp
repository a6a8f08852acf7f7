#include "korwin/line_list_view.h"

namespace korwin {

LineListView::LineListView(QWidget* parent) : QListView(parent) {
    // Every row is one line of text: the view need not measure each of many thousand rows.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveEnd && layoutMode() == QListView::Batched) {
        // The rows not yet laid out have no place to scroll to: lay out the rest now.
        setLayoutMode(QListView::SinglePass);
        doItemsLayout();
    }
    return QListView::moveCursor(action, modifiers);
}

}  // namespace korwin
