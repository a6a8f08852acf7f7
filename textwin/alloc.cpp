/*
 * Wraps malloc so that live blocks are counted and allocation can be made to fail on demand.
 * kit_alloc puts the size in a header in front of the block, and kit_free steps back to that
 * header to undo the counts.
 */
#include "textwin/alloc.h"

#include <cstdlib>

namespace textwin {
namespace {

// Each block carries its size in front, so live bytes can be counted without a side table.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t bytes;
};

long g_allowed = -1;
long g_live_blocks = 0;
std::size_t g_live_bytes = 0;

}  // namespace

void* kit_alloc(std::size_t bytes) {
    if (g_allowed == 0) return nullptr;
    // For a huge request the sum below would wrap, and malloc would return a block far too small.
    if (bytes > static_cast<std::size_t>(-1) - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) return nullptr;
    if (g_allowed > 0) --g_allowed;
    header->bytes = bytes;
    ++g_live_blocks;
    g_live_bytes += bytes;
    return header + 1;
}

void kit_free(void* block) {
    if (block == nullptr) return;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    --g_live_blocks;
    g_live_bytes -= header->bytes;
    std::free(header);
}

// After a count of 2, two allocations take g_allowed down to 0, where kit_alloc refuses.
void kit_alloc_fail_after(long count) { g_allowed = count < 0 ? -1 : count; }

long kit_live_blocks() { return g_live_blocks; }

std::size_t kit_live_bytes() { return g_live_bytes; }

}  // namespace textwin
