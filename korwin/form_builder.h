#pragma once
// Windows laid out the way the editor's forms were designed: controls at fixed places given in
// twips, frames with a caption around groups of them, and an explicit tab order.
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korwin {

inline constexpr int kTwipsPerPixel = 15;

// A place in twips: a window's position on the screen and its outer size, or a control's
// position in the window's client area and its size.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr int to_pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Focusable controls with their tab index: the focus chain follows the index.
using TabStops = std::vector<std::pair<int, QWidget*>>;

// A top-level form whose window-manager close runs `on_close`, which may refuse it (when none is
// set, the form hides). Its
// frame stands at `place` when it first shows, if the window then lies on the screen; otherwise it
// goes where it fits, leaving `keep_clear` uncovered where it can. Its first tab stop then takes
// the focus.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    std::function<bool()> on_close;             // false: the form stays
    QString caption;                            // as designed; the title may carry more after it
    QPoint place;                               // of the frame's top left corner, as designed
    std::vector<QPointer<QWidget>> keep_clear;  // controls of other windows
    std::function<void(QSize)> on_resize;       // a form that can be resized places its controls

    void set_tab_order(TabStops stops);
    // The next show puts this form's frame where `other`'s frame stands (on the screen, as far
    // as the form fits).
    void stand_where(const FormWindow& other);
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint best_place() const;
    QWidget* first_tab_stop() const;
    void settle();

    // Later shows keep where the user left the window. A window manager's frame shows its size
    // only once the window is on the screen; then the window moves to the best place, if it must.
    enum class Placing { before_first_show, until_exposed, correcting, done };
    Placing placing_ = Placing::before_first_show;
    QPoint requested_;  // the frame's place last asked for
    int corrections_left_ = 3;
    std::vector<QWidget*> tab_order_;
};

// The window manager's frame around `window`; before the window has one, taken to be like that of
// another window of the program's.
QMargins frame_margins(const QWidget* window);

// A form with its name, caption, grey look and place on the screen.
std::unique_ptr<FormWindow> make_form(const QString& name, const QString& caption, Twips place);

// `control` named and put into `container` (the form, or a frame on it) at its twips in the
// form's client area.
void place_control(QWidget* control, QWidget* container, const QString& name, Twips place);

// A control with a caption (a frame is a QGroupBox; a text box takes the caption as its text).
template <class W>
W* add_control(QWidget* container, const QString& name, const QString& caption, Twips place) {
    auto* control = new W(caption, container);
    place_control(control, container, name, place);
    return control;
}

// A command button, which Enter presses as Space does while it has the focus.
QPushButton* add_command_button(QWidget* form, const QString& name, const QString& caption, Twips place);

}  // namespace korwin
