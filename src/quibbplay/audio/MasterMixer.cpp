/*
 * Drives the mixer's life cycle around an audio driver. openAudioDevice sizes and allocates the
 * sum buffers from what the driver accepts, start and stop forward to the driver, and the driver's
 * thread then calls mixerHandler for each buffer. Device slots are shared with that thread only
 * through atomics: the UI side publishes a request and the audio side acknowledges it during its
 * next pass. Each pass's raw sum is copied to heardBuffer for the meters. Changing rate, buffer
 * size or driver closes the device, so the next start reopens it with the new values.
 */
#include "quibbplay/audio/MasterMixer.h"

#include "quibbplay/audio/AudioDriverBase.h"
#include "quibbplay/audio/AudioDriverManager.h"
#include "quibbplay/audio/Mixable.h"
#include "quibbplay/mixer/SimdSwitch.h"

#include <cstdlib>
#include <cstring>

// Allocates numDevices empty slots once; with 0 slots addDevice always fails. The rate is clamped
// here, but bufferSize stays as given, and 0 means the driver chooses it at open.
MasterMixer::MasterMixer(qb_uint32 sampleRate, qb_uint32 bufferSize, qb_uint32 numDevices, AudioDriverInterface* audioDriver) :
	listener(nullptr),
	sampleRate(clampSampleRate(sampleRate)),
	bufferSize(bufferSize),
	sampleShift(0),
	disableMixing(false),
	numDevices(numDevices),
	filterHook(nullptr),
	devices(new DeviceSlot[numDevices]),
	audioDriver(audioDriver),
	initialized(false),
	started(false),
	paused(false),
	inMixerHandler(false)
{
}

MasterMixer::~MasterMixer()
{
	// cleanup stops a running device and closes it before the buffers are freed.
	cleanup();
}

qb_uint32 MasterMixer::clampSampleRate(qb_uint32 rate)
{
	// Example: 4000 becomes 8000 and 192000 becomes 96000.
	if (rate < MIN_SAMPLE_RATE)
		return MIN_SAMPLE_RATE;
	return rate > MAX_SAMPLE_RATE ? MAX_SAMPLE_RATE : rate;
}

void MasterMixer::notifyListener(MasterMixerNotifications notification)
{
	if (listener)
		listener->masterMixerNotification(notification);
}

qb_sint32 MasterMixer::openAudioDevice()
{
	if (initialized)
		return 0;
	if (!audioDriver)
		audioDriver = getAudioDriverManager()->getPreferredAudioDriver();
	// A zero size is resolved before the driver is asked, so the listener hears of the change even
	// if the open then fails.
	if (bufferSize == 0)
	{
		bufferSize = (qb_uint32)audioDriver->getPreferredBufferSize();
		notifyListener(MasterMixerNotificationBufferSizeChanged);
	}
	// Nothing is initialised at this point, so cleanup only stops a started driver and drops stale
	// buffers.
	cleanup();
	// The driver counts interleaved values, two per stereo frame, so 1024 frames ask for 2048.
	qb_sint32 result = audioDriver->initDevice((qb_sint32)(bufferSize * 2), sampleRate, this);
	if (result < 0)
		return result;
	if (result > 0)
	{
		// A positive result is the size the driver took instead, counted in values; halving gives
		// frames, so 4096 becomes 2048.
		bufferSize = (qb_uint32)(result >> 1);
		notifyListener(MasterMixerNotificationBufferSizeChanged);
	}
	// The driver may settle on another rate, and the mixer adopts it.
	if (audioDriver->getMixFrequency() != sampleRate)
	{
		sampleRate = audioDriver->getMixFrequency();
		notifyListener(MasterMixerNotificationSampleRateChanged);
	}
	// Both buffers hold bufferSize frames of two values each and start zeroed, so the meters read
	// silence before the first pass.
	mixBuffer.reset(new qb_sint32[(size_t)bufferSize * 2]());
	heardBuffer.reset(new std::atomic<qb_sint32>[(size_t)bufferSize * 2]());
	initialized = true;
	return 0;
}

qb_sint32 MasterMixer::closeAudioDevice()
{
	if (started)
		stop();
	if (!initialized)
		return 0;
	if (!audioDriver)
	{
		initialized = false;
		return 0;
	}
	qb_sint32 result = audioDriver->closeDevice();
	// A driver that fails to close leaves the mixer initialised, so a later close tries again.
	if (result == 0)
		initialized = false;
	return result;
}

qb_sint32 MasterMixer::start()
{
	if (started)
		return 0;
	if (!initialized)
	{
		// The device opens on demand; started changes only when the driver actually starts.
		qb_sint32 result = openAudioDevice();
		if (result < 0)
			return result;
	}
	qb_sint32 result = audioDriver->start();
	if (result == 0)
		started = true;
	return result;
}

qb_sint32 MasterMixer::stop()
{
	if (!started)
		return 0;
	qb_sint32 result = audioDriver->stop();
	if (result == 0)
		started = false;
	return result;
}

qb_sint32 MasterMixer::pause()
{
	QB_ASSERT(audioDriver);
	qb_sint32 result = audioDriver->pause();
	paused = true;
	return result;
}

qb_sint32 MasterMixer::resume()
{
	QB_ASSERT(audioDriver);
	paused = false;
	return audioDriver->resume();
}

void MasterMixer::cleanup()
{
	// Stops first when started.
	closeAudioDevice();
	mixBuffer.reset();
	heardBuffer.reset();
}

qb_sint32 MasterMixer::setSampleRate(qb_uint32 rate)
{
	rate = clampSampleRate(rate);
	if (rate == sampleRate)
		return 0;
	// The rate changes only when the close succeeded; the device opens at the new rate on the next
	// start.
	qb_sint32 result = closeAudioDevice();
	if (result == 0)
	{
		sampleRate = rate;
		notifyListener(MasterMixerNotificationSampleRateChanged);
	}
	return result;
}

qb_sint32 MasterMixer::setBufferSize(qb_uint32 frames)
{
	if (frames == bufferSize)
		return 0;
	qb_sint32 result = closeAudioDevice();
	if (result != 0)
		return result;
	bufferSize = frames;
	// Dropped here; openAudioDevice allocates them again at the new size.
	mixBuffer.reset();
	heardBuffer.reset();
	notifyListener(MasterMixerNotificationBufferSizeChanged);
	return 0;
}

void MasterMixer::setSampleShift(qb_sint32 shift)
{
	// Example: -3 becomes 0 and 5 becomes MAX_SAMPLE_SHIFT.
	if (shift < 0)
		shift = 0;
	if (shift > MAX_SAMPLE_SHIFT)
		shift = MAX_SAMPLE_SHIFT;
	sampleShift.store(shift, std::memory_order_relaxed);
}

MasterMixer::DeviceSlot* MasterMixer::findSlot(const Mixable* device) const
{
	for (qb_uint32 i = 0; i < numDevices; i++)
	{
		// Searching for nullptr finds the first free slot, which addDevice relies on.
		if (devices[i].device.load() == device)
			return &devices[i];
	}
	return nullptr;
}

bool MasterMixer::addDevice(Mixable* device, bool paused)
{
	DeviceSlot* slot = findSlot(nullptr);
	if (!slot || !device)
		return false;
	// Requests left over from the slot's previous device are cleared before the new pointer is
	// published.
	slot->removeRequest.store(0);
	slot->pauseRequest.store(0);
	// The audio thread must never see the device without its paused state.
	slot->devicePaused.store(paused ? 1 : 0);
	slot->device.store(device);
	return true;
}

void MasterMixer::carryOut(DeviceSlot& slot, bool removing)
{
	// Written in the order in which the audio thread reads them, so that it
	// never mixes a device whose request it sees cleared.
	if (removing)
	{
		slot.device.store(nullptr);
		slot.removeRequest.store(0);
	}
	else
	{
		slot.devicePaused.store(1);
		slot.pauseRequest.store(0);
	}
}

void MasterMixer::awaitRequest(DeviceSlot& slot, Mixable* device, bool removing)
{
	QB_ASSERT(audioDriver);
	// For removal, the slot no longer holding device counts as acknowledged; for pausing, the
	// paused flag being set does.
	auto acknowledged = [&]() {
		return removing ? slot.device.load() != device : slot.devicePaused.load() != 0;
	};
	// The wait is bounded by a time derived from half the buffer's frames at the current rate,
	// polled in 10 ms steps.
	qb_uint32 timeout = AudioDriverBase::handshakeTimeout(bufferSize >> 1, sampleRate);
	for (qb_uint32 slept = 0; !acknowledged() && slept < timeout; slept += 10)
		audioDriver->msleep(10);
	if (acknowledged())
		return;
	// Taking over while the audio thread is inside mixerHandler could pull
	// the device after the caller believes it gone; once it is outside, any
	// buffer it begins sees the request first.
	while (inMixerHandler.load() && !acknowledged())
		audioDriver->msleep(10);
	// The audio thread may have acknowledged while this thread waited for it to leave, so the
	// state is checked again before taking over.
	if (!acknowledged())
		carryOut(slot, removing);
}

bool MasterMixer::removeDevice(Mixable* device, bool wait)
{
	DeviceSlot* slot = device ? findSlot(device) : nullptr;
	if (!slot)
		return false;
	// Before a successful start, or after a successful stop, no pass can race the slot, so the
	// request is carried out at once.
	if (!started)
	{
		carryOut(*slot, true);
		return true;
	}
	// Without wait the call returns at once; the device leaves during the next pass, and
	// isDeviceRemoved tells when it has.
	slot->removeRequest.store(1);
	if (wait)
		awaitRequest(*slot, device, true);
	return true;
}

bool MasterMixer::isDeviceRemoved(Mixable* device) const
{
	// A null device counts as removed.
	return !device || !findSlot(device);
}

bool MasterMixer::pauseDevice(Mixable* device, bool wait)
{
	DeviceSlot* slot = device ? findSlot(device) : nullptr;
	if (!slot)
		return false;
	if (!started)
	{
		carryOut(*slot, false);
		return true;
	}
	slot->pauseRequest.store(1);
	if (wait)
		awaitRequest(*slot, device, false);
	return true;
}

bool MasterMixer::resumeDevice(Mixable* device)
{
	if (!device)
		return false;
	for (qb_uint32 i = 0; i < numDevices; i++)
	{
		// Returns false when the device is not found or is not currently paused.
		if (devices[i].device.load() == device && devices[i].devicePaused.load())
		{
			devices[i].devicePaused.store(0);
			return true;
		}
	}
	return false;
}

bool MasterMixer::isDevicePaused(Mixable* device) const
{
	const DeviceSlot* slot = device ? findSlot(device) : nullptr;
	return slot && slot->devicePaused.load();
}

void MasterMixer::mixDevices()
{
	for (qb_uint32 i = 0; i < numDevices; i++)
	{
		DeviceSlot& slot = devices[i];
		// A removal takes effect here, and the device is not mixed in this pass.
		if (slot.removeRequest.load())
		{
			if (slot.device.load())
			{
				slot.device.store(nullptr);
				slot.removeRequest.store(0);
				continue;
			}
		}
		Mixable* device = slot.device.load();
		if (!device)
			continue;
		// A pause is acknowledged instead of mixing, and the device is skipped from then on.
		if (slot.pauseRequest.load())
		{
			slot.devicePaused.store(1);
			slot.pauseRequest.store(0);
		}
		else if (!slot.devicePaused.load())
			device->mix(mixBuffer.get(), bufferSize);
	}
}

void MasterMixer::writeOutput(qb_sword* output) const
{
	const qb_sint32 shift = sampleShift.load(std::memory_order_relaxed);
	// Example with shift 1: the range is -65536..65535, so a sum of 70000 clamps to 65535 and
	// shifts to 32767.
	const qb_sint32 low = -(0x8000 << shift);
	const qb_sint32 high = (0x8000 << shift) - 1;
	const qb_sint32* sum = mixBuffer.get();
	const qb_uint32 values = bufferSize * 2;
	// Two passes: the atomic stores of the sums heard would keep the
	// clamp and shift from running in vectors. Clamped to the shifted
	// 16-bit range and shifted, a sum is its shifted value saturated to 16
	// bits, which SSE2 packs eight at a time.
	qb_uint32 i = 0;
#if QB_SIMD_SSE2
	if (SimdSwitch::enabled())
	{
		// i carries over, so the scalar loop below finishes any last values when the count is not
		// a multiple of 8.
		const __m128i count = _mm_cvtsi32_si128(shift);
		for (; i + 8 <= values; i += 8)
		{
			const __m128i first = _mm_sra_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + i)), count);
			const __m128i second = _mm_sra_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + i + 4)), count);
			_mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), _mm_packs_epi32(first, second));
		}
	}
#endif
	for (; i < values; i++)
	{
		const qb_sint32 v = sum[i];
		output[i] = (qb_sword)((v < low ? low : (v > high ? high : v)) >> shift);
	}
	// The meters read the raw sums, before clamping and shifting.
	std::atomic<qb_sint32>* heard = heardBuffer.get();
	for (qb_uint32 i = 0; i < values; i++)
		heard[i].store(sum[i], std::memory_order_relaxed);
}

void MasterMixer::mixerHandler(qb_sword* output)
{
	inMixerHandler.store(true);
	const bool disabled = disableMixing.load(std::memory_order_relaxed);
	// Disabled passes skip clearing and output, yet still run mixDevices, so pending remove and
	// pause requests are still acknowledged.
	if (!disabled)
		std::memset(mixBuffer.get(), 0, (size_t)bufferSize * 2 * sizeof(qb_sint32));
	mixDevices();
	if (!disabled)
	{
		// The filter sees the full 32-bit sum of every device, before clipping.
		Mixable* filter = filterHook.load();
		if (filter)
			filter->mix(mixBuffer.get(), bufferSize);
		writeOutput(output);
	}
	inMixerHandler.store(false);
}

qb_sint32 MasterMixer::getCurrentSample(qb_sint32 position, qb_sint32 channel) const
{
	if (!heardBuffer || bufferSize == 0)
		return 0;
	// Fold into 0..B-1 like a mirror, for any position.
	const qb_sint64 frames = bufferSize;
	// Example with bufferSize 4: position 5 folds to 2, position 9 to 1 and position -1 to 1.
	qb_sint64 p = position < 0 ? -(qb_sint64)position : position;
	p %= 2 * frames;
	if (p >= frames)
		p = 2 * frames - 1 - p;
	// p * 2 picks the frame and channel & 1 picks the side, so any channel number lands on left or
	// right.
	return (qb_sword)heardBuffer[(size_t)p * 2 + (channel & 1)].load(std::memory_order_relaxed);
}

qb_sint32 MasterMixer::getCurrentSamplePeak(qb_sint32 position, qb_sint32 channel) const
{
	if (!audioDriver || !heardBuffer)
		return 0;
	qb_sint32 peak = 0;
	// With time queries the peak covers the bufferSize + 1 frames ending at position, each folded
	// as in getCurrentSample; otherwise it covers the whole last sum of that side, clamped to 16
	// bits first.
	if (audioDriver->supportsTimeQuery())
	{
		for (qb_sint64 j = (qb_sint64)position - bufferSize; j <= position; j++)
		{
			qb_sint32 s = getCurrentSample((qb_sint32)j, channel);
			peak = std::abs(s) > peak ? std::abs(s) : peak;
		}
		return (qb_sword)peak;
	}
	const std::atomic<qb_sint32>* sum = heardBuffer.get() + (channel & 1);
	for (qb_uint32 i = 0; i < bufferSize; i++)
	{
		qb_sint32 s = sum[i * 2].load(std::memory_order_relaxed);
		s = s < -32768 ? -32768 : (s > 32767 ? 32767 : s);
		s = std::abs(s);
		if (s > peak)
			peak = s;
	}
	return peak;
}

AudioDriverManager* MasterMixer::getAudioDriverManager() const
{
	// Created on first use, also from const callers, hence the mutable member.
	if (!audioDriverManager)
		audioDriverManager.reset(new AudioDriverManager());
	return audioDriverManager.get();
}

bool MasterMixer::setCurrentAudioDriverByName(const char* name)
{
	AudioDriverManager* manager = getAudioDriverManager();
	AudioDriverInterface* driver = manager->getAudioDriverByName(name);
	bool found = driver != nullptr;
	// An unknown name falls back to the preferred driver but still returns false.
	if (!driver)
		driver = manager->getPreferredAudioDriver();
	if (driver != audioDriver)
	{
		// The old driver is closed before the switch; the new one opens at the next start.
		if (initialized)
			closeAudioDevice();
		audioDriver = driver;
	}
	return found;
}

const char* MasterMixer::getCurrentAudioDriverName() const
{
	return audioDriver ? audioDriver->getDriverID() : nullptr;
}
