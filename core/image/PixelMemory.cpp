#include "core/image/PixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include <sys/mman.h>

namespace folivo {

namespace {

// Fresh memory for a load is taken from the system in slabs of whole huge
// pages where the system offers them: one fault for every 2 MiB instead of
// one for every 4 KiB. A slab goes back when the last block cut from it is
// let go, so a block kept alive long holds at most one slab's worth.
// (Where pixel memory is the heap's alone there are no slabs, and neither
// size is used.)
[[maybe_unused]] constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The smallest page there is; where pages are larger, some writes that fill
// memory in land on a page already there.
[[maybe_unused]] constexpr std::size_t kSmallPage = 4096;
using pixel_memory::kSlabBytes;
constexpr std::size_t kBlockAlignment = 64;

struct Slab {
    void* mapping = nullptr;  // as mapped, for unmapping
    std::size_t mappedBytes = 0;
    char* base = nullptr;  // the first huge page boundary in it
    std::size_t size = 0;
    std::size_t used = 0;
    int live = 0;  // blocks cut from it and not yet let go
};

// Each block starts with its capacity, so that it can be kept and given
// out again for any request it holds, and the slab it was cut from.
struct alignas(kBlockAlignment) BlockHeader {
    std::size_t capacity;
    Slab* slab;
};

struct Keeping {
    std::mutex lock;
    int reusers = 0;
    std::multimap<std::size_t, BlockHeader*> kept;  // by capacity
    std::size_t keptBytes = 0;
    Slab* current = nullptr;  // the slab new blocks are cut from
    // Whole slabs ready for the next blocks: made before a load, or mapped
    // by a thread while another thread mapped one too.
    std::vector<Slab*> prepared;
    bool preparing = false;  // a preparation lives
    bool stopPreparing = false;
};

Keeping& TheKeeping() {
    static Keeping* keeping = new Keeping;  // outlives every static buffer
    return *keeping;
}

BlockHeader* HeaderOf(void* memory) { return static_cast<BlockHeader*>(memory) - 1; }

// A block of the heap's own, not cut from a slab.
BlockHeader* HeapBlock(std::size_t bytes) {
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (!block) throw std::bad_alloc();
    block->capacity = bytes;
    block->slab = nullptr;
    return block;
}

#if defined(FOLIVO_PIXEL_MEMORY_FROM_MALLOC)
BlockHeader* NewBlock(Keeping&, std::unique_lock<std::mutex>&, std::size_t bytes) { return HeapBlock(bytes); }

void FreeBlock(Keeping&, BlockHeader* block) { std::free(block); }
#else
Slab* MapSlab(std::size_t bytes) {
    const std::size_t mappedBytes = bytes + kHugePage;
    void* mapping = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    char* base = reinterpret_cast<char*>((start + kHugePage - 1) & ~(kHugePage - 1));
    // Advice: a system without huge pages gives small ones.
    (void)madvise(base, bytes, MADV_HUGEPAGE);
    // Filled in now by a write to each page, not by MADV_POPULATE_WRITE:
    // that holds the whole address space's lock while it works, so every
    // mmap of another thread waits for it (a file dialog opening while a
    // slab is made ready took 250 ms rather than 40). A write's fault locks
    // this mapping alone.
    for (std::size_t at = 0; at < bytes; at += kSmallPage) static_cast<volatile char*>(base)[at] = 0;
    try {
        return new Slab{mapping, mappedBytes, base, bytes, 0, 0};
    } catch (...) {
        munmap(mapping, mappedBytes);
        throw;
    }
}

void UnmapSlab(Keeping& k, Slab* slab) {
    if (k.current == slab) k.current = nullptr;
    munmap(slab->mapping, slab->mappedBytes);
    delete slab;
}

// With the lock held; a slab there is no room to note goes back at once.
void KeepReady(Keeping& k, Slab* slab) {
    try {
        k.prepared.push_back(slab);
    } catch (const std::bad_alloc&) {
        UnmapSlab(k, slab);
    }
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A slab no more blocks will be cut from gives back the memory past its
// last block, which it filled in for nothing: the whole huge pages of it.
// Giving back part of one splits it into small pages, which every later
// access pays for (on a virtual machine, a load's pages then take a fifth
// longer to write).
void ReleaseTail(Slab* slab) {
    const std::size_t start = RoundUp(slab->used, kHugePage);
    if (start < slab->size) (void)madvise(slab->base + start, slab->size - start, MADV_DONTNEED);
}

BlockHeader* CutBlock(Slab* slab, std::size_t need) {
    auto* block = reinterpret_cast<BlockHeader*>(slab->base + slab->used);
    slab->used += need;
    ++slab->live;
    block->capacity = need - sizeof(BlockHeader);
    block->slab = slab;
    return block;
}

// A block in a mapping of its own, which goes back to the system the
// moment the block is let go.
BlockHeader* OwnSlabBlock(std::unique_lock<std::mutex>& lock, std::size_t need) {
    lock.unlock();
    Slab* slab = nullptr;
    try {
        slab = MapSlab(RoundUp(need, kHugePage));
    } catch (...) {
        lock.lock();
        throw;
    }
    lock.lock();
    return CutBlock(slab, need);
}

// Called with the lock held, which it lets go while a slab is mapped and
// filled in, so that other threads' pictures go on meanwhile. Slabs serve
// the pages of a load, which stay; outside a load, pictures come and go
// (a scan decoded whole, a page made at the display's size): the heap
// serves the small ones, and a large one has a mapping of its own. The
// heap would keep a large one's memory after it is let go, for the next
// one of its size, and the heap of each thread that decodes keeps its own:
// reading a book of large scans, that held hundreds of megabytes nothing
// used.
BlockHeader* NewBlock(Keeping& k, std::unique_lock<std::mutex>& lock, std::size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(BlockHeader) - kSlabBytes) throw std::bad_alloc();
    const std::size_t need = RoundUp(sizeof(BlockHeader) + bytes, kBlockAlignment);
    if (k.reusers == 0) return need >= kHugePage ? OwnSlabBlock(lock, need) : HeapBlock(bytes);
    const auto fits = [&] { return k.current && k.current->size - k.current->used >= need; };
    // A large picture has a slab of its own.
    const bool own = need > kSlabBytes / 2;
    if (!own && fits()) return CutBlock(k.current, need);
    const auto replaceCurrent = [&](Slab* slab) {
        Slab* before = k.current;
        k.current = slab;
        if (before && before->live == 0)
            UnmapSlab(k, before);
        else if (before)
            ReleaseTail(before);
        return CutBlock(slab, need);
    };
    if (!k.prepared.empty() && need <= kSlabBytes) {
        Slab* slab = k.prepared.back();
        k.prepared.pop_back();
        if (!own) return replaceCurrent(slab);
        BlockHeader* block = CutBlock(slab, need);
        ReleaseTail(slab);
        return block;
    }
    if (own) return OwnSlabBlock(lock, need);
    lock.unlock();
    Slab* slab = nullptr;
    try {
        slab = MapSlab(kSlabBytes);
    } catch (...) {
        lock.lock();
        throw;
    }
    lock.lock();
    // Another thread may have put a new slab in place meanwhile: the block
    // comes from that one, and this one waits for the next time.
    if (fits()) {
        // A ready slab outlives no load.
        if (k.reusers == 0)
            UnmapSlab(k, slab);
        else
            KeepReady(k, slab);
        return CutBlock(k.current, need);
    }
    return replaceCurrent(slab);
}

void FreeBlock(Keeping& k, BlockHeader* block) {
    Slab* slab = block->slab;
    if (!slab)
        std::free(block);
    else if (--slab->live == 0)
        UnmapSlab(k, slab);
}

// Slabs made one after the other until there are `bytes` of them, or a
// load starts, or the system has no more.
void Prepare(Keeping& k, std::size_t bytes) {
    for (std::size_t made = 0; made < bytes; made += kSlabBytes) {
        {
            std::lock_guard guard(k.lock);
            if (k.stopPreparing) return;
        }
        Slab* slab = nullptr;
        try {
            slab = MapSlab(kSlabBytes);
        } catch (const std::bad_alloc&) {
            return;
        }
        std::lock_guard guard(k.lock);
        KeepReady(k, slab);
    }
}

void GiveBackPrepared(Keeping& k) {
    for (Slab* slab : k.prepared) UnmapSlab(k, slab);
    k.prepared.clear();
}
#endif

}  // namespace

namespace pixel_memory {

void* Take(std::size_t bytes) {
    Keeping& k = TheKeeping();
    std::unique_lock lock(k.lock);
    // The smallest kept block that holds it, unless it would waste more
    // than a quarter of itself.
    auto found = k.kept.lower_bound(bytes);
    if (found != k.kept.end() && found->first - bytes <= found->first / 4) {
        BlockHeader* block = found->second;
        k.keptBytes -= found->first;
        k.kept.erase(found);
        return block + 1;
    }
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) throw std::bad_alloc();
    return NewBlock(k, lock, bytes) + 1;
}

void Give(void* memory) noexcept {
    if (!memory) return;
    BlockHeader* block = HeaderOf(memory);
    Keeping& k = TheKeeping();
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
    FreeBlock(k, block);
}

std::size_t KeptBytes() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    return k.keptBytes;
}

std::size_t PreparedBytes() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    std::size_t bytes = 0;
    for (const Slab* slab : k.prepared) bytes += slab->size;
    return bytes;
}

}  // namespace pixel_memory

PixelMemoryReuse::PixelMemoryReuse() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    ++k.reusers;
    // The load takes what is ready and makes the rest itself, as it needs it.
    k.stopPreparing = k.preparing;
}

PixelMemoryReuse::~PixelMemoryReuse() {
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    if (--k.reusers > 0) return;
    for (const auto& [capacity, block] : k.kept) FreeBlock(k, block);
    k.kept.clear();
    k.keptBytes = 0;
#if !defined(FOLIVO_PIXEL_MEMORY_FROM_MALLOC)
    if (k.current) ReleaseTail(k.current);
    GiveBackPrepared(k);
#endif
}

PixelMemoryPreparation::PixelMemoryPreparation([[maybe_unused]] std::size_t bytes) {
#if !defined(FOLIVO_PIXEL_MEMORY_FROM_MALLOC)
    Keeping& k = TheKeeping();
    std::lock_guard guard(k.lock);
    // One at a time; and a load under way makes its own.
    if (bytes == 0 || k.preparing || k.reusers > 0) return;
    k.stopPreparing = false;
    try {
        maker_ = std::thread([&k, bytes] { Prepare(k, bytes); });
        k.preparing = true;
    } catch (const std::system_error&) {
        // No thread to spare: the load makes its memory itself.
    }
#endif
}

PixelMemoryPreparation::~PixelMemoryPreparation() {
    if (!maker_.joinable()) return;
#if !defined(FOLIVO_PIXEL_MEMORY_FROM_MALLOC)
    Keeping& k = TheKeeping();
    {
        std::lock_guard guard(k.lock);
        k.stopPreparing = true;
    }
    maker_.join();
    std::lock_guard guard(k.lock);
    k.preparing = false;
    k.stopPreparing = false;
    // A load under way gives back what it leaves when it ends.
    if (k.reusers == 0) GiveBackPrepared(k);
#endif
}

}  // namespace folivo
