/*
 * Searches and shortens zero-terminated strings in the caller's own buffer, with both removers
 * built on text_find and close_gap.
 */
#include "format/text.h"

#include <cstring>

namespace config {

const char* text_find(const char* pattern, const char* text) {
    const std::size_t length = std::strlen(pattern);
    for (const char* at = text; *at != '\0'; ++at) {
        if (std::strncmp(at, pattern, length) == 0) return at;
    }
    return nullptr;
}

char* text_find(const char* pattern, char* text) {
    // The cast to const char* selects the other overload; without it this function would call
    // itself endlessly.
    return const_cast<char*>(text_find(pattern, static_cast<const char*>(text)));
}

namespace {

// The ranges can overlap, hence memmove; the + 1 carries the terminator along.
void close_gap(char* at, std::size_t length) { std::memmove(at, at + length, std::strlen(at + length) + 1); }

}  // namespace

char* text_remove_first(const char* pattern, char* text) {
    char* at = text_find(pattern, text);
    if (at == nullptr) return nullptr;
    close_gap(at, std::strlen(pattern));
    return text;
}

char* text_remove_all(const char* pattern, char* text) {
    const std::size_t length = std::strlen(pattern);
    if (length == 0) return nullptr;  // would find the same empty match forever
    bool removed = false;
    // The position stays put after a removal: "a" is found three times at the same address in
    // "aaa".
    for (char* at = text; (at = text_find(pattern, at)) != nullptr;) {
        close_gap(at, length);
        removed = true;
    }
    return removed ? text : nullptr;
}

}  // namespace config
