#include "korwin/line_list_model.h"

#include <algorithm>
#include <limits>

#include "korwin/qt_text.h"

namespace korwin {

void LineListModel::set_lines(editor::LineFile lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(std::min<std::size_t>(lines_.count, std::numeric_limits<int>::max()));
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return from_cp437(editor::line_at(lines_, static_cast<std::size_t>(index.row())));
}

}  // namespace korwin
