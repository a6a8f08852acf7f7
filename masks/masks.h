#pragma once
// Format masks. One item reader walks every mask; parsing, the two checks (a typed character,
// a whole work copy), drawing and the cursor steps are all loops over it. Pure functions of
// their arguments: no kit state, no screen.
#include <cstdint>

namespace textwin {

// What fills the unused positions of a work copy.
constexpr char kBlank = ' ';

enum MaskItemKind : uint8_t {
    MASK_SPACE,    // separates items; no position, no column
    MASK_LITERAL,  // quoted text, one column per enclosed character
    MASK_POINT,    // the decimal point
    MASK_ONE_OF,   // "<...>": one of the members
    MASK_NONE_OF,  // "[...]": anything but the members
    MASK_FORMAT,   // a format character
    MASK_INVALID,  // unknown character, or a quote or bracket left open
};

struct MaskItem {
    MaskItemKind kind;
    const char* start;  // first character of the item (a set's opening bracket)
    const char* text;   // literal: the enclosed characters; set: its members; format: the character
    uint16_t text_len;
    const char* next;  // first character after the item
};

// The item that starts at `at`, which must not be the terminating NUL.
MaskItem mask_item(const char* at);
bool mask_item_is_position(const MaskItem& item);
uint16_t mask_item_columns(const MaskItem& item);
// A set by its own rule, a format character by its class; other items admit nothing.
bool mask_item_admits(const MaskItem& item, unsigned char ch);

struct MaskShape {
    uint16_t length;     // input positions
    uint16_t width;      // screen columns
    uint16_t point_pos;  // positions before the point + 1; length + 1 without a point
};
// All three 0 for an invalid mask, and for one longer than 65535 characters, whose counts would
// not fit.
MaskShape mask_parse(const char* mask);

// 1 accepted, 0 refused, -1 when `format` is not a format character.
int mask_char_ok(unsigned char ch, char format);

// Conversion codes of a whole field are "U", "L", "M", "P" and "9"; any other converts nothing.
enum : int16_t { CONVERT_NONE = 0 };

// What a position takes of a typed character: the character after the case conversion of the
// position's item or of the field's conversion code, and whether the position accepts it (a
// blank always). `item` is where the position's item starts; `work` and `cursor` are the work
// copy and the position in it, which mixed case looks behind.
struct MaskAccept {
    unsigned char ch;
    bool accepted;
};
MaskAccept mask_accept_at(const char* item, uint8_t conversion, const char* work, const char* cursor, unsigned char ch);

// ch in mixed case: upper case at the start of the field or after a word separator.
unsigned char case_mixed(const char* work, const char* cursor, unsigned char ch);

// Only space, tab, line feed, vertical tab, form feed or carriage return (or nothing).
bool all_blank(const char* text);

// 0 when the work copy fits the mask, else the 1-based position of the first that does not.
uint16_t mask_check(const char* mask, const char* work, uint8_t conversion);

// Numeric work copies: positions 0 .. point_pos - 2 are the integer part, the rest the
// fraction. `from` is a 0-based position, or the length for "blank nothing".
void integer_justify(char* work, uint16_t point_pos, uint16_t from);
void numeric_justify(char* work, uint16_t length, uint16_t point_pos, uint16_t from);

}  // namespace textwin
