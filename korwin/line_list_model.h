#pragma once
// The lines of a file for the list window: read again from the file and decoded from code page
// 437 only for the rows a view asks for, so a file of many lines fills the list at once; with
// them, what the reader did with each line, as korcfg check tells it.
#include <QAbstractListModel>

#include "editor/line_file.h"

namespace korwin {

// Beside each line's text: its findings as a tooltip, and whether one is a warning.
inline constexpr int kWarnedRole = Qt::UserRole;

class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // All rows in one go, replacing any there.
    void set_lines(editor::LineFile lines);
    const editor::LineFile& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    mutable editor::LineFile lines_;  // reading a line again fills its cache
};

}  // namespace korwin
