// Base of the table-driven sinc resamplers: one process-wide table of a
// Hann-windowed sinc, 1024 entries per zero crossing over eight crossings,
// unit amplitude 65536. It is built once, on first need, by whichever
// thread asks first; afterwards it is only read.
#ifndef QUIBBPLAY_RESAMPLERSINCTABLEBASE_H
#define QUIBBPLAY_RESAMPLERSINCTABLEBASE_H

#include "quibbplay/mixer/ChannelMixer.h"

#include <atomic>
#include <cmath>
#include <mutex>

template <int Taps>
class ResamplerSincTableBase : public ChannelMixer::ResamplerBase
{
public:
	static constexpr qb_uint32 TABLE_SIZE = 8192;
	static constexpr qb_uint32 ENTRIES_PER_CROSSING = 1024;

	// The table, built by the first caller.
	static const qb_sint32* table()
	{
		std::call_once(buildOnce, buildTable);
		return sinc_table;
	}

	static bool isTableBuilt() { return tableInit.load(std::memory_order_acquire); }

private:
	static inline std::once_flag buildOnce;
	static inline qb_sint32 sinc_table[TABLE_SIZE];
	static inline std::atomic<bool> tableInit{false};

	static void buildTable()
	{
		const double pi = 3.14159265358979323846;
		sinc_table[0] = 65536;
		for (qb_uint32 i = 1; i < TABLE_SIZE; i++)
		{
			const double x = pi * i / ENTRIES_PER_CROSSING;
			const double window = 0.5 + 0.5 * std::cos(pi * i / TABLE_SIZE);
			sinc_table[i] = (qb_sint32)(std::sin(x) / x * window * 65536.0);
		}
		tableInit.store(true, std::memory_order_release);
	}
};

#endif
