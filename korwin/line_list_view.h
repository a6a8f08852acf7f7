#pragma once
// The list of the list window: it lays many lines out a batch at a time, so the windows go on
// answering meanwhile, and at once when the user asks for the end (End, Ctrl+End) before it is done.
#include <QListView>

namespace korwin {

class LineListView : public QListView {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace korwin
