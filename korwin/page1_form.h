#pragma once
// Page 1 (Form1): the ten option check boxes, the two file names and the commands of page 1.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

#include "editor/pages.h"
#include "korwin/form_builder.h"

namespace korwin {

struct Page1Form {
    std::unique_ptr<FormWindow> window;
    std::array<QCheckBox*, editor::kFlagCount> flags{};  // in the order of editor::kFlags
    QLineEdit* log_file = nullptr;
    QLineEdit* comment_file = nullptr;
    QPushButton* read_config = nullptr;
    QPushButton* next_page = nullptr;
    QPushButton* exit = nullptr;
};

Page1Form make_page_1();

// What page 1 shows. Nothing, with the caption of the box in `refused`, when a file name holds a
// character that code page 437 lacks and so cannot go into the file.
std::optional<editor::Page1State> read_page_1_controls(const Page1Form& page, QString& refused);

void show_page_1_controls(const Page1Form& page, const editor::Page1State& state);

}  // namespace korwin
