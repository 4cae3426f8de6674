#include "core/image/PixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace folivo {

namespace {

// Each block starts with its capacity, so that it can be kept and given
// out again for any request it holds; the pixels follow, aligned as malloc
// aligns.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t capacity;
};

struct Keeping {
    std::mutex lock;
    int reusers = 0;
    std::multimap<std::size_t, BlockHeader*> kept;  // by capacity
    std::size_t keptBytes = 0;
};

Keeping& TheKeeping() {
    static Keeping* keeping = new Keeping;  // outlives every static buffer
    return *keeping;
}

BlockHeader* HeaderOf(void* memory) { return static_cast<BlockHeader*>(memory) - 1; }

}  // namespace

namespace pixel_memory {

void* Take(std::size_t bytes) {
    Keeping& k = TheKeeping();
    {
        std::lock_guard guard(k.lock);
        // The smallest kept block that holds it, unless it would waste more
        // than a quarter of itself.
        auto found = k.kept.lower_bound(bytes);
        if (found != k.kept.end() && found->first - bytes <= found->first / 4) {
            BlockHeader* block = found->second;
            k.keptBytes -= found->first;
            k.kept.erase(found);
            return block + 1;
        }
    }
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) throw std::bad_alloc();
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (!block) throw std::bad_alloc();
    block->capacity = bytes;
    return block + 1;
}

void Give(void* memory) noexcept {
    if (!memory) return;
    BlockHeader* block = HeaderOf(memory);
    Keeping& k = TheKeeping();
    {
        std::lock_guard guard(k.lock);
        if (k.reusers > 0) {
            try {
                k.kept.emplace(block->capacity, block);
                k.keptBytes += block->capacity;
                return;
            } catch (...) {
                // No room to note it: it goes back instead.
            }
        }
    }
    std::free(block);
}

std::size_t KeptBytes() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    return k.keptBytes;
}

}  // namespace pixel_memory

PixelMemoryReuse::PixelMemoryReuse() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    ++k.reusers;
}

PixelMemoryReuse::~PixelMemoryReuse() {
    Keeping& k = TheKeeping();
    std::vector<BlockHeader*> unused;
    {
        std::lock_guard guard(k.lock);
        if (--k.reusers > 0) return;
        for (const auto& [capacity, block] : k.kept) unused.push_back(block);
        k.kept.clear();
        k.keptBytes = 0;
    }
    for (BlockHeader* block : unused) std::free(block);
}

}  // namespace folivo
