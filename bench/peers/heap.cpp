// Replaces the global operator new and delete of property-bench-peers with ones that count what
// they hand out (see heap.hpp). Each block carries its size in a 16-byte header, so that a
// delete without a size still knows what it returns.

#include <cstdlib>
#include <new>

#include "peers/heap.hpp"

namespace {

bench::heap::Counts counts{0, 0, 0};
constexpr std::size_t header = 16;  // keeps the alignment malloc gives

void* allocate(std::size_t size) noexcept {
    void* block = std::malloc(size + header);
    if (block == nullptr) {
        return nullptr;
    }
    *static_cast<std::size_t*>(block) = size;
    ++counts.allocations;
    counts.bytes += size;
    counts.liveBytes += size;
    return static_cast<char*>(block) + header;
}

void release(void* p) noexcept {
    if (p != nullptr) {
        void* block = static_cast<char*>(p) - header;
        counts.liveBytes -= *static_cast<std::size_t*>(block);
        std::free(block);
    }
}

void* allocateOrThrow(std::size_t size) {
    void* p = allocate(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

bench::heap::Counts bench::heap::now() noexcept {
    return counts;
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
