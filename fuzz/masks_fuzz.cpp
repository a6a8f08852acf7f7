// Arbitrary format masks with arbitrary work copies. Input: the mask, a NUL, the field's
// conversion code, then the bytes of the work copy (also taken as typed characters).
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "masks/masks.h"

namespace {

using namespace textwin;

// The shape must be what the mask's items add up to.
void check_shape(const char* mask, MaskShape shape) {
    const bool invalid = shape.length == 0 && shape.width == 0 && shape.point_pos == 0;
    int length = 0, width = 0, points = 0;
    bool bad = false;
    for (const char* at = mask; *at != '\0';) {
        const MaskItem item = mask_item(at);
        FUZZ_CHECK(item.next > at && item.next <= at + std::strlen(at), "an item ends inside the mask");
        bad = bad || item.kind == MASK_INVALID;
        points += item.kind == MASK_POINT;
        length += mask_item_is_position(item);
        width += mask_item_columns(item);
        at = item.next;
    }
    FUZZ_CHECK(invalid == (bad || points > 1), mask);
    if (invalid) return;
    FUZZ_CHECK(shape.length == length && shape.width == width, mask);
    FUZZ_CHECK(shape.point_pos >= 1 && shape.point_pos <= shape.length + 1, mask);
    FUZZ_CHECK(points == 1 || shape.point_pos == shape.length + 1, mask);
}

// A typed character that a position takes (other than a blank) must pass mask_check where it
// is stored: fill positions with what is typed, as far as it is taken.
void check_typing(const char* mask, uint8_t conversion, std::string_view typed, uint16_t length) {
    auto work = fuzz::exact_c_string(std::string(length, ' '));
    uint16_t stored = 0;
    for (const char* at = mask; *at != '\0' && stored < length && stored < typed.size(); at = mask_item(at).next) {
        if (!mask_item_is_position(mask_item(at))) continue;
        const unsigned char ch = 32 + static_cast<unsigned char>(typed[stored]) % 95;  // the loop's 32..126
        const MaskAccept accept = mask_accept_at(at, conversion, work.get(), work.get() + stored, ch);
        if (!accept.accepted || accept.ch == ' ') break;
        work[stored++] = static_cast<char>(accept.ch);
    }
    work[stored] = '\0';
    FUZZ_CHECK(mask_check(mask, work.get(), conversion) == 0,
               std::string(mask) + " refuses typed \"" + work.get() + "\"");
}

void check_justify(std::string_view bytes, MaskShape shape) {
    auto work =
        fuzz::exact_c_string(std::string(bytes.substr(0, shape.length)) +
                             std::string(shape.length - std::min<std::size_t>(bytes.size(), shape.length), ' '));
    for (uint16_t i = 0; i < shape.length; ++i) {
        if (work[i] == '\0') work[i] = ' ';  // a work copy holds no NUL
    }
    numeric_justify(work.get(), shape.length, shape.point_pos, shape.length);
    FUZZ_CHECK(std::strlen(work.get()) == shape.length, "justifying changed the length");
    const std::string once(work.get());
    numeric_justify(work.get(), shape.length, shape.point_pos, shape.length);
    FUZZ_CHECK(once == work.get(), "justifying twice: \"" + once + "\" then \"" + work.get() + "\"");
    const uint16_t from = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]) % (shape.length + 1);
    integer_justify(work.get(), shape.point_pos, from);
    numeric_justify(work.get(), shape.length, shape.point_pos, from);
    FUZZ_CHECK(std::strlen(work.get()) == shape.length, "justifying from a position changed the length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const auto mask = fuzz::exact_c_string(in.text());
    const uint8_t conversion = in.byte();
    const std::string_view bytes = in.take_rest();
    const auto work = fuzz::exact_c_string(bytes);  // ends at its first NUL, as a C string does

    const MaskShape shape = mask_parse(mask.get());
    check_shape(mask.get(), shape);

    const uint16_t refused = mask_check(mask.get(), work.get(), conversion);
    FUZZ_CHECK(refused <= std::strlen(work.get()), "position beyond the work copy");
    FUZZ_CHECK(shape.length == 0 || refused <= shape.length, "position beyond the field");
    if (all_blank(work.get())) FUZZ_CHECK(refused == 0, "a blank work copy always fits");

    if (shape.length == 0) return 0;
    check_typing(mask.get(), conversion, bytes, shape.length);
    check_justify(bytes, shape);
    return 0;
}
