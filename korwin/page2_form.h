#pragma once
// Page 2 (Form2): the main archiver's option buttons, the formats to convert and the commands of
// page 2.
#include <QCheckBox>
#include <QPushButton>

#include <array>
#include <memory>

#include "editor/pages.h"
#include "korwin/form_builder.h"
#include "korwin/option_group.h"

namespace korwin {

struct Page2Form {
    std::unique_ptr<FormWindow> window;
    OptionGroup* archiver = nullptr;                            // the option buttons; ids are archiver codes
    std::array<QCheckBox*, editor::kArchiverCount> converts{};  // by code - editor::kFirstArchiverCode
    QPushButton* back = nullptr;
    QPushButton* write_config = nullptr;
    QPushButton* exit = nullptr;
};

Page2Form make_page_2();

editor::Page2State read_page_2_controls(const Page2Form& page);
void show_page_2_controls(const Page2Form& page, const editor::Page2State& state);

}  // namespace korwin
