// The software mixer of one player: sample voices mixed through a
// selectable resampler into the 32-bit stereo buffer the master mixer hands
// to each device. It works in beat packets of rate / 250 frames: before each
// packet it calls the derived player's timerHandler, records a snapshot of
// every voice, then mixes the voices for the length of the packet. Packets
// are independent of the buffer size: a packet that does not fit is mixed
// ahead and its rest delivered at the start of the next call.
//
// Threads: mix, timerHandler and the player's calls of playSample and
// setChannelFrequency run on the audio thread. muteChannel, the volume and
// separation setters and setResamplerType are called from the UI thread
// while the audio thread may mix; everything that reallocates runs only
// while the device is closed or paused in the master mixer.
#ifndef QUIBBPLAY_CHANNELMIXER_H
#define QUIBBPLAY_CHANNELMIXER_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/audio/Mixable.h"
#include "quibbplay/mixer/MixerSettings.h"

#include <atomic>
#include <memory>

class ChannelMixer : public MixerSettings, public Mixable
{
public:
	// The state of one voice at the start of one beat packet, read back by
	// scopes and position displays. For a voice that is not playing only
	// the first four fields are written.
	struct TMixerChannelRecord
	{
		qb_uint32 flags;
		const qb_sbyte* sampleData;
		qb_sint32 position;
		// Volume in the low 16 bits, panning in the high 16 bits.
		qb_sint32 volPan;
		qb_sint32 sampleLength;
		qb_sint32 positionFraction;
		qb_sint32 step;
		qb_sint32 loopEnd;
		qb_sint32 loopStart;
		qb_sint32 timeCounter;
		qb_sint32 timeCounterFraction;
	};

	// One voice. Positions and steps are 16.16 fixed point; gains carry the
	// multiplier shifted left by 15.
	struct TMixerChannel
	{
		static constexpr qb_uint32 FLAG_LOOP_MASK = 0x0003;
		static constexpr qb_uint32 FLAG_LOOP_FORWARD = 0x0001;
		static constexpr qb_uint32 FLAG_LOOP_PINGPONG = 0x0002;
		static constexpr qb_uint32 FLAG_16BIT = 0x0004;
		// playSample input only: play once to the end, then loop.
		static constexpr qb_uint32 FLAG_ONCE_THEN_LOOP_REQUEST = 0x0020;
		static constexpr qb_uint32 FLAG_BACKWARD = 0x0080;
		static constexpr qb_uint32 FLAG_PLAYING = 0x0100;
		// The three requests exclude each other.
		static constexpr qb_uint32 FLAG_FADE_IN = 0x0400;
		static constexpr qb_uint32 FLAG_QUEUED = 0x0800;
		static constexpr qb_uint32 FLAG_STOP = 0x1000;
		static constexpr qb_uint32 FLAG_REQUESTS = FLAG_FADE_IN | FLAG_QUEUED | FLAG_STOP;
		static constexpr qb_uint32 FLAG_ONCE_THEN_LOOP = 0x2000;
		// Owned by the UI thread: the target gains are 0, the voice advances.
		static constexpr qb_uint32 FLAG_MUTED = 0x8000;

		static constexpr qb_sint32 FILTER_OFF = 0x7FFFFFFF;

		qb_uint32 flags;
		const qb_sbyte* sampleData;
		qb_sint32 sampleLength;
		qb_sint32 position;
		qb_sint32 positionFraction;
		qb_sint32 step;
		qb_uint32 reciprocalStep;
		qb_sint32 loopEnd;
		// With FLAG_ONCE_THEN_LOOP: the real loop end (forward) or loop
		// start (backward) that takes over at the sample's end.
		qb_sint32 pendingLoopBound;
		qb_sint32 loopStart;
		qb_sint32 gainRight;
		qb_sint32 gainLeft;
		qb_sint32 volume;
		qb_sint32 panning;
		qb_sint32 gainRightStep;
		qb_sint32 gainLeftStep;
		qb_sint32 filterA;
		qb_sint32 filterB;
		qb_sint32 filterC;
		qb_sint32 filterHistory1;
		qb_sint32 filterHistory2;
		qb_sint32 filterCutoff;
		qb_sint32 filterResonance;
		qb_sint32 timeCounter;
		qb_sint32 timeCounterFraction;
		qb_sint32 recordCount;
		TMixerChannelRecord* records;
		qb_sint32 index;

		// The flags word is shared with the UI thread's mute bit, so it is
		// changed only by atomic bit operations that cannot lose a change
		// made by the other thread.
		qb_uint32 loadFlags() const { return __atomic_load_n(&flags, __ATOMIC_RELAXED); }
		void setFlags(qb_uint32 bits) { __atomic_fetch_or(&flags, bits, __ATOMIC_RELAXED); }
		void clearFlags(qb_uint32 bits) { __atomic_fetch_and(&flags, ~bits, __ATOMIC_RELAXED); }
		// Takes every bit of newFlags except the mute bit, which stays live.
		void replaceFlags(qb_uint32 newFlags)
		{
			qb_uint32 old = loadFlags();
			__atomic_fetch_xor(&flags, (old ^ newFlags) & ~FLAG_MUTED, __ATOMIC_RELAXED);
		}

		// Replaces any pending request (fade-in, queued sample, stop) by
		// the one given; it takes effect at the next beat packet.
		void request(qb_uint32 requestFlag) { replaceFlags((loadFlags() & ~FLAG_REQUESTS) | requestFlag); }

		bool isPlaying() const { return (loadFlags() & FLAG_PLAYING) != 0; }
		// Takes the step of another voice and, with withFilter, its filter
		// coefficients and state.
		void copyPitch(const TMixerChannel& from, bool withFilter);
		// Every field 0 except panning centred, filter off and no index;
		// records are kept.
		void clear();
	};

	// A resampler reads a voice's sample data at its fractional position,
	// interpolates, applies the gains and adds into the accumulator. The
	// channel loop shared by all of them (addChannels .. addChannel) cuts
	// each voice's packet into blocks that end exactly at loop and sample
	// ends, so addBlockNoCheck never tests a boundary inside a block;
	// addBlockFull handles every boundary itself and serves loops shorter
	// than about 8 output frames.
	class ResamplerBase
	{
	public:
		virtual ~ResamplerBase() {}

		// Applies gainLeftStep / gainRightStep per frame; selects the
		// ramping channel loop.
		virtual bool isRamping() = 0;
		virtual bool supportsNoChecking() = 0;
		virtual bool supportsFullChecking() = 0;
		virtual void addBlockNoCheck(qb_sint32* buffer, TMixerChannel* channel, qb_uint32 count);
		virtual void addBlockFull(qb_sint32* buffer, TMixerChannel* channel, qb_uint32 count);
		virtual void setFrequency(qb_sint32 rate) {}
		virtual void setNumChannels(qb_sint32 count) {}

		void addChannels(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames);
		void addChannelsNormal(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames);
		void addChannelsRamping(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames);
		// Mixes count frames of one voice; fadeLimit bounds the fade-out at
		// the end of a voice without loop.
		void addChannel(TMixerChannel* channel, qb_sint32* buffer, qb_sint32 count, qb_sint32 fadeLimit);

	private:
		bool advanceToBoundary(TMixerChannel* channel, qb_sint32*& output, qb_sint32& remaining, qb_sint32 fadeLimit);
	};

	static constexpr qb_uint32 MIN_FREQUENCY = 8000;
	static constexpr qb_uint32 MAX_FREQUENCY = 96000;
	static constexpr qb_sint32 MAX_VOLUME = 256;
	// The largest step, 128 source frames per output frame: above every
	// pitch the replayer asks for at every offered rate.
	static constexpr qb_sint32 MAX_STEP = 1 << 23;

	ChannelMixer(qb_uint32 numChannels, qb_uint32 frequency);
	~ChannelMixer() override;

	ChannelMixer(const ChannelMixer&) = delete;
	ChannelMixer& operator=(const ChannelMixer&) = delete;

	// Adds bufferSize frames of all voices; frames only advances the sample
	// counter, so the owner keeps bufferSize equal to what is asked for.
	void mix(qb_sint32* buffer, qb_uint32 frames) override;
	virtual qb_sint32 adjustFrequency(qb_uint32 rate);
	virtual qb_sint32 setBufferSize(qb_uint32 frames);
	// Called before every beat packet with the packet's index within the
	// current buffer.
	virtual void timerHandler(qb_sint32 beatIndex) = 0;

	// Kept within MIN_FREQUENCY..MAX_FREQUENCY.
	void setFrequency(qb_uint32 rate);
	void setNumChannels(qb_uint32 count);
	void setActiveChannels(qb_uint32 count);
	void resetChannelsFull();
	void resetChannelsWithoutMuting();

	qb_sint32 initDevice();
	qb_sint32 closeDevice();
	void stop();
	qb_sint32 pause();
	qb_sint32 resume();

	void muteChannel(qb_sint32 channel, bool mute);
	bool isChannelMuted(qb_sint32 channel) const;
	// frequency in Hz of the sample data; the step is kept within 0..MAX_STEP.
	void setChannelFrequency(qb_sint32 channel, qb_sint32 frequency);
	void playSample(qb_sint32 channel, const qb_sbyte* data, qb_sint32 length, qb_sint32 start, qb_sint32 startFraction,
		bool wrapIntoLoop, qb_sint32 loopStart, qb_sint32 loopEnd, qb_sint32 flags, bool ramp);
	void setFilterAttributes(qb_sint32 channel, qb_sint32 cutoff, qb_sint32 resonance);
	void setResamplerType(ResamplerTypes type);

	static qb_uint32 beatPacketsToBufferSize(qb_uint32 rate, qb_uint32 packets);
	// A mixing rate within the supported range.
	static qb_uint32 clampFrequency(qb_uint32 rate);
	qb_sint32 getNumActiveChannels() const;
	qb_sint32 getBeatIndexFromSamplePos(qb_sint32 position) const;
	// A copy of a voice's record of one beat packet, safe while the audio
	// thread mixes; not playing (flags 0, position -1) outside the records.
	TMixerChannelRecord readChannelRecord(qb_uint32 channel, qb_uint32 packetIndex) const;
	static qb_sint32 getSyncSampleCounter() { return 0; }

	// Both kept within 0..MAX_VOLUME.
	void setMasterVolume(qb_sint32 volume);
	qb_sint32 getMasterVolume() const { return masterVolume.load(std::memory_order_relaxed); }
	void setPanningSeparation(qb_sint32 separation);
	qb_sint32 getPanningSeparation() const { return panningSeparation.load(std::memory_order_relaxed); }
	void setDisableMixing(bool disable) { disableMixing.store(disable, std::memory_order_relaxed); }
	bool getDisableMixing() const { return disableMixing.load(std::memory_order_relaxed); }
	void setAllowFilters(bool allow) { allowFilters = allow; }
	bool getAllowFilters() const { return allowFilters; }

	ResamplerTypes getResamplerType() const { return resamplerType; }
	// Whether the chosen resampler could not be made (memory ran out): the
	// mixer then plays silence.
	bool lacksResampler() const
	{
		return resamplerType != ResamplerNone && currentResampler.load(std::memory_order_acquire) == nullptr;
	}
	qb_sint32 getMixFrequency() const { return mixFrequency; }
	qb_uint32 getBufferSize() const { return bufferSize; }
	qb_uint32 getBeatPacketSize() const { return beatPacketSize; }
	qb_uint32 getNumChannels() const { return mixerNumChannels; }
	qb_uint32 getNumAllocatedChannels() const { return mixerActiveChannels; }
	qb_sint64 getSampleCounter() const { return sampleCounter.load(std::memory_order_relaxed); }
	// Also while the device plays (the play-time display restarts).
	void resetSampleCounter() { sampleCounter.store(0, std::memory_order_relaxed); }
	bool isInitialized() const { return initialized; }
	bool isPlaying() const { return mixerPlaying; }
	bool isPaused() const { return mixerPaused; }
	// The voices, mixerNumChannels of them; each carries its records.
	const TMixerChannel* getChannels() const { return channels.get(); }
	TMixerChannel* getChannels() { return channels.get(); }

protected:
	qb_uint32 mixerNumChannels;
	qb_uint32 mixerActiveChannels;
	qb_uint32 mixerAllocatedChannels;
	qb_sint32 mixFrequency;
	qb_uint32 frequencyFactor;
	std::unique_ptr<qb_sint32[]> mixAheadBuffer;
	qb_uint32 bufferSize;
	qb_uint32 beatPacketSize;
	qb_uint32 lastBeatRemainingSize;
	std::unique_ptr<TMixerChannel[]> channels;
	std::unique_ptr<TMixerChannel[]> queuedChannels;
	std::atomic<qb_sint32> masterVolume;
	std::atomic<qb_sint32> panningSeparation;
	ResamplerTypes resamplerType;
	std::atomic<bool> mixerPaused;
	std::atomic<bool> disableMixing;
	bool allowFilters;
	bool initialized;
	std::atomic<bool> mixerPlaying;
	std::atomic<qb_sint64> sampleCounter;

private:
	// A created resampler and the rate and voice count it was last told.
	struct ResamplerSlot
	{
		std::unique_ptr<ResamplerBase> resampler;
		qb_sint32 frequency;
		qb_sint32 numChannels;
	};
	ResamplerSlot resamplers[ResamplerTypeCount];
	// The selected resampler, published only once fully configured.
	std::atomic<ResamplerBase*> currentResampler;
	// Records of all voices, recordCount per voice.
	std::unique_ptr<TMixerChannelRecord[]> recordStore;

	void reallocChannels();
	void clearChannels();
	void configureResampler(ResamplerSlot& slot);
	void mixPacket(qb_sint32* output, qb_uint32 packetIndex, ResamplerBase* resampler, bool ramping);
	void writeRecords(qb_uint32 packetIndex);
	void saveRampState();
	TMixerChannel& voice(qb_sint32 channel);
	static void addFrames(qb_sint32* destination, const qb_sint32* source, qb_uint32 frames);
};

#endif
