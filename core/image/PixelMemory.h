#pragma once

#include <cstddef>

namespace folivo {

// Memory for large pixel buffers, such as a book's pages. Taking fresh
// memory from the system costs a page fault for every 4 KiB written first,
// which on some machines (virtual ones above all) costs more than decoding
// the picture that fills it. So while a PixelMemoryReuse lives (a book
// loading), large buffers let go are kept and handed out again, and a book
// loaded after another writes into memory the process has already
// touched; fresh memory then comes in huge pages filled in at once.
namespace pixel_memory {

// Buffers from this size on go through the keeping; smaller ones are the
// ordinary heap's.
inline constexpr std::size_t kLargeBytes = std::size_t{256} << 10;

// At least `bytes` of memory, aligned for any pixel type; throws
// std::bad_alloc when there is none.
void* Take(std::size_t bytes);
// Lets go of memory from Take.
void Give(void* memory) noexcept;

// Bytes kept for handing out again now.
std::size_t KeptBytes();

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

}  // namespace folivo
