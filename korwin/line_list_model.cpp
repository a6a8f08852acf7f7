/*
 * Answers a view's questions about the lines of a LineFile, fetching text and findings only for
 * the row asked about. set_lines swaps in a whole new file, and the row count follows from it.
 */
#include "korwin/line_list_model.h"

#include <algorithm>
#include <limits>

#include <QStringList>

#include "korwin/qt_text.h"

namespace korwin {

// The swap stands between begin and end of a reset, so that views drop their indexes to the old
// rows.
void LineListModel::set_lines(editor::LineFile lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A count beyond int is capped, as the cast alone could give a negative number.
    return static_cast<int>(std::min<std::size_t>(lines_.count, std::numeric_limits<int>::max()));
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole: return from_cp437(editor::line_at(lines_, row));
    // One line of the tooltip for each finding; a row without findings gives empty text.
    case Qt::ToolTipRole: {
        QStringList told;
        for (const editor::Finding& f : editor::findings_at(lines_, row))
            told.push_back(QString(f.severity == editor::Severity::warning ? "warning: " : "") +
                           QString::fromStdString(f.text));
        return told.join('\n');
    }
    case kWarnedRole: {
        const std::vector<editor::Finding>& found = editor::findings_at(lines_, row);
        return std::any_of(found.begin(), found.end(),
                           [](const editor::Finding& f) { return f.severity == editor::Severity::warning; });
    }
    default: return {};
    }
}

}  // namespace korwin
