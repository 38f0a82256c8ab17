// The one switch between the vector loops of the resamplers and their
// portable loops, which stay the reference: both give the same values, and
// the tests run both. Vector loops exist where the compiler targets SSE2
// (every x86-64) unless QB_NO_SIMD is defined; AVX2 loops are compiled
// for that target alone (GCC and Clang) and taken where the processor has
// it.
#ifndef QUIBBPLAY_SIMDSWITCH_H
#define QUIBBPLAY_SIMDSWITCH_H

#include <atomic>

#if defined(__SSE2__) && !defined(QB_NO_SIMD)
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
	// Whether this build has vector loops at all.
	static constexpr bool AVAILABLE = QB_SIMD_SSE2 != 0;

	// Whether blocks starting now take the vector loops.
	static bool enabled() { return AVAILABLE && useVectors.load(std::memory_order_relaxed); }
	// Whether blocks starting now take the AVX2 loops.
	static bool avx2()
	{
#if QB_SIMD_AVX2
		static const bool processorHasIt = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
		return processorHasIt && enabled();
#else
		return false;
#endif
	}
	// For tests comparing the two.
	static void setEnabled(bool on) { useVectors.store(on, std::memory_order_relaxed); }

private:
	static inline std::atomic<bool> useVectors{true};
};

#endif
