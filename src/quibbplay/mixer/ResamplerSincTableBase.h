// Base of the table-driven sinc resamplers: one process-wide table of a
// Hann-windowed sinc, 1024 entries per zero crossing over eight crossings,
// unit amplitude 65536, and the same entries regrouped for vector loops. It
// is built once, on first need, by whichever thread asks first; afterwards
// it is only read.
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

	// Eight taps a whole crossing apart in lanes, with the differences to
	// the entries that follow them.
	struct alignas(64) Lanes
	{
		qb_sint32 entries[8];
		qb_sint32 differences[8];
	};
	static constexpr qb_uint32 LANE_COUNT = 8;
	// A tap further out than this many crossings adds nothing.
	static constexpr qb_uint32 LAST_CROSSING = 6;

	// For offset i into a crossing: lane l holds entry i of crossing 7 - l
	// (a walk behind the position, read from its far end), lane l of the
	// other entry i of crossing l - 1 (the walk ahead; lane 0 is no tap).
	// Offset 1024 is a whole crossing. Lanes past LAST_CROSSING are zero.
	static const Lanes* behindLanes()
	{
		table();
		return behind_lanes;
	}
	static const Lanes* aheadLanes()
	{
		table();
		return ahead_lanes;
	}

private:
	static inline std::once_flag buildOnce;
	static inline qb_sint32 sinc_table[TABLE_SIZE];
	static inline std::atomic<bool> tableInit{false};
	static inline Lanes behind_lanes[ENTRIES_PER_CROSSING];
	static inline Lanes ahead_lanes[ENTRIES_PER_CROSSING + 1];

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
		for (qb_uint32 i = 0; i <= ENTRIES_PER_CROSSING; i++)
		{
			for (qb_uint32 l = 0; l < LANE_COUNT; l++)
			{
				if (i < ENTRIES_PER_CROSSING)
					setLane(behind_lanes[i], l, LANE_COUNT - 1 - l, i);
				if (l > 0)
					setLane(ahead_lanes[i], l, l - 1, i);
			}
		}
		tableInit.store(true, std::memory_order_release);
	}

	static void setLane(Lanes& lanes, qb_uint32 lane, qb_uint32 crossing, qb_uint32 offset)
	{
		const qb_uint32 i = crossing * ENTRIES_PER_CROSSING + offset;
		if (i >= (LAST_CROSSING + 1) * ENTRIES_PER_CROSSING)
			return;
		lanes.entries[lane] = sinc_table[i];
		lanes.differences[lane] = sinc_table[i + 1] - sinc_table[i];
	}
};

#endif
