// One QApplication for the process, on the offscreen platform, with the editor's look.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

#include "korwin/look.h"

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Never a window on the developer's screen, and the same pixels everywhere.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        korwin::prepare_application();
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "korwin_qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
