// The one switch of the mixer's vector units. With SSE2 (every x86-64) the
// resampler loops have SSE2 forms; their AVX2 forms are compiled for that
// target alone (GCC and Clang) and taken where the processor has it. The
// portable loops are the reference: QB_PORTABLE_MIXER builds without any
// vector form, and SimdSwitch::units lowers the level at run time (the
// tests run every level).
#ifndef QUIBBPLAY_SIMDSWITCH_H
#define QUIBBPLAY_SIMDSWITCH_H

#include <atomic>

#if defined(__SSE2__) && !defined(QB_PORTABLE_MIXER)
#define QB_SIMD_SSE2 1
#include <emmintrin.h>
#else
#define QB_SIMD_SSE2 0
#endif

#if QB_SIMD_SSE2 && defined(__GNUC__)
#define QB_SIMD_AVX2 1
#define QB_TARGET_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define QB_SIMD_AVX2 0
#endif

class SimdSwitch
{
public:
	// The widest vector units blocks may take.
	enum Level
	{
		PORTABLE,
		SSE2,
		AVX2
	};
	// Blocks starting after a change take the new level.
	static inline std::atomic<int> units{AVX2};

	// Whether blocks starting now take the SSE2 loops.
	static bool enabled() { return QB_SIMD_SSE2 && units.load(std::memory_order_relaxed) >= SSE2; }

	// Whether blocks starting now take the AVX2 loops.
	static bool avx2()
	{
#if QB_SIMD_AVX2
		static const bool processorHasIt = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
		return processorHasIt && units.load(std::memory_order_relaxed) >= AVX2;
#else
		return false;
#endif
	}
};

#endif
