// Counts every allocation through the global operator new of the benchmark
// program, so that a benchmark can report the allocations of its loop.
#ifndef BENCHMARKS_ALLOCATIONCOUNTER_H
#define BENCHMARKS_ALLOCATIONCOUNTER_H

long allocationCount();

#endif
