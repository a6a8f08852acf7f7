#pragma once
// The list window (Form3): the lines of the file being read, and its Ok button.
#include <memory>

#include "korwin/form_builder.h"
#include "korwin/line_list_model.h"
#include "korwin/line_list_view.h"

namespace korwin {

struct ListForm {
    std::unique_ptr<FormWindow> window;
    LineListView* list = nullptr;
    LineListModel* lines = nullptr;
};

// The window, empty; Ok and the window manager's close hide it. It can be made larger than
// designed, not smaller: the list grows with it and Ok keeps its place beside the list.
ListForm make_list_window();

// The lines of a file read, in place of any the list showed.
void show_lines(ListForm& form, editor::LineFile lines);

}  // namespace korwin
