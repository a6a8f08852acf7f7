// Where a window goes when its designed place does not suit: on the screen, clear of what it must
// not cover, as near the design as that allows.
#include <gtest/gtest.h>

#include "korwin/tests/qt_printers.h"
#include "korwin/window_place.h"

namespace korwin {
namespace {

TEST(PlaceWindow, NearestPlaceOnTheScreenThatLeavesTheCommandsFree) {
    // Page 1's command buttons on a 1024x768 screen, and the list window with its frame.
    const QRect commands(582, 203, 81, 89);
    const QSize list(525, 291);
    struct Case {
        const char* what;
        QPoint designed;
        QSize size;
        QRect screen;
        QRect keep_clear;
        QPoint expected;
    };
    const Case cases[] = {
        {"on the screen: as designed, even over the commands",
         {300, 150},
         list,
         {0, 0, 1024, 768},
         commands,
         {300, 150}},
        {"on a large screen: as designed", {771, 195}, list, {0, 0, 1400, 900}, commands, {771, 195}},
        {"off the right edge, nothing to keep clear", {771, 195}, list, {0, 0, 1024, 768}, {}, {499, 195}},
        {"moved in, it would cover them: below them", {771, 195}, list, {0, 0, 1024, 768}, commands, {499, 292}},
        {"no room below: above them", {771, 500}, list, {0, 0, 1024, 768}, {582, 400, 81, 300}, {499, 109}},
        {"no room above or below: left of them", {771, 195}, list, {0, 0, 1024, 768}, {582, 0, 81, 768}, {57, 195}},
        {"no room anywhere: moved in all the same", {771, 195}, list, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {499, 195}},
        {"larger than the screen: its top left corner", {771, 195}, {1100, 800}, {0, 0, 1024, 768}, commands, {0, 0}},
        {"a screen with a panel above", {771, 10}, list, {0, 24, 1024, 744}, {}, {499, 24}},
        {"off the left and top edges", {-50, -20}, list, {0, 0, 1024, 768}, commands, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_window(c.designed, c.size, c.screen, c.keep_clear), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace korwin
