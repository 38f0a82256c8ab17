// The Amiga resamplers: a voice holds each sample value until the next, as
// the hardware does, and every change of value is smoothed by a
// band-limited step shaped like the machine's output stage (AmigaStepTables
// model Model). Time inside the model counts ticks of the PAL clock. Each
// voice keeps its recent steps in a slot of its own, indexed by the voice's
// index; index -1 (a voice built outside the channel loop) uses a spare
// slot.
#ifndef QUIBBPLAY_RESAMPLERAMIGA_H
#define QUIBBPLAY_RESAMPLERAMIGA_H

#include "quibbplay/mixer/AmigaSlot.h"
#include "quibbplay/mixer/AmigaStepTables.h"
#include "quibbplay/mixer/ResamplerBlock.h"

#include <memory>
#include <new>

template <int Model>
class ResamplerAmiga : public ChannelMixer::ResamplerBase
{
public:
	// Ticks per frame at the mixer's default rate, until setFrequency.
	static constexpr qb_sint32 DEFAULT_CLOCKS_PER_FRAME = 80;
	// Above this a new step would start past the end of the tables.
	static constexpr qb_sint32 MAX_CLOCKS_PER_FRAME = AmigaStepTables::TABLE_LENGTH;

	ResamplerAmiga() : table(AmigaStepTables::table(Model)) {}

	bool isRamping() override { return false; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return false; }

	// Rates below about 3461 Hz are outside the model: the steps then
	// settle within a frame.
	void setFrequency(qb_sint32 rate) override
	{
		const qb_sint32 ticks = AmigaStepTables::PAL_CLOCK / (rate > 1 ? rate : 1);
		clocksPerFrame = ticks < MAX_CLOCKS_PER_FRAME ? ticks : MAX_CLOCKS_PER_FRAME;
	}

	// Every voice restarts its step history; one slot more than voices for
	// index -1. Allocates: never called while this object mixes.
	void setNumChannels(qb_sint32 count) override
	{
		slots.reset();
		slotCount = 0;
		if (count < 0)
			return;
		slots.reset(new (std::nothrow) AmigaSlot[(size_t)count + 1]());
		if (slots)
			slotCount = count + 1;
	}

	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override
	{
		AmigaSlot* slot = slotOf(*channel);
		if (channel->loadFlags() & ChannelMixer::TMixerChannel::FLAG_16BIT)
			mix<qb_sword>(buffer, channel, count, slot);
		else
			mix<qb_sbyte>(buffer, channel, count, slot);
	}

	qb_sint32 getClocksPerFrame() const { return clocksPerFrame; }

private:
	typedef ChannelMixer::TMixerChannel Voice;

	const qb_sint32* table;
	qb_sint32 clocksPerFrame = DEFAULT_CLOCKS_PER_FRAME;
	std::unique_ptr<AmigaSlot[]> slots;
	qb_sint32 slotCount = 0;

	// Null for a voice without a slot (none made yet, or an index outside
	// the voice count given): it is heard as its held value.
	AmigaSlot* slotOf(const Voice& voice) const
	{
		if (slotCount == 0 || voice.index < -1 || voice.index >= slotCount - 1)
			return nullptr;
		return &slots[voice.index == -1 ? slotCount - 1 : voice.index];
	}

	template <typename SampleT>
	void mix(qb_sint32* buffer, Voice* voice, qb_uint32 count, AmigaSlot* slot)
	{
		constexpr bool SIXTEEN_BIT = sizeof(SampleT) == 2;
		const qb_sint64 step = ResamplerBlock::signedStep(*voice);
		const qb_sint64 start = (qb_sint64)voice->position * 65536 + voice->positionFraction;
		ResamplerBlock::advanceBlock(voice, step, count);
		const SampleT* data = reinterpret_cast<const SampleT*>(voice->sampleData);
		ResamplerBlock::Output<ResamplerBlock::PlainGains<true>, false> output(*voice);
		if (slot)
			slot->setWidth(SIXTEEN_BIT);
		Time time{voice->timeCounter, voice->timeCounterFraction};
		for (qb_uint32 k = 0; k < count; k++, buffer += 2)
		{
			const qb_sint32 v = data[(start + (qb_sint64)k * step) >> 16];
			qb_sint32 value = SIXTEEN_BIT ? v : v * 256;
			if (slot)
			{
				if (v != slot->lastValue())
					slot->change(v, time.newStepAge(clocksPerFrame));
				value = slot->value<SIXTEEN_BIT>(v, table, clocksPerFrame);
			}
			output.frame(buffer, value);
			time.advance((qb_sint32)step);
		}
		voice->timeCounter = time.counter;
		voice->timeCounterFraction = time.fraction;
	}

	// The voice's time counter, in samples and 1/65536 of a sample.
	struct Time
	{
		qb_sint32 counter;
		qb_sint32 fraction;

		// Ticks since the frame's start, formed at 64 bits and kept inside
		// the tables.
		qb_sint32 newStepAge(qb_sint32 clocksPerFrame) const
		{
			const qb_sint64 age = (((qb_sint64)(counter & 0xFFFF) + fraction) * clocksPerFrame) >> 16;
			return age < AmigaStepTables::TABLE_LENGTH ? (qb_sint32)age : AmigaStepTables::TABLE_LENGTH - 1;
		}

		void advance(qb_sint32 step)
		{
			fraction += step & 0xFFFF;
			if (fraction > 0xFFFF)
			{
				fraction -= 65536;
				counter++;
			}
			counter += step >> 16;
		}
	};
};

#endif
