#include "korwin/line_list_model.h"

#include <algorithm>
#include <limits>

#include "korwin/qt_text.h"

namespace korwin {

void LineStore::reserve(std::uintmax_t size) {
    // Only a hint: a larger file still fits, growing as it is read.
    constexpr std::uintmax_t kAtMost = std::uintmax_t{256} << 20;
    bytes.reserve(static_cast<std::size_t>(std::min(size, kAtMost)));
    // Lines of a configuration file average some 40 bytes; room never touched costs no memory.
    ends.reserve(static_cast<std::size_t>(std::min(size, kAtMost) / 24));
}

void LineListModel::set_lines(LineStore lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(std::min<std::size_t>(lines_.size(), std::numeric_limits<int>::max()));
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return from_cp437(lines_.line(static_cast<std::size_t>(index.row())));
}

}  // namespace korwin
