/*
 * Draws the rows of a model as lines of equal height and lets the user move a current row by key
 * or mouse. The vertical scroll bar counts rows and the horizontal one pixels; painting, hit
 * testing and keys all work from their values. set_model starts the view afresh, and must be
 * called again when the number of rows changes, since the model's signals are not listened to. A
 * current_ of -1 means that no row is current.
 */
#include "korwin/line_list_view.h"

#include "korwin/line_list_model.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>

namespace korwin {
namespace {

constexpr int kMargin = 2;     // between the list's edge and the marks
constexpr int kMarkChars = 2;  // a column before the text: "!" where the reader's findings warn

const QColor kWarningMark{192, 0, 0};

}  // namespace

LineListView::LineListView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport fills itself with the base colour before each paint, so paintEvent need not
    // clear the plain rows.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// `longest` is the length of the longest line in characters; it sets the sideways range without
// any line being read. A null model shows as no rows.
void LineListView::set_model(QAbstractItemModel* model, int longest) {
    model_ = model;
    longest_ = longest;
    current_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    update_scroll_bars();
    viewport()->update();
}

int LineListView::rows() const { return model_ ? model_->rowCount() : 0; }

// At least 1, because other methods divide by it.
int LineListView::row_height() const { return std::max(1, fontMetrics().lineSpacing()); }

// Counts whole rows only: 100 pixels at 16 a row give 6, though part of a seventh is painted.
// Never below 1, so that paging always moves.
int LineListView::visible_rows() const { return std::max(1, viewport()->height() / row_height()); }

void LineListView::update_scroll_bars() {
    QScrollBar* down = verticalScrollBar();
    // The highest value puts the last row at the bottom: 100 rows with 6 visible give 0 to 94.
    down->setRange(0, std::max(0, rows() - visible_rows()));
    down->setPageStep(visible_rows());
    down->setSingleStep(1);
    QScrollBar* across = horizontalScrollBar();
    // Taken as if each character were as wide as "M". With 80 characters of 8 pixels this is 4 +
    // 82 * 8 = 660, so a viewport of 400 can scroll by 260.
    const int width = 2 * kMargin + (kMarkChars + longest_) * fontMetrics().horizontalAdvance(QLatin1Char('M'));
    across->setRange(0, std::max(0, width - viewport()->width()));
    across->setPageStep(viewport()->width());
    across->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// In viewport coordinates; empty for a row that does not exist or is scrolled out of sight. A row
// cut off by the lower edge still counts as shown.
QRect LineListView::row_rect(int row) const {
    const int shown = row - verticalScrollBar()->value();
    if (row < 0 || row >= rows() || shown < 0 || shown * row_height() >= viewport()->height()) return {};
    return {0, shown * row_height(), viewport()->width(), row_height()};
}

int LineListView::row_at(QPoint point) const {
    const int row = verticalScrollBar()->value() + point.y() / row_height();
    // A negative y needs its own test: division rounds towards zero, so -5 / 16 would name the top
    // row.
    return point.y() >= 0 && row < rows() ? row : -1;
}

void LineListView::set_current_row(int row) {
    // Without rows the clamp below would have an upper bound of -1, under its lower one, which
    // std::clamp does not allow.
    if (rows() == 0) return;
    current_ = std::clamp(row, 0, rows() - 1);
    QScrollBar* down = verticalScrollBar();
    // Scrolls no further than needed. With 6 visible rows from row 10, going to row 16 sets the
    // top to 11, and rows 11 to 16 show.
    if (current_ < down->value())
        down->setValue(current_);
    else if (current_ >= down->value() + visible_rows())
        down->setValue(current_ - visible_rows() + 1);
    // Needed even when nothing scrolled, as the highlight has moved.
    viewport()->update();
}

void LineListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
    const int height = row_height();
    const int mark_width = kMarkChars * fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Falls below zero once scrolled far enough; the text then starts left of the viewport.
    const int x = kMargin + mark_width - horizontalScrollBar()->value();
    // Runs until the viewport is full, so a partly visible last row is painted too. Without a
    // model rows() is 0 and model_ is not touched.
    for (int row = first, y = 0; row < rows() && y < viewport()->height(); ++row, y += height) {
        const QRect rect(0, y, viewport()->width(), height);
        const bool current = row == current_;
        if (current)
            painter.fillRect(rect,
                             palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
        const QString text = model_->index(row, 0).data().toString();
        // The right edge comes out at the viewport's width plus the scroll maximum plus 1,
        // whatever x is, so scrolling sideways does not narrow the room for the text.
        painter.drawText(QRect(x, y, viewport()->width() - x + horizontalScrollBar()->maximum() + 1, height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, text);
        // The column of marks stays in sight however far the lines scroll sideways.
        const QRect marks(0, y, kMargin + mark_width, height);
        // Painted after the text, to cover what has scrolled under the marks; the "!" must follow
        // this fill.
        painter.fillRect(
            marks, current ? palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight)
                           : palette().brush(QPalette::Base));
        if (model_->index(row, 0).data(kWarnedRole).toBool()) {
            painter.setPen(current ? palette().color(QPalette::HighlightedText) : kWarningMark);
            painter.drawText(marks.adjusted(kMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "!");
        }
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // initFrom sets the whole widget's rectangle; the focus frame belongs around the row
            // alone.
            focus.rect = rect;
            focus.backgroundColor = palette().color(QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void LineListView::keyPressEvent(QKeyEvent* event) {
    const int page = visible_rows();
    // Without a current row, movement starts from the top row in sight. The first Up or Down
    // selects that row itself, while the page keys move on from it.
    const int at = current_ < 0 ? verticalScrollBar()->value() : current_;
    QScrollBar* across = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up: set_current_row(current_ < 0 ? at : at - 1); break;
    case Qt::Key_Down: set_current_row(current_ < 0 ? at : at + 1); break;
    // May go below 0 or past the end; set_current_row brings it back into range.
    case Qt::Key_PageUp: set_current_row(at - page); break;
    case Qt::Key_PageDown: set_current_row(at + page); break;
    case Qt::Key_Home: set_current_row(0); break;
    case Qt::Key_End: set_current_row(rows() - 1); break;
    case Qt::Key_Left: across->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: across->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Returns before the accept below, leaving the event to the base class.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void LineListView::mousePressEvent(QMouseEvent* event) {
    const int row = row_at(event->position().toPoint());
    // A click below the last row keeps the current one but still takes the focus.
    if (row >= 0) set_current_row(row);
    setFocus(Qt::MouseFocusReason);
}

void LineListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges and page steps depend on the viewport's size.
    update_scroll_bars();
}

void LineListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Row height and character width come from the font, so the ranges must be computed again.
    if (event->type() == QEvent::FontChange) update_scroll_bars();
}

bool LineListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && model_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = row_at(help->pos());
        // The position is relative to the viewport here, as row_at expects.
        const QString tip = row >= 0 ? model_->index(row, 0).data(Qt::ToolTipRole).toString() : QString();
        // Hiding also removes a tip still showing for another row.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace korwin
