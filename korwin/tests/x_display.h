#pragma once
// A private X display for tests that need a real window system: Xvfb on a free display number,
// with twm drawing window frames as a plain window manager does. Both end with the object.
#include <sys/types.h>

#include <string>

namespace korwin::testing_x11 {

class XDisplay {
public:
    XDisplay(int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N" once the server answers; empty when it could not start, with the reason in why_not().
    const std::string& name() const { return name_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::string name_;
    std::string why_not_;
    pid_t server_ = -1;
    pid_t manager_ = -1;
};

}  // namespace korwin::testing_x11
