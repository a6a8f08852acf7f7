#pragma once
// The kit's one allocator. Every record and buffer of the kit comes from here, so a test can make
// the heap run dry at any chosen point and prove that nothing was left behind.
#include <cstddef>
#include <new>
#include <type_traits>

namespace textwin {

// A block of at least `bytes` bytes, or nullptr when the heap (or a test) says no.
void* kit_alloc(std::size_t bytes);
// Frees a block of kit_alloc; nullptr is allowed.
void kit_free(void* block);

// A record made with its defaults in a block of kit_alloc (kit_free frees it), or nullptr.
template <typename Record>
Record* kit_new() {
    static_assert(std::is_trivially_destructible_v<Record>, "kit_free runs no destructor");
    void* block = kit_alloc(sizeof(Record));
    if (block == nullptr) return nullptr;
    return new (block) Record{};
}

// Lets `count` more allocations succeed, then fails every one after them; a negative count lifts
// the limit again.
void kit_alloc_fail_after(long count);
// Blocks handed out and not yet freed, and their bytes.
long kit_live_blocks();
std::size_t kit_live_bytes();

}  // namespace textwin
