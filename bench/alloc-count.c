// A preloaded counter of heap allocations: every malloc, calloc and realloc of the process (C++'s
// operator new goes through malloc) is counted, and the total is written to stderr at exit as
// "allocations: N". glibc's own allocator does the work.
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);

static atomic_long allocations;

void* malloc(size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size)
{
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
    return __libc_realloc(p, size);
}

__attribute__((destructor)) static void Report(void)
{
    fprintf(stderr, "allocations: %ld\n", atomic_load(&allocations));
}
