#pragma once
// The lines of a file for the list window: kept as the bytes read, decoded from code page 437 only
// for the rows a view asks for, so a file of many lines fills the list at once.
#include <QAbstractListModel>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korwin {

struct LineStore {
    std::string bytes;              // every line, one after the other
    std::vector<std::size_t> ends;  // where each line ends in `bytes`

    // Room for the lines of a file of `size` bytes, taken at once: growing step by step copies
    // and touches several times the memory.
    void reserve(std::uintmax_t size);
    void add(std::string_view line) {
        bytes.append(line);
        ends.push_back(bytes.size());
    }
    std::size_t size() const { return ends.size(); }
    std::string_view line(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(begin, ends[i] - begin);
    }
};

class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // All rows in one go, replacing any there.
    void set_lines(LineStore lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LineStore lines_;
};

}  // namespace korwin
