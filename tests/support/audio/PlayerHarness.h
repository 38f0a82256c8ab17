// Runs a replayer packet by packet without a master mixer or driver, and
// records what it does: the (order, row, tick) of every tick, the pattern
// ends it reports, and an optional action at the start of a given tick.
#ifndef QUIBBPLAY_TESTS_PLAYERHARNESS_H
#define QUIBBPLAY_TESTS_PLAYERHARNESS_H

#include "quibbplay/replayer/PlayerSTD.h"
#include "quibbplay/model/XModule.h"

#include <functional>
#include <tuple>
#include <vector>

class PlayerHarness : public PlayerSTD::StatusEventListener
{
public:
	typedef std::tuple<qb_sint32, qb_sint32, qb_sint32> Position;

	static constexpr qb_uint32 RATE = 48000;
	static constexpr qb_uint32 PACKET = RATE / 250;

	PlayerHarness() : player(RATE, this), buffer(PACKET * 2), packets(0)
	{
		// One beat packet per mix call.
		player.setBufferSize(PACKET);
	}

	qb_sint32 start(XModule& module, bool repeat = false, qb_uint32 position = 0, qb_uint32 row = 0, qb_sint32 pattern = -1,
		bool oneRow = false, bool idle = false)
	{
		return player.startPlaying(&module, repeat, position, row, -1, nullptr, idle, pattern, oneRow);
	}

	// Mixes one packet; the output stays in buffer.
	void packet()
	{
		std::fill(buffer.begin(), buffer.end(), 0);
		player.mix(buffer.data(), PACKET);
		packets++;
	}

	// Runs until the next tick has been processed (or maxPackets passed).
	void tick(qb_uint32 maxPackets = 10000)
	{
		const size_t before = ticks.size();
		for (qb_uint32 i = 0; i < maxPackets && ticks.size() == before; i++)
			packet();
	}

	void ticksN(qb_uint32 n)
	{
		for (qb_uint32 i = 0; i < n; i++)
			tick();
	}

	// Runs until the song halts; false when it did not within maxTicks.
	bool runToHalt(qb_uint32 maxTicks = 10000)
	{
		for (qb_uint32 i = 0; i < maxTicks && !player.hasSongHalted(); i++)
			tick(700);
		return player.hasSongHalted();
	}

	// The (order, row) of every row start seen.
	std::vector<std::pair<qb_sint32, qb_sint32>> rows() const
	{
		std::vector<std::pair<qb_sint32, qb_sint32>> out;
		for (const Position& p : ticks)
		{
			if (std::get<2>(p) == 0)
				out.push_back({std::get<0>(p), std::get<1>(p)});
		}
		return out;
	}

	void playerTickStarted(PlayerSTD& p, XModule& module) override
	{
		qb_sint32 order, row, tick;
		p.getLivePosition(order, row, tick);
		ticks.push_back(Position(order, row, tick));
		if (onTick)
			onTick(ticks.size() - 1);
	}

	void patternEndReached(PlayerSTD& p, XModule& module, qb_sint32& nextPosition) override
	{
		patternEnds.push_back(nextPosition);
		if (redirect)
			redirect(nextPosition);
	}

	const ChannelMixer::TMixerChannel& voice(qb_sint32 channel) const { return player.getChannels()[channel]; }
	TPlayerChannelInfo info(qb_sint32 channel) const
	{
		TPlayerChannelInfo i;
		player.grabChannelInfo(channel, i);
		return i;
	}

	PlayerSTD player;
	std::vector<qb_sint32> buffer;
	qb_uint32 packets;
	std::vector<Position> ticks;
	std::vector<qb_sint32> patternEnds;
	// Called with the index of each tick, right before it is processed.
	std::function<void(size_t)> onTick;
	// May change the next position of a pattern end.
	std::function<void(qb_sint32&)> redirect;
};

#endif
