/*
 * Tests AudioDriver_SDL in two ways. A fixture swaps the driver's audioFunctions table for a
 * static fake that records pause and close calls and grants chosen frequency, channel, buffer and
 * format values. This lets opening, negotiation, error messages and the fill_audio callback be
 * checked without hardware, and TearDown puts the SDL functions back. The remaining tests set
 * SDL_AUDIODRIVER to SDL's dummy or disk driver and run a MasterMixer on a real audio thread. The
 * disk test compares the written file with the CountingDevice values frame by frame.
 */
#include "quibbplay/audio/AudioDriver_SDL.h"
#include "support/audio/FakeAudioDriver.h"
#include "quibbplay/audio/MasterMixer.h"
#include "support/audio/MixerTestSupport.h"
#include "support/files/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
	// Stands in for SDL's audio functions: a device that grants what the
	// test sets and, like SDL, refuses to open twice.
	struct FakeSDL
	{
		static bool isOpen;
		static bool failOpen;
		static int closeCalls;
		static int paused;
		static SDL_AudioSpec grant;

		static int openAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
		{
			// A second open without a close fails. So a later open succeeds only if the driver
			// closed the device after each failed attempt.
			if (isOpen || failOpen)
				return -1;
			isOpen = true;
			*obtained = *desired;
			// The request is copied first, and only grant fields set nonzero override it, so a
			// zeroed grant gives the driver exactly what it asked for.
			if (grant.freq)
				obtained->freq = grant.freq;
			if (grant.channels)
				obtained->channels = grant.channels;
			if (grant.samples)
				obtained->samples = grant.samples;
			if (grant.format)
				obtained->format = grant.format;
			return 0;
		}
		static void closeAudio()
		{
			closeCalls++;
			isOpen = false;
		}
		static void pauseAudio(int on) { paused = on; }
		static char* driverName(char* name, int length)
		{
			std::snprintf(name, (size_t)length, "fake");
			return name;
		}
	};
	bool FakeSDL::isOpen;
	bool FakeSDL::failOpen;
	int FakeSDL::closeCalls;
	int FakeSDL::paused;
	SDL_AudioSpec FakeSDL::grant;

	class AudioDriverSDLFake : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The statics keep their values from one test to the next, so each one is reset before
			// the fake functions are installed.
			FakeSDL::isOpen = FakeSDL::failOpen = false;
			FakeSDL::closeCalls = 0;
			// paused starts at 1, so a 0 after start shows that the driver unpaused the device.
			FakeSDL::paused = 1;
			std::memset(&FakeSDL::grant, 0, sizeof(FakeSDL::grant));
			AudioDriver_SDL::audioFunctions = {FakeSDL::openAudio, FakeSDL::closeAudio, FakeSDL::pauseAudio, FakeSDL::driverName};
		}
		void TearDown() override { AudioDriver_SDL::audioFunctions = AudioDriver_SDL::SDL_FUNCTIONS; }
	};
}

TEST_F(AudioDriverSDLFake, GrantedSizesAndRates)
{
	AudioDriver_SDL driver;
	EXPECT_STREQ(driver.getDriverID(), "SDLAudio");
	EXPECT_EQ(driver.getPreferredBufferSize(), 2048);
	testing::internal::CaptureStdout();
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), 0);
	driver.closeDevice();
	FakeSDL::grant.samples = 1024;
	// A request of 4096 is logged as 2048 samples. Granting 1024 of them makes initDevice return
	// 2048 instead of 0.
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), 2048);
	driver.closeDevice();
	FakeSDL::grant.samples = 0;
	FakeSDL::grant.freq = 44100;
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), 0);
	EXPECT_EQ(driver.getMixFrequency(), 44100u);
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("SDL: Using audio driver: fake\n"), std::string::npos);
	EXPECT_NE(out.find("SDL: Buffer size = 1024 samples (requested 2048)\n"), std::string::npos);
}

TEST_F(AudioDriverSDLFake, FailedOpensCloseTheDeviceSoARetryWorks)
{
	AudioDriver_SDL driver;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	FakeSDL::grant.channels = 1;
	FakeSDL::grant.freq = 22050;
	// A mono grant at 22050 is refused, and isOpen being false afterwards shows the driver closed
	// what it had opened.
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), -1);
	EXPECT_FALSE(FakeSDL::isOpen);
	FakeSDL::grant.channels = 0;
	FakeSDL::grant.format = AUDIO_U8;
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), -1);
	EXPECT_FALSE(FakeSDL::isOpen);
	FakeSDL::grant.format = 0;
	FakeSDL::failOpen = true;
	// Here the open itself fails; the logged buffer of 8192 bytes is 4096 values of 2 bytes each.
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), -1);
	FakeSDL::failOpen = false;
	EXPECT_EQ(driver.initDevice(4096, 48000, nullptr), 0);
	testing::internal::GetCapturedStdout();
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err,
		"SDL: Failed to obtain requested audio format.  Suggested format:\n"
		"SDL: Frequency: 22050\nChannels: 1\n"
		"SDL: Audio driver doesn't support 16-bit signed samples!\n"
		"SDL: Failed to open audio device! (buffer = 8192 bytes)..\n"
		"SDL: Try setting \"Force 2^n sizes\" in the config menu and restarting.\n");
}

TEST_F(AudioDriverSDLFake, CallbackFillsOnlyWhileStarted)
{
	AudioDriver_SDL driver;
	MasterMixer mixer(48000, 256, 1, &driver);
	ConstantDevice device(77);
	mixer.addDevice(&device);
	testing::internal::CaptureStdout();
	ASSERT_EQ(mixer.start(), 0);
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(FakeSDL::paused, 0);
	std::vector<qb_sword> stream(512, 0x1111);
	// 1024 bytes is 256 frames of two 16-bit values, exactly the mixer's buffer, so the callback
	// mixes and counts 256 frames.
	AudioDriver_SDL::fill_audio(&driver, reinterpret_cast<unsigned char*>(stream.data()), 1024);
	EXPECT_EQ(stream[0], 77);
	EXPECT_EQ(driver.getNumPlayedSamples(), 256);

	testing::internal::CaptureStderr();
	std::fill(stream.begin(), stream.end(), 0x1111);
	// 512 bytes is 128 frames against a 256-frame buffer, so the callback logs the mismatch and
	// returns without touching the stream.
	AudioDriver_SDL::fill_audio(&driver, reinterpret_cast<unsigned char*>(stream.data()), 512);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "SDL: Invalid buffer size: 128 (should be 256), skipping..\n");
	EXPECT_EQ(stream[0], 0x1111);

	mixer.stop();
	EXPECT_EQ(FakeSDL::paused, 1);
	// After stop the callback leaves both the stream and the frame count alone, and the device has
	// been pulled only once.
	AudioDriver_SDL::fill_audio(&driver, reinterpret_cast<unsigned char*>(stream.data()), 1024);
	EXPECT_EQ(stream[0], 0x1111);
	EXPECT_EQ(driver.getNumPlayedSamples(), 256);
	EXPECT_EQ(device.calls, 1u);
}

namespace
{
	class SdlEnvironment
	{
	public:
		SdlEnvironment(const char* driver, const char* file)
		{
			setenv("SDL_AUDIODRIVER", driver, 1);
			if (file)
			{
				setenv("SDL_DISKAUDIOFILE", file, 1);
				setenv("SDL_DISKAUDIODELAY", "1", 1);
			}
		}
		~SdlEnvironment()
		{
			// Leaves SDL_AUDIODRIVER at dummy and removes the disk settings, whatever values they
			// held before.
			setenv("SDL_AUDIODRIVER", "dummy", 1);
			unsetenv("SDL_DISKAUDIOFILE");
			unsetenv("SDL_DISKAUDIODELAY");
		}
	};

	// Waits for the audio thread to make progress; the deadline only keeps
	// a broken device from hanging the test.
	bool waitFor(const std::function<bool()>& done)
	{
		// At most 2000 waits of 5 ms, about 10 s; the final check alone decides the result.
		for (int i = 0; i < 2000 && !done(); i++)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		return done();
	}
}

TEST(AudioDriverSDL, DummyDeviceOpensStartsAndStops)
{
	SdlEnvironment environment("dummy", nullptr);
	AudioDriver_SDL driver;
	MasterMixer mixer(44100, 1024, 1, &driver);
	CountingDevice device;
	mixer.addDevice(&device);
	ASSERT_EQ(mixer.start(), 0);
	// 2048 frames is two buffers of 1024, so the audio thread has called back at least twice.
	EXPECT_TRUE(waitFor([&] { return driver.getNumPlayedSamples() >= 2048; }));
	EXPECT_EQ(mixer.stop(), 0);
	EXPECT_TRUE(mixer.removeDevice(&device, true));
	EXPECT_EQ(mixer.closeAudioDevice(), 0);
	EXPECT_GE(device.frame, 2048u);
	// The device opens again after closing.
	ASSERT_EQ(mixer.start(), 0);
	EXPECT_EQ(mixer.closeAudioDevice(), 0);
}

TEST(AudioDriverSDL, DiskDeviceReceivesTheStreamByteExact)
{
	TempDirectory dir;
	const std::string path = dir.file("disk.raw");
	{
		// The inner scope ends the SDL environment and destroys the driver before the file is
		// read.
		SdlEnvironment environment("disk", path.c_str());
		AudioDriver_SDL driver;
		MasterMixer mixer(44100, 512, 1, &driver);
		CountingDevice device;
		mixer.addDevice(&device);
		ASSERT_EQ(mixer.start(), 0);
		EXPECT_TRUE(waitFor([&] { return device.frame >= 512 * 8; }));
		mixer.stop();
		mixer.closeAudioDevice();
	}
	const std::vector<qb_ubyte> bytes = readFileBytes(path);
	// Silence may precede the stream (SDL writes while paused); the stream
	// itself starts on a buffer boundary and never holds a zero frame.
	size_t first = 0;
	// Skips leading 4-byte frames whose left sample is zero.
	while (first + 4 <= bytes.size() && bytes[first] == 0 && bytes[first + 1] == 0)
		first += 4;
	// Each buffer is 512 × 4 = 2048 bytes, and the stream must begin on a whole buffer.
	ASSERT_EQ(first % (512 * 4), 0u);
	// Eight buffers are 4096 frames, or 16384 bytes, all of which must be present after the
	// silence.
	ASSERT_GE(bytes.size(), first + 512 * 4 * 8);
	for (qb_uint32 n = 0; n < 512 * 8; n++)
	{
		const unsigned char* f = &bytes[first + n * 4];
		const qb_sint32 left = (qb_sword)(f[0] | (f[1] << 8));
		const qb_sint32 right = (qb_sword)(f[2] | (f[3] << 8));
		ASSERT_EQ(left, CountingDevice::leftValue(n)) << "frame " << n;
		ASSERT_EQ(right, -CountingDevice::leftValue(n)) << "frame " << n;
	}
}
