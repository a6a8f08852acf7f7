#pragma once
// Windows laid out the way the editor's forms were designed: controls at fixed places given in
// twips, frames with a caption around groups of them, and an explicit tab order.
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

// A top-level form whose window-manager close runs `on_close` (when none is set, it hides). It
// shows where it was put, moved in as far as it would stick out of the screen.
class FormWindow : public QWidget {
public:
    std::function<void()> on_close;
    QPoint place;  // of the frame's top left corner

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;  // later shows keep where the user left the window
};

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

// Focusable controls with their tab index: the focus chain follows the index.
using TabStops = std::vector<std::pair<int, QWidget*>>;
void set_tab_order(TabStops stops);

}  // namespace korwin
