// Many windows of random geometry, styles, titles and shadows, printed into and closed in reverse:
// after each close the screen must be exactly what it was before that window opened, and the
// hardware cursor must stand on the revealed window's cursor.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "textwin/output.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/windows.h"

namespace textwin {
namespace {

class RandomWindows : public KitTest, public ::testing::WithParamInterface<int> {
protected:
    // mt19937's sequence is fixed by the standard; the distributions are not, so draw by hand.
    int pick(int low, int high) { return low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)); }

    std::string random_text(int max_length) {
        std::string s(static_cast<std::size_t>(pick(0, max_length)), ' ');
        for (char& c : s) c = static_cast<char>(pick(0x20, 0xFF));
        return s;
    }

    // Printable bytes with control characters and escape sequences mixed in (arguments never 0).
    std::string random_coded_text() {
        static const std::vector<std::string> pieces = {
            "\n",        "\r",        "\t",         "\b",        "\033+",     "\033-",
            "\033I",     "\033L",     "\033X",      "\033A\x4E", "\033B\x20", "\033F\x03",
            "\033C\x02", "\033R\x01", "\033D*\x05", "\033EL",    "\033ES",    "\033C\x90",
        };
        std::string s;
        for (int i = pick(0, 12); i > 0; --i)
            s += pick(0, 2) == 0 ? pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))]
                                 : random_text(15);
        return s;
    }

    void open_random_window(std::vector<std::string>& titles) {
        const bool shadow = pick(0, 1) == 1;
        const int top = pick(0, 20);
        const int left = pick(0, 70);
        const int bottom = pick(top + 1, shadow ? 23 : 24);
        const int right = pick(left + 1, shadow ? 77 : 79);
        const auto style = static_cast<int16_t>(pick(0, 5));
        ASSERT_NE(win_open(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                           static_cast<int16_t>(right), style, static_cast<int16_t>(pick(0, 255)),
                           static_cast<int16_t>(pick(0, 255))),
                  0);
        if (pick(0, 2) != 0) {
            titles.push_back(random_text(90));
            win_title(titles.back().c_str(), static_cast<int16_t>(pick(0, 4)), static_cast<int16_t>(pick(0, 255)));
        }
        if (!shadow) return;
        ASSERT_EQ(win_shadow(static_cast<int16_t>(pick(0, 255))), WS_OK);
    }

    void print_into_window() {
        const std::string coded = random_coded_text();
        win_print_coded(coded.c_str());
        const std::string plain = random_text(40);
        win_print_at(static_cast<int16_t>(pick(0, 3)), static_cast<int16_t>(pick(0, 10)),
                     static_cast<int16_t>(pick(0, 255)), plain.c_str());
        win_print_centred(0, 0x1F, "centred");
        win_border_text("border", static_cast<int16_t>(pick(0, 1)), 1, 0x1E);
        for (int i = pick(0, 30); i > 0; --i) win_putch(static_cast<int16_t>(pick(1, 255)));
    }

    std::mt19937 rng{20240611};
};

TEST_P(RandomWindows, ClosingInReverseRestoresEveryScreen) {
    display.video_mode = static_cast<uint8_t>(GetParam());
    init();
    // A background that did not come through the kit: raw bytes, untranslated attributes.
    uint8_t* cells = memory_segment(display, memory_visible_segment(display));
    for (int i = 0; i < 80 * 25 * 2; ++i) cells[i] = static_cast<uint8_t>(pick(0, 255));

    for (int round = 0; round < 30; ++round) {
        struct Opened {
            std::string screen_before;
            uint8_t row_below, col_below;
        };
        std::vector<Opened> opened;
        std::vector<std::string> titles;  // the window records point into these
        titles.reserve(20);
        const int count = pick(1, 20);
        for (int i = 0; i < count; ++i) {
            const WindowRecord* below = win_active;
            opened.push_back({screen_bytes(), below ? below->row : uint8_t{0}, below ? below->col : uint8_t{0}});
            open_random_window(titles);
            print_into_window();
        }
        for (int i = count - 1; i >= 0; --i) {
            ASSERT_EQ(win_close(), WS_OK);
            ASSERT_EQ(screen_bytes(), opened[static_cast<std::size_t>(i)].screen_before)
                << "round " << round << ", window " << i + 1 << " of " << count;
            if (win_active == nullptr) continue;
            EXPECT_EQ(display.cursor_row, opened[static_cast<std::size_t>(i)].row_below);
            EXPECT_EQ(display.cursor_col, opened[static_cast<std::size_t>(i)].col_below);
        }
        ASSERT_EQ(win_count, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochrome, RandomWindows, ::testing::Values(3, 7), [](const auto& info) {
    return info.param == 7 ? std::string("Mono") : std::string("Colour");
});

}  // namespace
}  // namespace textwin
