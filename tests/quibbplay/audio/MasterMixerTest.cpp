/*
 * Tests MasterMixer with a FakeAudioDriver that counts handshake sleeps and can run a callback on
 * each one. A Rig calls mixerHandler directly, as an audio thread would, while ConstantDevice,
 * CountingDevice and BlockingDevice supply known input. The tests cover shift and saturation at
 * both SIMD levels, summing with the filter hook, the slot table, and the pause and removal
 * handshake with its time-out and take-over. They also cover open-time negotiation, disabled
 * mixing, sample lookup and peaks. The driver registry, AudioDriver_NULL and the idle handshake of
 * AudioDriverBase are checked as well.
 */
#include "quibbplay/audio/AudioDriverManager.h"
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "support/audio/FakeAudioDriver.h"
#include "quibbplay/audio/MasterMixer.h"
#include "support/audio/MixerTestSupport.h"
#include "support/audio/VectorUnitsSetting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <thread>

namespace
{
	class Notifications : public MasterMixer::MasterMixerNotificationListener
	{
	public:
		void masterMixerNotification(MasterMixer::MasterMixerNotifications n) override { seen.push_back(n); }
		std::vector<int> seen;
	};

	struct Rig
	{
		// Declared before mixer, so it is constructed first and destroyed last, outliving the
		// mixer that holds its address.
		FakeAudioDriver driver;
		MasterMixer mixer;
		// Two values per frame, prefilled with 0x5555 so that any value the mixer did not write
		// stands out.
		std::vector<qb_sword> output;

		explicit Rig(qb_uint32 frames, qb_uint32 rate = 44100) : mixer(rate, frames, 4, &driver), output(frames * 2, 0x5555) {}
		void buffer() { mixer.mixerHandler(output.data()); }
	};
}

TEST(MasterMixer, SumIsClippedThenShifted)
{
	struct Case
	{
		qb_sint32 shift, sum, output;
	};
	// Each case gives a shift, the constant a device adds, and the expected output. For example,
	// 70000 >> 1 = 35000 saturates to 32767, and 131072 >> 2 = 32768 saturates to 32767. Likewise
	// -131073 >> 2 = -32769 saturates to -32768, and -3 >> 1 gives -2, so the shift rounds toward
	// minus infinity.
	const Case cases[] = {{1, 40000, 20000}, {1, 70000, 32767}, {0, -40000, -32768}, {0, 32767, 32767}, {2, -200000, -32768}, {2, 131071, 32767},
		{2, 131072, 32767}, {0, -32769, -32768}, {2, -131072, -32768}, {2, -131073, -32768}, {1, -3, -2}};
	// The vector units take whole eights of values, the last two of 17
	// frames run the portable loop.
	for (SimdSwitch::Level level : {SimdSwitch::SSE2, SimdSwitch::PORTABLE})
		for (const Case& c : cases)
		{
			const VectorUnitsSetting setting(level);
			// 17 frames is 34 values: 32 in four groups of eight, then two more. output[31] is the
			// last of the groups and output[33] the last of the two.
			Rig rig(17);
			ConstantDevice device(c.sum);
			rig.mixer.addDevice(&device);
			rig.mixer.setSampleShift(c.shift);
			ASSERT_EQ(rig.mixer.start(), 0);
			rig.buffer();
			EXPECT_EQ(rig.output[0], c.output) << c.sum << " >> " << c.shift << " at level " << level;
			EXPECT_EQ(rig.output[31], c.output);
			EXPECT_EQ(rig.output[33], c.output);
		}
	Rig rig(16);
	// The shift is kept within 0 to 2: 7 becomes 2 and -1 becomes 0.
	rig.mixer.setSampleShift(7);
	EXPECT_EQ(rig.mixer.getSampleShift(), 2);
	rig.mixer.setSampleShift(-1);
	EXPECT_EQ(rig.mixer.getSampleShift(), 0);
}

TEST(MasterMixer, DevicesSumAndFilterRunsLast)
{
	Rig rig(8);
	ConstantDevice a(100), b(-30), filter(1);
	rig.mixer.addDevice(&a);
	rig.mixer.addDevice(&b);
	rig.mixer.setFilterHook(&filter);
	rig.mixer.start();
	rig.buffer();
	// The devices give 100 + (-30) = 70, then the filter hook adds its 1 to make 71.
	EXPECT_EQ(rig.output[5], 71);
	EXPECT_EQ(rig.mixer.getCurrentSample(3, 1), 71);
}

TEST(MasterMixer, PausedDevicesAreNotPulled)
{
	Rig rig(8);
	ConstantDevice device(5);
	rig.mixer.start();
	rig.mixer.addDevice(&device, true);
	rig.buffer();
	EXPECT_EQ(device.calls, 0u);
	EXPECT_TRUE(rig.mixer.resumeDevice(&device));
	rig.buffer();
	EXPECT_EQ(device.calls, 1u);
	// A pause request is acknowledged by a buffer that leaves the device out.
	EXPECT_TRUE(rig.mixer.pauseDevice(&device, false));
	// The device counts as paused only once a buffer has run without it, and that buffer writes
	// silence.
	EXPECT_FALSE(rig.mixer.isDevicePaused(&device));
	rig.buffer();
	EXPECT_EQ(device.calls, 1u);
	EXPECT_EQ(rig.output[0], 0);
	EXPECT_TRUE(rig.mixer.isDevicePaused(&device));
	EXPECT_FALSE(rig.mixer.resumeDevice(nullptr));
}

TEST(MasterMixer, SlotTableLimitsAndUnknownDevices)
{
	Rig rig(8);
	ConstantDevice d[5] = {ConstantDevice(1), ConstantDevice(1), ConstantDevice(1), ConstantDevice(1), ConstantDevice(1)};
	// Four adds succeed and a fifth is refused; removing one device frees a slot for it.
	for (int i = 0; i < 4; i++)
		EXPECT_TRUE(rig.mixer.addDevice(&d[i]));
	EXPECT_FALSE(rig.mixer.addDevice(&d[4]));
	EXPECT_FALSE(rig.mixer.removeDevice(&d[4]));
	EXPECT_FALSE(rig.mixer.pauseDevice(&d[4]));
	// An unknown device counts as removed, while pausing or removing it reports false.
	EXPECT_TRUE(rig.mixer.isDeviceRemoved(&d[4]));
	EXPECT_FALSE(rig.mixer.isDeviceRemoved(&d[2]));
	EXPECT_TRUE(rig.mixer.removeDevice(&d[2]));
	EXPECT_EQ(rig.driver.sleeps, 0u) << "a stopped mixer acts at once";
	EXPECT_TRUE(rig.mixer.isDeviceRemoved(&d[2]));
	EXPECT_TRUE(rig.mixer.addDevice(&d[4]));
}

TEST(MasterMixer, WaitedRemovalIsAcknowledgedByTheNextBuffer)
{
	Rig rig(2048);
	ConstantDevice device(9);
	rig.mixer.addDevice(&device);
	rig.mixer.start();
	// Each handshake sleep runs one buffer in place of the audio thread, so the wait ends after a
	// single sleep.
	rig.driver.onSleep = [&](qb_uint32) { rig.buffer(); };
	EXPECT_TRUE(rig.mixer.removeDevice(&device, true));
	EXPECT_EQ(rig.driver.sleeps, 1u);
	EXPECT_EQ(device.calls, 0u) << "the acknowledging buffer does not pull the device";
	EXPECT_TRUE(rig.mixer.isDeviceRemoved(&device));

	ConstantDevice other(3);
	rig.mixer.addDevice(&other);
	rig.driver.sleeps = 0;
	EXPECT_TRUE(rig.mixer.pauseDevice(&other, true));
	EXPECT_EQ(rig.driver.sleeps, 1u);
	EXPECT_EQ(other.calls, 0u);
	EXPECT_TRUE(rig.mixer.isDevicePaused(&other));
}

// The expected time-outs match twice frames × 1000 / rate, kept between 1 and 5000. For example,
// 1024 at 44100 gives 46.4, so 46, and 16384 at 8000 gives 4096. A single frame at 96000 rises to
// 1, and 1<<20 at 8000 falls to 5000.
TEST(MasterMixer, SilentDriverTimesOutAndCallerTakesOver)
{
	// About one buffer's duration, within 1 ms and 5 s, in 10 ms sleeps.
	EXPECT_EQ(AudioDriverBase::handshakeTimeout(1024, 44100), 46u);
	EXPECT_EQ(AudioDriverBase::handshakeTimeout(1, 96000), 1u);
	EXPECT_EQ(AudioDriverBase::handshakeTimeout(16384, 8000), 4096u);
	EXPECT_EQ(AudioDriverBase::handshakeTimeout(1 << 20, 8000), 5000u);
	// For removal and for pause alike, no buffer answers, so the wait gives up after five sleeps
	// and the caller marks the device itself.
	for (bool removing : {true, false})
	{
		Rig rig(2048);
		ConstantDevice device(9);
		rig.mixer.addDevice(&device);
		rig.mixer.start();
		if (removing)
			EXPECT_TRUE(rig.mixer.removeDevice(&device, true));
		else
			EXPECT_TRUE(rig.mixer.pauseDevice(&device, true));
		EXPECT_EQ(rig.driver.sleeps, 5u);
		EXPECT_EQ(rig.mixer.isDeviceRemoved(&device), removing);
		EXPECT_EQ(rig.mixer.isDevicePaused(&device), !removing);
		rig.buffer();
		EXPECT_EQ(device.calls, 0u);
	}
}

namespace
{
	// A device whose mix blocks until released, standing for an audio
	// thread that is slow inside the mixer.
	class BlockingDevice : public Mixable
	{
	public:
		BlockingDevice() : entered(false), finished(false), release(gate.get_future()) {}
		void mix(qb_sint32*, qb_uint32) override
		{
			entered = true;
			release.wait();
			finished = true;
		}
		std::atomic<bool> entered;
		std::atomic<bool> finished;
		std::promise<void> gate;
		std::shared_future<void> release;
	};
}

TEST(MasterMixer, TakeOverWaitsUntilTheAudioThreadLeavesTheMixer)
{
	for (bool removing : {true, false})
	{
		Rig rig(2048);
		BlockingDevice device;
		rig.mixer.addDevice(&device);
		rig.mixer.start();
		std::thread audio([&] { rig.buffer(); });
		while (!device.entered)
			std::this_thread::yield();
		// The audio thread stays inside the mixer well past the time-out.
		rig.driver.onSleep = [&](qb_uint32 sleeps) {
			// The gate opens only at the twelfth sleep, each 1 ms apart, well after the five-sleep
			// time-out.
			if (sleeps == 12)
				device.gate.set_value();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		};
		if (removing)
			rig.mixer.removeDevice(&device, true);
		else
			rig.mixer.pauseDevice(&device, true);
		// Read before join, so the check shows whether the call returned before mix had finished.
		const bool mixDone = device.finished;
		audio.join();
		EXPECT_TRUE(mixDone) << "returned while the device was still being mixed";
		EXPECT_GE(rig.driver.sleeps, 12u);
		EXPECT_EQ(rig.mixer.isDeviceRemoved(&device), removing);
		EXPECT_EQ(rig.mixer.isDevicePaused(&device), !removing);
	}
}

TEST(MasterMixer, OpeningNegotiatesSizeAndRate)
{
	FakeAudioDriver driver;
	// With a buffer size of 0 here, the test expects the driver to be asked for 4096 values.
	MasterMixer mixer(48000, 0, 1, &driver);
	Notifications listener;
	mixer.setMasterMixerNotificationListener(&listener);
	driver.grantedValues = 2048;
	driver.reportedFrequency = 44100;
	ASSERT_EQ(mixer.openAudioDevice(), 0);
	// 2048 granted values are 1024 frames of two values, and the driver's reported 44100 replaces
	// the requested 48000.
	EXPECT_EQ(driver.requestedValues, 4096);
	EXPECT_EQ(mixer.getBufferSize(), 1024u);
	EXPECT_EQ(mixer.getSampleRate(), 44100u);
	EXPECT_EQ(listener.seen, (std::vector<int>{0, 0, 1}));
	EXPECT_EQ(mixer.openAudioDevice(), 0);
	EXPECT_EQ(driver.initCalls, 1u);

	listener.seen.clear();
	EXPECT_EQ(mixer.setSampleRate(44100), 0);
	EXPECT_TRUE(listener.seen.empty());
	EXPECT_TRUE(mixer.isInitialized());
	// A rate of 1 is raised to 8000 and leaves the device uninitialized.
	EXPECT_EQ(mixer.setSampleRate(1), 0);
	EXPECT_EQ(mixer.getSampleRate(), 8000u);
	EXPECT_FALSE(mixer.isInitialized());
	EXPECT_EQ(mixer.setBufferSize(512), 0);
	EXPECT_EQ(listener.seen, (std::vector<int>{1, 0}));
}

TEST(MasterMixer, DisabledMixingPullsButKeepsTheOutput)
{
	Rig rig(8);
	ConstantDevice device(7);
	rig.mixer.addDevice(&device);
	rig.mixer.start();
	rig.mixer.setDisableMixing(true);
	rig.buffer();
	// With mixing disabled the device is still pulled, but the output keeps its 0x5555 fill.
	EXPECT_EQ(device.calls, 1u);
	EXPECT_EQ(rig.output[0], 0x5555);
}

TEST(MasterMixer, CurrentSampleFoldsIntoTheBuffer)
{
	Rig rig(2048);
	CountingDevice device;
	rig.mixer.addDevice(&device);
	rig.mixer.start();
	rig.buffer();
	auto frameValue = [](qb_sint32 f) { return CountingDevice::leftValue((qb_uint64)f); };
	// Positions fold back into the 2048-frame buffer like a triangle with period 4096. So -5 reads
	// frame 5, 2048 reads 2047, 4095 reads 0 and 4099 reads 3.
	EXPECT_EQ(rig.mixer.getCurrentSample(-5, 0), frameValue(5));
	EXPECT_EQ(rig.mixer.getCurrentSample(2048, 0), frameValue(2047));
	EXPECT_EQ(rig.mixer.getCurrentSample(2048, 1), -frameValue(2047));
	EXPECT_EQ(rig.mixer.getCurrentSample(4096 + 3, 0), frameValue(3));
	EXPECT_EQ(rig.mixer.getCurrentSample(4095, 0), frameValue(0));
	// The extremes of int only have to return.
	rig.mixer.getCurrentSample(INT_MIN, 0);
	rig.mixer.getCurrentSample(INT_MAX, 1);
	EXPECT_EQ(rig.mixer.getCurrentSamplePeak(0, 0), 2048);
}

TEST(MasterMixer, PeakIsClampedSumOfOneSide)
{
	Rig rig(4);
	ConstantDevice device(-50000);
	rig.mixer.addDevice(&device);
	rig.mixer.start();
	rig.buffer();
	// A sum of -50000 on one side gives a peak of 32768, the magnitude clamped.
	EXPECT_EQ(rig.mixer.getCurrentSamplePeak(0, 0), 32768);
	MasterMixer closed(44100, 4, 1, nullptr);
	EXPECT_EQ(closed.getCurrentSamplePeak(0, 0), 0);
	EXPECT_EQ(closed.getCurrentSample(0, 0), 0);
}

TEST(AudioDriverManager, RegistryHoldsTheSdlDriver)
{
	AudioDriverManager manager;
	EXPECT_STREQ(manager.getFirstDriverName(), "SDLAudio");
	// After the only entry, getNextDriverName returns nullptr once and then wraps to the first
	// name.
	EXPECT_EQ(manager.getNextDriverName(), nullptr);
	EXPECT_STREQ(manager.getNextDriverName(), "SDLAudio");
	EXPECT_EQ(manager.getPreferredAudioDriverSampleRate(), 48000);
	EXPECT_EQ(manager.getPreferredAudioDriverBufferSize(), 2048);
	EXPECT_EQ(manager.getAudioDriverByName(nullptr), nullptr);
	EXPECT_EQ(manager.getAudioDriverByName("NULL"), nullptr);
	EXPECT_EQ(manager.getAudioDriverByName("SDLAudio"), manager.getPreferredAudioDriver());

	MasterMixer mixer(44100, 0, 1);
	EXPECT_EQ(mixer.getCurrentAudioDriverName(), nullptr);
	// An unknown name fails, yet the mixer is left on the SDL driver.
	EXPECT_FALSE(mixer.setCurrentAudioDriverByName("nope"));
	EXPECT_STREQ(mixer.getCurrentAudioDriverName(), "SDLAudio");
	EXPECT_TRUE(mixer.setCurrentAudioDriverByName("SDLAudio"));
}

TEST(AudioDriverNull, CountsFramesAndRendersOnlyWhileStarted)
{
	AudioDriver_NULL driver;
	EXPECT_STREQ(driver.getDriverID(), "NULL");
	EXPECT_EQ(driver.getPreferredBufferSize(), 0);
	MasterMixer mixer(44100, 100, 1, &driver);
	ConstantDevice device(3);
	mixer.addDevice(&device);
	ASSERT_EQ(mixer.openAudioDevice(), 0);
	// Opened but not started: advance counts 100 frames without pulling the device.
	driver.advance();
	EXPECT_EQ(driver.getNumPlayedSamples(), 100);
	EXPECT_EQ(device.calls, 0u);
	mixer.start();
	driver.advance();
	EXPECT_EQ(driver.getNumPlayedSamples(), 200);
	EXPECT_EQ(device.calls, 1u);
	EXPECT_EQ(mixer.getCurrentSample(50, 1), 3);
}

TEST(AudioDriverBase, IdleHandshake)
{
	Rig rig(2048);
	ConstantDevice device(1);
	rig.mixer.addDevice(&device);
	rig.mixer.start();
	rig.driver.setIdle(true);
	// Nobody answered: two buffer durations (92 ms) in 10 ms sleeps.
	EXPECT_EQ(rig.driver.sleeps, 10u);
	EXPECT_FALSE(rig.driver.isMixerActive());
	rig.driver.setIdle(true);
	EXPECT_EQ(rig.driver.sleeps, 10u) << "already idle: no second wait";
	rig.driver.setIdle(false);
	EXPECT_TRUE(rig.driver.isMixerActive());

	// An audio thread that runs acknowledges at its next buffer and stays
	// silent.
	rig.driver.sleeps = 0;
	// The callback run on each sleep acknowledges the idle request, so the wait lasts one sleep.
	// That buffer is silence, with the device not pulled.
	rig.driver.onSleep = [&](qb_uint32) { rig.driver.callback(rig.output.data()); };
	rig.driver.setIdle(true);
	EXPECT_EQ(rig.driver.sleeps, 1u);
	EXPECT_EQ(device.calls, 0u);
	EXPECT_EQ(rig.output[0], 0);
	rig.driver.setIdle(false);
	// Once idle is cleared, the callback pulls the device again and writes its 1.
	rig.driver.callback(rig.output.data());
	EXPECT_EQ(device.calls, 1u);
	EXPECT_EQ(rig.output[0], 1);
}
