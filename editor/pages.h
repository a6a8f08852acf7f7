#pragma once
// The states of the editor's two pages and the transfers between them and the model. The
// window layer only moves these states in and out of its controls.
#include <array>
#include <string>

#include "editor/editor_settings.h"

namespace editor {

struct Page1State {
    std::array<bool, kFlagCount> checked{};  // the check boxes, in the order of kFlags
    std::string log_file;                    // FLOGFILE, code page 437
    std::string comment_file;                // FCOMMENTFILE, code page 437
    bool operator==(const Page1State&) const = default;
};

struct Page2State {
    int selected = 0;                            // archiver code of the selected option button; 0 when none is
    std::array<bool, kArchiverCount> checked{};  // convert check boxes, by code - kFirstArchiverCode
    bool operator==(const Page2State&) const = default;
};

// Next Page: the page-1 values go into the model; empty texts take the default names.
void capture_page_1(const Page1State& page, EditorSettings& settings);

// The first display of page 2 in a run (later displays keep what page 2 shows).
Page2State show_on_page_2(const EditorSettings& settings);

// Page 1 after Read Config.
Page1State show_on_page_1(const EditorSettings& settings);

// Write Config while no file has been read: page 2's archiver and formats go into the model.
void capture_page_2(const Page2State& page, EditorSettings& settings);

}  // namespace editor
