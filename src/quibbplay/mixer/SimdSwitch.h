// What the sinc resamplers take from the mixer's one switch of the vector
// units (ResamplerBlock::vectorUnits, QB_PORTABLE_MIXER): their SSE2 loops
// exist where the mixer's do, their AVX2 loops are compiled for that
// target alone (GCC and Clang) and taken where the processor has it. The
// portable loops stay the reference; the tests run both.
#ifndef QUIBBPLAY_SIMDSWITCH_H
#define QUIBBPLAY_SIMDSWITCH_H

#include "quibbplay/mixer/ResamplerBlock.h"

#ifdef QB_MIXER_SSE2
#define QB_SIMD_SSE2 1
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
	// Whether blocks starting now take the SSE2 loops.
	static bool enabled() { return QB_SIMD_SSE2 && ResamplerBlock::vectorUnits.load(std::memory_order_relaxed); }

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
};

#endif
