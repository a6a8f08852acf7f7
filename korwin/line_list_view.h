#pragma once
// The list of the list window: one row for each line of the model, laid out by arithmetic alone.
// An item view keeps some bytes for every row; this one keeps nothing per row, so a file of any
// number of lines shows at once and scrolls to its last line at once. It scrolls sideways over
// the longest line.
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QPointer>

namespace korwin {

class LineListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent);

    // The rows are the model's rows of column 0; `longest` is the length of its longest row.
    void set_model(QAbstractItemModel* model, int longest);
    QAbstractItemModel* model() const { return model_; }

    int current_row() const { return current_; }
    void set_current_row(int row);  // and scrolls to it
    // Where a row stands in the viewport (empty when it is scrolled out of sight).
    QRect row_rect(int row) const;
    int row_at(QPoint viewport_point) const;  // -1 below the last row

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int rows() const;
    int row_height() const;
    int visible_rows() const;  // whole rows the viewport holds, at least 1
    void update_scroll_bars();

    QPointer<QAbstractItemModel> model_;
    int longest_ = 0;
    int current_ = -1;
};

}  // namespace korwin
