/*
 * Reads a field's format mask item by item and applies it to text the caller holds. mask_item cuts
 * one item off the mask and gives the place of the next, so parsing and the whole-copy check are
 * loops over it, while mask_accept_at handles one typed character against one item. Work copies
 * hold input positions only, never the literals or the point; the justify functions therefore find
 * the fraction through point_pos. No state is kept between calls.
 */
#include "masks/masks.h"

#include <cstring>

#include "masks/ascii.h"

namespace textwin {
namespace {

// The file-name reserved characters; "W" allows the two wildcards at its head.
constexpr char kReserved[] = "*?;,=+<>|/[]\"";
constexpr const char* kReservedButWildcards = kReserved + 2;

bool in_text(const char* text, uint16_t len, unsigned char ch) { return std::memchr(text, ch, len) != nullptr; }

// The search starts after the opening character, so a set may hold its own opening bracket: "<<A>"
// has the members "<" and "A". Without a closing character the item is invalid and one character
// long.
MaskItem enclosed(MaskItemKind kind, const char* at, char close) {
    const char* end = std::strchr(at + 1, close);
    if (end == nullptr) return {MASK_INVALID, at, at, 1, at + 1};
    return {kind, at, at + 1, static_cast<uint16_t>(end - at - 1), end + 1};
}

// Counts and the mask's length are 16-bit in the field record; no count exceeds the length.
constexpr long kLongestMask = 0xFFFF;

}  // namespace

MaskItem mask_item(const char* at) {
    switch (*at) {
    case ' ': return {MASK_SPACE, at, at, 0, at + 1};
    case '\'':
    case '"': return enclosed(MASK_LITERAL, at, *at);
    case '.': return {MASK_POINT, at, at, 1, at + 1};
    case '<': return enclosed(MASK_ONE_OF, at, '>');
    case '[': return enclosed(MASK_NONE_OF, at, ']');
    default:
        // Only the sign matters here: NUL as the tested character gives 0 or 1 for a format
        // character and -1 for anything else.
        const MaskItemKind kind = mask_char_ok(0, *at) < 0 ? MASK_INVALID : MASK_FORMAT;
        return {kind, at, at, 1, at + 1};
    }
}

bool mask_item_is_position(const MaskItem& item) {
    return item.kind == MASK_ONE_OF || item.kind == MASK_NONE_OF || item.kind == MASK_FORMAT;
}

uint16_t mask_item_columns(const MaskItem& item) {
    switch (item.kind) {
    case MASK_LITERAL: return item.text_len;
    case MASK_POINT:
    case MASK_ONE_OF:
    case MASK_NONE_OF:
    case MASK_FORMAT: return 1;
    default: return 0;
    }
}

bool mask_item_admits(const MaskItem& item, unsigned char ch) {
    switch (item.kind) {
    case MASK_ONE_OF: return in_text(item.text, item.text_len, ch);
    case MASK_NONE_OF: return !in_text(item.text, item.text_len, ch);
    case MASK_FORMAT: return mask_char_ok(ch, *item.text) == 1;
    default: return false;
    }
}

MaskShape mask_parse(const char* mask) {
    MaskShape shape{0, 0, 0};
    bool point = false;
    for (const char* at = mask; *at != '\0';) {
        const MaskItem item = mask_item(at);
        if (item.kind == MASK_INVALID || (item.kind == MASK_POINT && point)) return {0, 0, 0};
        // Tested before the item is counted, so neither the sums nor a literal's 16-bit text_len
        // can wrap unnoticed.
        if (item.next - mask > kLongestMask) return {0, 0, 0};
        if (item.kind == MASK_POINT) {
            point = true;
            // "999.99" has three positions before the point, giving 4.
            shape.point_pos = shape.length + 1;
        }
        if (mask_item_is_position(item)) ++shape.length;
        shape.width += mask_item_columns(item);
        at = item.next;
    }
    if (!point) shape.point_pos = shape.length + 1;
    return shape;
}

int mask_char_ok(unsigned char ch, char format) {
    const bool letter = ascii_letter(ch);
    const bool digit = ascii_digit(ch);
    switch (format) {
    case '#': return digit;
    case '9': return digit || ch == '+' || ch == '-' || ch == '.';
    case '%': return digit || ch == ' ';
    case '*': return ch >= 32 && ch <= 126;
    case '?': return 1;
    case 'A':
    case 'U':
    case 'L':
    case 'M': return letter || ch == ' ';
    case 'P':
    case 'X': return letter || digit || ch == ' ';
    case 'D': return digit || ch == '-' || ch == '/';
    case 'T': return digit || ch == ' ' || ch == '(' || ch == ')' || ch == '-';
    case 'H': return digit || (ascii_upper(ch) >= 'A' && ascii_upper(ch) <= 'F');
    case 'Y': return ascii_upper(ch) == 'Y' || ascii_upper(ch) == 'N';
    // strchr also finds the terminating NUL, so a zero byte needs its own test.
    case 'F': return ch != 0 && std::strchr(kReserved, ch) == nullptr;
    case 'W': return ch != 0 && std::strchr(kReservedButWildcards, ch) == nullptr;
    default: return -1;
    }
}

MaskAccept mask_accept_at(const char* item_at, uint8_t conversion, const char* work, const char* cursor,
                          unsigned char ch) {
    const MaskItem item = mask_item(item_at);
    // A format character "U", "L" or "M" converts its own position as the code converts a field.
    const auto converts = [&](uint8_t code) {
        return conversion == code || (item.kind == MASK_FORMAT && static_cast<uint8_t>(*item.text) == code);
    };
    // Mixed case wins over upper, and upper over lower, whichever of field and item asks: "L" in a
    // "U" field gives upper case.
    if (converts('M'))
        ch = case_mixed(work, cursor, ch);
    else if (converts('U'))
        ch = ascii_upper(ch);
    else if (converts('L'))
        ch = ascii_lower(ch);
    return {ch, ch == kBlank || mask_item_admits(item, ch)};
}

unsigned char case_mixed(const char* work, const char* cursor, unsigned char ch) {
    const bool word_start = cursor == work || (cursor[-1] != '\0' && std::strchr(" ,-./_", cursor[-1]) != nullptr);
    return word_start ? ascii_upper(ch) : ascii_lower(ch);
}

bool all_blank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (std::strchr(" \t\n\v\f\r", *text) == nullptr) return false;
    }
    return true;
}

uint16_t mask_check(const char* mask, const char* work, uint8_t conversion) {
    if (all_blank(work)) return 0;
    uint16_t pos = 0;
    // The work copy's end also ends the check, so positions it does not reach are not reported.
    for (const char* at = mask; *at != '\0' && work[pos] != '\0';) {
        const MaskItem item = mask_item(at);
        at = item.next;
        // Literals, spaces and the point use up mask but no work character.
        if (!mask_item_is_position(item)) continue;
        const unsigned char ch = work[pos];
        const bool numeric_blank = item.kind == MASK_FORMAT && ch == kBlank && conversion == '9';
        if (!mask_item_admits(item, ch) && !numeric_blank) return pos + 1;
        ++pos;
    }
    return 0;
}

void integer_justify(char* work, uint16_t point_pos, uint16_t from) {
    const int digits = point_pos - 1;
    if (digits <= 0) return;
    for (int i = from; i < digits; ++i) work[i] = kBlank;
    int to = digits;
    // Packs to the right, from the right: `to` never falls below `i`, so no unread character is
    // overwritten. "1 2 " becomes "  12".
    for (int i = digits - 1; i >= 0; --i) {
        if (work[i] != kBlank) work[--to] = work[i];
    }
    while (to > 0) work[--to] = kBlank;
    int i = 0;
    while (i < digits - 1 && work[i] == kBlank) ++i;
    // Leading zeros become blanks, but the last digit stays: "0000" gives "   0". A sign stops
    // this, so "-005" is kept.
    for (; i < digits - 1 && work[i] == '0'; ++i) work[i] = kBlank;
    if (work[digits - 1] == kBlank) work[digits - 1] = '0';
}

void numeric_justify(char* work, uint16_t length, uint16_t point_pos, uint16_t from) {
    for (int i = from; i < length; ++i) work[i] = kBlank;
    integer_justify(work, point_pos, from);
    // The first fraction position. The fraction packs to the left and is filled with zeros: for
    // "999.99", "12 5 " ends as " 1250".
    int to = point_pos - 1;
    for (int i = to; i < length; ++i) {
        if (work[i] != kBlank) work[to++] = work[i];
    }
    while (to < length) work[to++] = '0';
}

}  // namespace textwin
