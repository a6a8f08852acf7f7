// The keyboard side of the device over the in-memory display: DOS console input hands a key
// without a character over as two reads.
#include <gtest/gtest.h>

#include "textwin/device.h"
#include "textwin/tests/kit_fixture.h"

namespace textwin {
namespace {

using Keyboard = KitTest;

// F10 is 0x4400, with a zero low byte: read_char gives that 0 and keeps 0x44 for the next call,
// and char_ready has to count the kept byte. wait_key returns both bytes at once.
TEST_F(Keyboard, ConsoleInputReadsAKeyWithoutCharacterAsZeroThenItsScanCode) {
    display.keys = {0x4400, 0x1E61, 0x011B};  // F10, a, Esc
    const Device& d = device_active();
    EXPECT_TRUE(d.char_ready(d.ctx));
    EXPECT_EQ(d.read_char(d.ctx), 0);
    EXPECT_TRUE(d.char_ready(d.ctx)) << "the scan code is still to be read";
    EXPECT_EQ(d.read_char(d.ctx), 0x44);
    EXPECT_EQ(d.read_char(d.ctx), 'a');
    EXPECT_EQ(d.wait_key(d.ctx), 0x011B);
    EXPECT_FALSE(d.char_ready(d.ctx));
    EXPECT_EQ(display.empty_waits, 0);
}

TEST_F(Keyboard, WaitingOnAnEmptyQueueGivesTheSetKeyAndIsCounted) {
    display.key_when_empty = 0x1C0D;
    const Device& d = device_active();
    EXPECT_EQ(d.wait_key(d.ctx), 0x1C0D);
    // The low byte of 0x1C0D. This read found the queue empty as well, hence the count of 2.
    EXPECT_EQ(d.read_char(d.ctx), 0x0D);
    EXPECT_EQ(display.empty_waits, 2);
}

TEST_F(Keyboard, KeysTypedLaterArriveBurstByBurstWhenAWaitFindsTheBufferEmpty) {
    display.keys = {0x1E61};
    // Each inner list is one burst. char_ready does not bring a burst in; a wait or read on an
    // empty buffer does.
    display.later = {{0x3062, 0x2E63}, {0x4400}};
    const Device& d = device_active();
    EXPECT_EQ(d.wait_key(d.ctx), 0x1E61);
    EXPECT_FALSE(d.char_ready(d.ctx)) << "nothing has been typed after the first key yet";
    EXPECT_EQ(d.read_char(d.ctx), 'b');
    EXPECT_TRUE(d.char_ready(d.ctx));
    EXPECT_EQ(d.wait_key(d.ctx), 0x2E63);
    EXPECT_FALSE(d.char_ready(d.ctx));
    EXPECT_EQ(d.wait_key(d.ctx), 0x4400);
    // A wait that a later burst can satisfy does not count as empty.
    EXPECT_EQ(display.empty_waits, 0);
    EXPECT_EQ(d.wait_key(d.ctx), display.key_when_empty);
    EXPECT_EQ(display.empty_waits, 1);
}

}  // namespace
}  // namespace textwin
