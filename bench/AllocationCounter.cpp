/*
 * Feeds one process-wide atomic counter from AddressSanitizer's hooks or from replaced global new
 * and delete, so callers measure a stretch of code by subtracting two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}

long long bench::AllocationCount() {
    return allocations.load();
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator is the sanitizer's; it reports every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
void CountMalloc(const volatile void*, std::size_t) {
    ++allocations;
}
void IgnoreFree(const volatile void*) {}
// Initialised for its side effect: the hooks are registered during static initialisation.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}  // namespace
#else
void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would throw here, so a zero size asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Replaced along with new, because memory from malloc must go back through free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
