#pragma once
// Counts heap allocations of the calling thread by replacing the global allocation functions.
// Include it in exactly one source file of a benchmark program.
#include <cstdlib>
#include <new>

// The replacement allocates with malloc, so the matching deletes free with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Per thread: the store's writer thread allocates on its own schedule and is not the frame's cost.
thread_local long t_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    ++t_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
