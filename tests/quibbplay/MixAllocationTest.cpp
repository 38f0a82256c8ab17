// The audio thread must never allocate: this program's operator new counts
// the allocations made while a test watches.
#include "AudioDriver_NULL.h"
#include "MasterMixer.h"
#include "MixerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
	// Only allocations made while this flag is set are counted, so setup before the watched
	// packets and teardown after them do not count.
	std::atomic<bool> watching(false);
	std::atomic<qb_uint32> allocations(0);
}

// The replacements pair malloc with free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
	if (watching.load(std::memory_order_relaxed))
		allocations.fetch_add(1, std::memory_order_relaxed);
	// A zero-byte request asks malloc for one byte, so a null result always means real exhaustion
	// and only then throws bad_alloc.
	void* p = std::malloc(size ? size : 1);
	if (!p)
		throw std::bad_alloc();
	return p;
}

void* operator new[](std::size_t size)
{
	// The array form goes through the single-object form, so each array allocation is counted
	// once.
	return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	if (watching.load(std::memory_order_relaxed))
		allocations.fetch_add(1, std::memory_order_relaxed);
	// The nothrow form counts the same way but returns null on failure instead of throwing.
	return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
	return operator new(size, tag);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}

void operator delete(void* p) noexcept
{
	// Every replacement new above gets its memory from malloc, so each delete form hands it back
	// to free.
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}

TEST(MixAllocation, MixingAllocatesNothing)
{
	PreparedSample a(rampValues(3000, true, 11), true, 500, 2000, 1);
	PreparedSample b(rampValues(700, false, 3), false, 100, 300, 2);
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping,
			 MixerSettings::ResamplerLinear, MixerSettings::ResamplerLinearRamping})
	{
		AudioDriver_NULL driver;
		MasterMixer master(44100, 1000, 1, &driver);
		ScriptedMixer mixer(8, 44100);
		mixer.setResamplerType(kind);
		mixer.setBufferSize(1000);
		mixer.play();
		// Voices start, cross-fade and stop on the audio thread.
		mixer.script = [&](qb_uint32 packet) {
			// Odd packets play sample a and even ones b, on channel packet mod 8; packet 5, for
			// example, plays a on channel 5 and, being a multiple of five, stops channel 0.
			const PreparedSample& s = packet % 2 ? a : b;
			qb_sint32 ch = (qb_sint32)(packet % 8);
			mixer.playSample(ch, s.data(), s.length(), 0, 0, false, s.loopStart(), s.loopEnd(), s.mixerFlags(), packet % 3 == 0);
			mixer.setChannelFrequency(ch, 20000 + (qb_sint32)packet * 100);
			mixer.getChannels()[ch].volume = 200;
			if (packet % 5 == 0)
				mixer.getChannels()[(ch + 3) % 8].flags |= ChannelMixer::TMixerChannel::FLAG_STOP;
		};
		master.addDevice(&mixer);
		ASSERT_EQ(master.start(), 0);
		// Reserved before watching, so growth of this vector during the watched packets is not
		// counted against the mixer.
		mixer.indices.reserve(100000);
		driver.advance();
		watching = true;
		for (int i = 0; i < 200; i++)
			driver.advance();
		watching = false;
		EXPECT_EQ(allocations.load(), 0u) << "kind " << kind;
		// Cleared so each resampler kind is judged on its own packets.
		allocations = 0;
	}
}
