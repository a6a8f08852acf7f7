#pragma once
// A group of option buttons that keeps the rules of the design's platform: selecting one deselects
// the others, and once one is selected the user cannot deselect them all. Only the selected option
// is a tab stop, at its own tab index (with none selected, the option of the lowest tab index is);
// the arrow keys move round the group in tab order and select as they go.
#include <QAbstractButton>
#include <QButtonGroup>

#include <utility>
#include <vector>

namespace korwin {

class OptionGroup : public QButtonGroup {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent);

    // `button` joins the group under `id`, placed among the others by its tab index.
    void add(QAbstractButton* button, int id, int tab);
    // The option of `id` selected, or none when no option has that id.
    void select(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_tab_stop();
    void step(QAbstractButton* from, int by);

    std::vector<std::pair<int, QAbstractButton*>> by_tab_;
};

}  // namespace korwin
