#pragma once
// Search and removal in zero-terminated strings, in place. "None" is nullptr.

namespace config {

// The first place in `text` where the whole of `pattern` stands, or none; an empty text never
// matches (an empty pattern matches at the start of any other text).
const char* text_find(const char* pattern, const char* text);
char* text_find(const char* pattern, char* text);

// Removes the first occurrence of `pattern`, closing the gap; `text`, or none when there was none.
char* text_remove_first(const char* pattern, char* text);

// Removes occurrences one after another, each search starting where the last removal was;
// `text` when at least one was removed, else none. An empty pattern removes nothing (none).
char* text_remove_all(const char* pattern, char* text);

}  // namespace config
