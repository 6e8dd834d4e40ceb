#pragma once
// The heap allocation counter of the bench binary: the malloc hook (defined once, in StandBench.cpp)
// counts every allocation made on this thread while `counting` is set.

namespace benchalloc
{
extern thread_local bool counting;
extern thread_local long allocations;
} // namespace benchalloc
