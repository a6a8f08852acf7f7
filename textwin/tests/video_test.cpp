// The video and cursor layer over the in-memory display: detection, attributes, cells, save and
// restore, cursor shapes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "textwin/alloc.h"
#include "textwin/cell_buffer.h"
#include "textwin/tests/kit_fixture.h"
#include "textwin/video.h"

namespace textwin {
namespace {

// mono() sets the mode before init(), because screen_init reads it to choose the segment and the
// attribute translation.
class Video : public KitTest {
protected:
    void mono() {
        display.video_mode = 7;
        init();
    }
};

TEST_F(Video, AttrMapTranslatesForMonochromeOnly) {
    struct Case {
        uint8_t in, out;
    };
    // Bit 7, blink, passes through: 0x9E becomes 0x8F and 0xE1 becomes 0xF0. Intense text on blue
    // turns into intense text on black, 0x1F to 0x0F, while the lighter backgrounds of 0x3F and
    // 0x7A give reverse video, 0x70.
    const std::vector<Case> cases = {{0x1F, 0x0F}, {0x1B, 0x0F}, {0x3F, 0x70}, {0x7A, 0x70},
                                     {0x08, 0x07}, {0x09, 0x0F}, {0x9E, 0x8F}, {0xE1, 0xF0}};
    mono();
    for (const Case& c : cases) EXPECT_EQ(attr_map(c.in), c.out) << std::hex << int(c.in);

    const std::set<uint8_t> mono_attributes = {0x07, 0x0F, 0x87, 0x8F, 0x70, 0xF0};
    for (int a = 0; a < 256; ++a) {
        const uint8_t once = attr_map(static_cast<int16_t>(a));
        // An attribute that is already translated may pass through attr_map again and must come
        // out unchanged.
        EXPECT_EQ(attr_map(once), once) << "not idempotent at " << std::hex << a;
        EXPECT_TRUE(mono_attributes.count(once)) << std::hex << a << " -> " << int(once);
    }

    display.video_mode = 3;
    init();
    for (int a = 0; a < 256; ++a) EXPECT_EQ(attr_map(static_cast<int16_t>(a)), a);
    EXPECT_EQ(attr_map(0x13F), 0x3F) << "only the low byte counts";
}

TEST_F(Video, AttrReverseSwapsColoursAndKeepsIntensityAndBlink) {
    struct Case {
        uint8_t in, out;
    };
    // 0x1E is background 1, foreground 6 and the intensity bit. Swapping the two colours while
    // bits 3 and 7 stay in place gives 0x69.
    for (const Case& c : std::vector<Case>{{0x1E, 0x69}, {0x07, 0x70}, {0x70, 0x07}, {0x8F, 0xF8}, {0x3E, 0x6B}})
        EXPECT_EQ(attr_reverse(c.in), c.out) << std::hex << int(c.in);
    for (int a = 0; a < 256; ++a) EXPECT_EQ(attr_reverse(attr_reverse(static_cast<int16_t>(a))), a);
}

TEST_F(Video, AdapterByDisplayCombination) {
    // The index is the display code and the value the adapter type expected for it: code 7 gives
    // 4, ADAPTER_VGA_MONO, and code 8 gives 11, ADAPTER_VGA_COLOUR.
    const std::vector<uint8_t> expected = {0, 1, 8, 8, 9, 2, 8, 4, 11, 8, 10, 3, 10, 8, 8};
    for (std::size_t code = 0; code < expected.size(); ++code) {
        display.display_code = static_cast<uint8_t>(code);
        EXPECT_EQ(adapter_detect(), expected[code]) << "display code " << code;
    }
    display.display_code = 0xFF;
    EXPECT_EQ(adapter_detect(), ADAPTER_CGA);
}

TEST_F(Video, AdapterWithoutDisplayCombination) {
    display.display_combination = false;
    struct Case {
        uint16_t ega_bx, equipment;
        uint8_t type;
    };
    // A low byte of 0x10 in ega_bx means no EGA, and bits 4 and 5 of the equipment word decide:
    // both set is an MDA, one set a CGA, none set no adapter, as with 0xFFCF. With an EGA the high
    // byte tells mono from colour and the equipment word is not used.
    const std::vector<Case> cases = {
        {0x0010, 0x0000, ADAPTER_NONE}, {0x0010, 0x0010, ADAPTER_CGA},      {0x0010, 0x0020, ADAPTER_CGA},
        {0x0010, 0x0030, ADAPTER_MDA},  {0x0103, 0x0030, ADAPTER_EGA_MONO}, {0x0003, 0x0030, ADAPTER_EGA_COLOUR},
        {0x0010, 0xFFCF, ADAPTER_NONE},
    };
    for (const Case& c : cases) {
        display.ega_bx = c.ega_bx;
        display.equipment = c.equipment;
        EXPECT_EQ(adapter_detect(), c.type) << std::hex << c.ega_bx << " " << c.equipment;
    }
}

TEST_F(Video, HerculesIsToldFromMdaByItsRetraceBit) {
    struct Case {
        long period;
        uint8_t port;
        uint8_t type;
    };
    // A period of 0 never toggles the retrace bit. A toggle at read 0x7FFF after the first still
    // counts, but one at 0x8000 comes too late and the card stays an MDA. Once a toggle is seen,
    // the port value tells the Hercules models apart.
    const std::vector<Case> cases = {
        {0, 0x00, ADAPTER_MDA},
        {1, 0x00, ADAPTER_HERCULES},
        {1, 0x10, ADAPTER_HERCULES_PLUS},
        {3, 0x50, ADAPTER_HERCULES_INCOLOR},
        {0x7FFF, 0x10, ADAPTER_HERCULES_PLUS},
        {0x8000, 0x10, ADAPTER_MDA},
    };
    display.display_code = 1;
    for (const Case& c : cases) {
        display.retrace_period = c.period;
        display.status_port = c.port;
        display.status_reads = 0;
        EXPECT_EQ(adapter_detect(), c.type) << "period " << c.period << " port " << std::hex << int(c.port);
    }
    // The counter is zeroed for each case, so this is the total of the last one, whose bit would
    // toggle one read too late.
    EXPECT_EQ(display.status_reads, 1 + 0x7FFF) << "a port that never toggles is read 32,767 times after the first";

    display.display_code = 8;
    display.status_reads = 0;
    adapter_detect();
    EXPECT_EQ(display.status_reads, 0) << "only an MDA is tested for Hercules";
}

TEST_F(Video, ScreenInitTakesSegmentAndMonochromeFromTheMode) {
    display.display_code = 7;
    mono();
    EXPECT_EQ(screen_state.screen_segment, 0xB000);
    EXPECT_EQ(screen_state.mono_attributes, 1);
    EXPECT_EQ(screen_state.adapter_type, ADAPTER_VGA_MONO);
    screen_put_cell(0, 0, 0x1F, 'A');
    screen_put_cell(0, 1, 0x3F, 'B');
    // The attribute was translated on its way in: 0x1F is stored as 0x0F above 0x41, the A.
    EXPECT_EQ(screen_get_cell(0, 0), 0x0F41);
    EXPECT_EQ(screen_get_cell(0, 1), 0x7042);
    EXPECT_EQ(display.segments.count(0xB800), 0u) << "nothing goes to the colour buffer";

    // Running screen_init again has to replace the segment, the monochrome flag and the adapter
    // type left by the first run.
    display.video_mode = 3;
    display.display_code = 8;
    EXPECT_EQ(screen_init(), ADAPTER_VGA_COLOUR);
    EXPECT_EQ(screen_state.screen_segment, 0xB800);
    EXPECT_EQ(screen_state.mono_attributes, 0);
    screen_put_cell(0, 0, 0x1F, 'A');
    EXPECT_EQ(screen_get_cell(0, 0), 0x1F41);
}

TEST_F(Video, ScreenInitKeepsOnlyKnownRowCounts) {
    struct Case {
        uint8_t last_row, rows;
    };
    // The byte holds the number of the last row, so 42 means 43 rows. 27 would mean 28, which is
    // not a known count, and falls back to 25 as 0 and 255 do. The column count is taken as the
    // display gives it.
    const std::vector<Case> cases = {{24, 25}, {42, 43}, {49, 50}, {59, 60}, {27, 25}, {255, 25}, {0, 25}};
    for (const Case& c : cases) {
        display.last_row = c.last_row;
        display.cols = 132;
        init();
        EXPECT_EQ(screen_state.screen_rows, c.rows) << "rows byte " << int(c.last_row);
        EXPECT_EQ(screen_state.screen_cols, 132);
    }
}

TEST_F(Video, AMultitaskerBufferTakesAllOutput) {
    display.video_mode = 7;
    display.multitasker_check = 0x00;
    display.multitasker_segment = 0x2345;
    // Mode 7 alone would choose 0xB000; the multitasker's segment takes its place, and neither of
    // the usual buffers is touched.
    init();
    EXPECT_EQ(screen_state.screen_segment, 0x2345);
    screen_put_string(1, 2, 0x07, "DV");
    EXPECT_EQ(snapshot_text(display, {1, 0, 1, 4}), "  DV ");
    EXPECT_EQ(display.segments.count(0xB000), 0u);
    EXPECT_EQ(display.segments.count(0xB800), 0u);
}

TEST_F(Video, StringsRunOnIntoTheNextRowAndFillsIncludeTheCorners) {
    // ABC fills columns 77 to 79. The next cell in memory is the start of row 1, so D and E land
    // there.
    screen_put_string(0, 77, 0x1E, "ABCDE");
    EXPECT_EQ(line(0, 76, 79), " ABC");
    EXPECT_EQ(line(1, 0, 2), "DE ");
    EXPECT_EQ(screen_get_cell(1, 1), 0x1E45);

    // Both corners belong to the rectangle, so rows 3 to 5 and columns 10 to 12 give nine cells.
    screen_fill(3, 10, 5, 12, 0xB1, 0x70);
    EXPECT_EQ(text({2, 9, 6, 13}), "     \n ▒▒▒ \n ▒▒▒ \n ▒▒▒ \n     ");
    EXPECT_EQ(screen_get_cell(5, 12), 0x70B1);
}

TEST_F(Video, PositionsOffTheScreenStayInsideTheSegment) {
    // Callers keep positions on the screen; one that is not lands on another cell, never outside.
    screen_put_cell(32767, 32767, 0x07, 'y');
    const uint16_t far = cell_offset(32767, 32767, 80);
    EXPECT_EQ(far, 0xFF5E) << "(32767 * 80 + 32767) * 2 in 16 bits";
    const uint8_t* segment = memory_segment(display, memory_visible_segment(display));
    EXPECT_EQ(segment[far], 'y');
    EXPECT_EQ(segment[far + 1], 0x07);
    screen_fill(32000, 32000, 32003, 32003, '#', 0x07);
    screen_put_string(-1, 79, 0x07, "abc");
    // (-1, -1) is (-80 - 1) * 2 = -162, which in 16 bits is 0xFF5E again, the cell that held the
    // y. The checks on y therefore have to come before this write.
    screen_put_cell(-1, -1, 0x07, 'x');
    EXPECT_EQ(screen_get_cell(-1, -1), 0x0778);
}

TEST_F(Video, SaveBufferHoldsTheRectangleBehindAFourWordHeader) {
    screen_put_string(2, 3, 0x1F, "abcd");
    const std::size_t before = kit_live_bytes();
    SaveBuffer* one = screen_save(2, 3, 2, 3);
    ASSERT_NE(one, nullptr);
    // Four header words and one cell make five words, or 10 bytes.
    EXPECT_EQ(kit_live_bytes() - before, 10u);
    // The header is top, left, bottom, right. A cell follows as attribute and character: 0x1F61 is
    // an a in 0x1F.
    EXPECT_EQ(std::vector<uint16_t>(one, one + 5), (std::vector<uint16_t>{2, 3, 2, 3, 0x1F61}));
    screen_restore(one);

    SaveBuffer* block = screen_save(2, 3, 4, 6);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kit_live_bytes() - before, (12u + 4u) * 2u);
    EXPECT_EQ(block[4 + 3], 0x1F64);
    EXPECT_EQ(block[4 + 4], 0x0720) << "second row starts after four cells";
    // screen_restore also frees the block, so the live byte count is back at its starting value
    // and the pointer must not be used again.
    screen_restore(block);
    EXPECT_EQ(kit_live_bytes(), before);
}

TEST_F(Video, RestorePutsBackTheExactBytesOnAMonochromeScreen) {
    mono();
    // Cells that did not come through the kit keep attributes the mono translation would change.
    uint8_t* cells = memory_segment(display, 0xB000);
    // Written straight to memory, past attr_map, so the bytes include attributes that a restore
    // through the translation would alter.
    for (int i = 0; i < 80 * 25 * 2; ++i) cells[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::string before = screen_bytes();
    SaveBuffer* saved = screen_save(3, 5, 20, 70);
    ASSERT_NE(saved, nullptr);
    screen_fill(0, 0, 24, 79, ' ', 0x1F);
    screen_restore(saved);
    const std::string after = screen_bytes();
    // A row is 160 bytes and column 5 starts at byte 10; columns 5 to 70 are 66 cells. The first
    // and last saved rows are compared.
    EXPECT_EQ(after.substr(3 * 160 + 10, 66 * 2), before.substr(3 * 160 + 10, 66 * 2));
    EXPECT_EQ(after.substr(20 * 160 + 10, 66 * 2), before.substr(20 * 160 + 10, 66 * 2));
    // Column 4 is just left of the rectangle and keeps the fill, a space whose 0x1F was translated
    // to 0x0F.
    EXPECT_EQ(screen_get_cell(3, 4), 0x0F20) << "only the rectangle comes back";
}

TEST_F(Video, CursorShapesFollowTheAdapter) {
    struct Case {
        const char* name;
        uint8_t display_code;
        uint8_t last_row;
        uint8_t normal_start, normal_end, block_start, block_end;
    };
    const std::vector<Case> cases = {
        {"CGA", 2, 24, 6, 7, 1, 7},
        {"VGA colour", 8, 24, 6, 7, 1, 7},
        {"VGA colour 50 rows", 8, 49, 6, 7, 1, 7},
        {"EGA colour 25 rows", 4, 24, 6, 7, 1, 7},
        {"MDA", 1, 24, 11, 12, 1, 12},
        {"VGA mono", 7, 24, 11, 12, 1, 12},
        {"none", 0, 24, 11, 12, 1, 12},
        {"MCGA colour", 10, 24, 11, 12, 1, 12},
    };
    for (const Case& c : cases) {
        display.display_code = c.display_code;
        display.last_row = c.last_row;
        // The adapter type and row count behind the shapes are read here, so both display settings
        // must be in place first.
        init();
        int16_t start = 0, end = 0;
        cursor_normal();
        cursor_get_shape(&start, &end);
        EXPECT_EQ(start, c.normal_start) << c.name;
        EXPECT_EQ(end, c.normal_end) << c.name;
        cursor_block();
        cursor_get_shape(&start, &end);
        EXPECT_EQ(start, c.block_start) << c.name;
        EXPECT_EQ(end, c.block_end) << c.name;
        // These adapters get their shape without a single write to the CRT registers.
        EXPECT_TRUE(display.crt_log.empty()) << c.name;
    }
}

TEST_F(Video, AnEgaWithMoreThan25RowsSetsItsCursorThroughTheCrtRegisters) {
    display.display_combination = false;
    display.ega_bx = 0x0003;
    display.last_row = 42;
    display.cursor_start = 0x20;  // hidden before the program started
    init();
    ASSERT_EQ(screen_state.adapter_type, ADAPTER_EGA_COLOUR);
    cursor_normal();
    // Registers 0x0A and 0x0B are the CRT controller's cursor start and end.
    EXPECT_EQ(display.crt_log, (std::vector<CrtWrite>{{0x0A, 6}, {0x0B, 0}}));
    EXPECT_EQ(display.cursor_start, 6) << "shown through the BIOS first";
    EXPECT_EQ(display.cursor_end, 7);
    // Emptied so that the next check sees only the writes of cursor_block.
    display.crt_log.clear();
    cursor_block();
    EXPECT_EQ(display.crt_log, (std::vector<CrtWrite>{{0x0A, 0}, {0x0B, 0x0A}}));
}

TEST_F(Video, CursorShowMakesOnlyAHiddenCursorVisible) {
    struct Case {
        uint8_t start, end, shown_start, shown_end;
    };
    // Bit 0x20 in the start line hides the cursor, and a start below the end line on the screen,
    // as in 0x10 with 3, counts as hidden too. Both get the normal shape 6-7. Visible shapes such
    // as 0-13 are left as they are.
    const std::vector<Case> cases = {
        {0x20, 0, 6, 7}, {0x10, 3, 6, 7}, {0x2B, 12, 6, 7}, {11, 12, 11, 12}, {0, 13, 0, 13}};
    for (const Case& c : cases) {
        cursor_set_shape(c.start, c.end);
        cursor_show();
        EXPECT_EQ(display.cursor_start, c.shown_start) << std::hex << int(c.start);
        EXPECT_EQ(display.cursor_end, c.shown_end);
    }
    // On an MDA the normal shape is 11-12, and cursor_normal must bring a hidden cursor back with
    // it.
    display.display_code = 1;
    init();
    cursor_set_shape(0x20, 0);
    cursor_normal();
    EXPECT_EQ(display.cursor_start, 11);
    EXPECT_EQ(display.cursor_end, 12);
}

TEST_F(Video, CursorPositionAndBellGoToTheDevice) {
    cursor_set_pos(12, 34);
    int16_t row = 0, col = 0;
    cursor_get_pos(&row, &col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 34);
    sound_bell();
    sound_bell();
    EXPECT_EQ(display.bells, 2);
}

}  // namespace
}  // namespace textwin
