// The test program's count of heap allocations: operator new replaced (allocation_counter.h).
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer builds keep their own operator new and delete: the replacements below are left out,
// and the count stays at zero.
#define DREVALO_COUNT_ALLOCATIONS 0
#else
#define DREVALO_COUNT_ALLOCATIONS 1
#endif

namespace {
// Initialised at compile time, so it is ready for allocations made while other globals are still
// being constructed.
std::atomic<std::size_t> allocations{0};
} // namespace

namespace drevalo::testing {

bool AllocationCountAvailable() {
    return DREVALO_COUNT_ALLOCATIONS != 0;
}

std::size_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace drevalo::testing

#if DREVALO_COUNT_ALLOCATIONS

namespace {

void* Allocate(std::size_t size) {
    // Counted before the attempt, so a failed request counts as well. Relaxed order is enough,
    // since no other data is published through the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc asks: 100 bytes at 64
    // become (100 + 63) / 64 * 64 = 128. A size of 0 stays 0 and takes one alignment unit instead.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The exception must not leave a noexcept function, which would end the program; callers of
    // this form expect null.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}

// Memory from malloc and from aligned_alloc both goes back through free, so each form of delete
// does the same and ignores size and alignment. They must be replaced together with operator new.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#endif
