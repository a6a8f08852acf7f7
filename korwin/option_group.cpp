/*
 * Keeps one option of the group in the window's Tab order and moves the selection with the arrow
 * keys. by_tab_ holds the options sorted by tab index, which gives both the default tab stop and
 * the order of the arrows. A toggle, an added option or a lost focus works the stop out again.
 */
#include "korwin/option_group.h"

#include <QKeyEvent>

#include <algorithm>

namespace korwin {

OptionGroup::OptionGroup(QObject* parent) : QButtonGroup(parent) {
    setExclusive(true);
    connect(this, &QButtonGroup::buttonToggled, this, &OptionGroup::update_tab_stop);
}

void OptionGroup::add(QAbstractButton* button, int id, int tab) {
    addButton(button, id);
    // upper_bound puts an option after those of an equal tab index, so ties keep the order they
    // were added in.
    const auto at =
        std::upper_bound(by_tab_.begin(), by_tab_.end(), tab, [](int t, const auto& b) { return t < b.first; });
    by_tab_.insert(at, {tab, button});
    button->installEventFilter(this);
    update_tab_stop();
}

void OptionGroup::select(int id) {
    // An exclusive group keeps one button checked: it lets go only while not exclusive.
    setExclusive(false);
    for (QAbstractButton* option : buttons()) option->setChecked(this->id(option) == id);
    setExclusive(true);
}

void OptionGroup::update_tab_stop() {
    if (by_tab_.empty()) return;
    QAbstractButton* stop = checkedButton() ? checkedButton() : by_tab_.front().second;
    // ClickFocus leaves the other options within reach of the mouse but out of the Tab order.
    for (const auto& [tab, option] : by_tab_) option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void OptionGroup::step(QAbstractButton* from, int by) {
    const auto at = std::find_if(by_tab_.begin(), by_tab_.end(), [from](const auto& b) { return b.second == from; });
    const auto count = static_cast<std::ptrdiff_t>(by_tab_.size());
    // Adding count keeps the remainder from going negative: of 15 options, the first stepped by -1
    // gives (0 - 1 + 15) % 15 = 14, the last.
    const std::ptrdiff_t next = ((at - by_tab_.begin()) + by + count) % count;
    QAbstractButton* option = by_tab_[static_cast<std::size_t>(next)].second;
    option->setChecked(true);
    option->setFocus(Qt::OtherFocusReason);
}

bool OptionGroup::eventFilter(QObject* watched, QEvent* event) {
    auto* option = qobject_cast<QAbstractButton*>(watched);
    if (!option) return false;
    if (event->type() == QEvent::FocusOut) {
        // Qt makes an option that takes the focus the group's one tab stop; leaving, the rule comes back.
        update_tab_stop();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows on the keypad carry KeypadModifier and still count; with Shift, Ctrl or Alt the
        // key is left to the button.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: step(option, -1); return true;
        case Qt::Key_Down:
        case Qt::Key_Right: step(option, 1); return true;
        default: break;
        }
    }
    return false;
}

}  // namespace korwin
