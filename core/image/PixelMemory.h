#pragma once

#include <cstddef>
#include <thread>

namespace folivo {

// Memory for large pixel buffers, such as a book's pages. Taking fresh
// memory from the system costs a page fault for every 4 KiB written first,
// which on some machines (virtual ones above all) costs more than decoding
// the picture that fills it. So while a PixelMemoryReuse lives (a book
// loading), large buffers let go are kept and handed out again, and a book
// loaded after another writes into memory the process has already
// touched; fresh memory then comes in huge pages filled in at once.
namespace pixel_memory {

// Under the address sanitizer every buffer is the heap's own, so that the
// sanitizer still sees a write past a picture's end.
#if defined(__SANITIZE_ADDRESS__)
#define FOLIVO_PIXEL_MEMORY_FROM_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOLIVO_PIXEL_MEMORY_FROM_MALLOC 1
#endif
#endif
#if defined(FOLIVO_PIXEL_MEMORY_FROM_MALLOC)
inline constexpr bool kHeapAlone = true;
#else
inline constexpr bool kHeapAlone = false;
#endif

// Buffers from this size on go through the keeping; smaller ones are the
// ordinary heap's.
inline constexpr std::size_t kLargeBytes = std::size_t{256} << 10;

// A load's pages are cut from slabs of this size, whole huge pages; a
// slab's unused end within its last huge page is not given back (that would
// split the page), so the larger the slab the less of it is left over.
inline constexpr std::size_t kSlabBytes = std::size_t{32} << 20;

// At least `bytes` of memory, aligned for any pixel type; throws
// std::bad_alloc when there is none.
void* Take(std::size_t bytes);
// Lets go of memory from Take.
void Give(void* memory) noexcept;

// Bytes kept for handing out again now.
std::size_t KeptBytes();

// Bytes made ready by a PixelMemoryPreparation and not yet taken.
std::size_t PreparedBytes();

}  // namespace pixel_memory

// While one lives, large pixel buffers let go are kept for reuse; when the
// last one ends, whatever was not taken again goes back to the system.
class PixelMemoryReuse {
public:
    PixelMemoryReuse();
    ~PixelMemoryReuse();
    PixelMemoryReuse(const PixelMemoryReuse&) = delete;
    PixelMemoryReuse& operator=(const PixelMemoryReuse&) = delete;
};

// While one lives, fresh memory for a load's pages is made ready on a
// thread of its own, up to the bytes asked for, for the next load to write
// into: made ready while the reader is still choosing a book, it costs the
// load nothing. A load that starts stops the making; what no load took goes
// back to the system when the preparation ends (or when a load ends, if that
// is later). Where pixel memory is the heap's alone, it makes nothing.
class PixelMemoryPreparation {
public:
    explicit PixelMemoryPreparation(std::size_t bytes);
    ~PixelMemoryPreparation();
    PixelMemoryPreparation(const PixelMemoryPreparation&) = delete;
    PixelMemoryPreparation& operator=(const PixelMemoryPreparation&) = delete;

private:
    std::thread maker_;
};

}  // namespace folivo
