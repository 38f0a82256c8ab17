// Sums any number of sound sources (devices) into the one 16-bit stereo
// stream an audio driver plays. For each buffer the driver asks for, the
// 32-bit sum is cleared, every active device adds its frames, an optional
// filter runs over the sum, and the sum is clipped and shifted to 16 bits.
//
// Threads: mixerHandler runs on the audio thread, everything else on the
// UI thread. Devices leave or pause through a lock-free request and
// acknowledge handshake on the slot table; the UI thread carries a request
// out itself only after a time-out and only once the audio thread is
// provably outside mixerHandler.
#ifndef QUIBBPLAY_MASTERMIXER_H
#define QUIBBPLAY_MASTERMIXER_H

#include "quibbplay/core/BasicTypes.h"

#include <atomic>
#include <memory>

class Mixable;
class AudioDriverInterface;
class AudioDriverManager;

class MasterMixer
{
public:
	enum MasterMixerNotifications
	{
		MasterMixerNotificationBufferSizeChanged = 0,
		MasterMixerNotificationSampleRateChanged = 1
	};

	// Told of buffer-size and rate changes on the thread that caused them,
	// never from the audio callback.
	class MasterMixerNotificationListener
	{
	public:
		virtual ~MasterMixerNotificationListener() {}
		virtual void masterMixerNotification(MasterMixerNotifications notification) = 0;
	};

	static constexpr qb_uint32 MIN_SAMPLE_RATE = 8000;
	static constexpr qb_uint32 MAX_SAMPLE_RATE = 96000;
	static constexpr qb_sint32 MAX_SAMPLE_SHIFT = 2;

	// bufferSize counts stereo frames; 0 takes the driver's preferred size
	// when the device opens. A null driver selects the preferred driver
	// then. A driver handed in stays owned by the caller.
	MasterMixer(qb_uint32 sampleRate, qb_uint32 bufferSize, qb_uint32 numDevices, AudioDriverInterface* audioDriver = nullptr);
	virtual ~MasterMixer();

	MasterMixer(const MasterMixer&) = delete;
	MasterMixer& operator=(const MasterMixer&) = delete;

	void setMasterMixerNotificationListener(MasterMixerNotificationListener* listener) { this->listener = listener; }

	qb_sint32 openAudioDevice();
	qb_sint32 closeAudioDevice();
	qb_sint32 start();
	qb_sint32 stop();
	qb_sint32 pause();
	qb_sint32 resume();

	// Both close the device when the value changes; it opens again at the
	// next start. The rate is kept within MIN_SAMPLE_RATE..MAX_SAMPLE_RATE.
	qb_sint32 setSampleRate(qb_uint32 sampleRate);
	qb_sint32 setBufferSize(qb_uint32 bufferSize);

	qb_uint32 getSampleRate() const { return sampleRate; }
	qb_uint32 getBufferSize() const { return bufferSize; }

	// Right shift of the sum on output, kept within 0..MAX_SAMPLE_SHIFT.
	void setSampleShift(qb_sint32 shift);
	qb_sint32 getSampleShift() const { return sampleShift.load(std::memory_order_relaxed); }

	// With mixing disabled the devices are still pulled (and requests still
	// honoured), but the output buffer is left untouched.
	void setDisableMixing(bool disable) { disableMixing.store(disable, std::memory_order_relaxed); }
	bool getDisableMixing() const { return disableMixing.load(std::memory_order_relaxed); }

	// Run over the sum after all devices; null for none.
	void setFilterHook(Mixable* filter) { filterHook.store(filter); }
	Mixable* getFilterHook() const { return filterHook.load(); }

	bool addDevice(Mixable* device, bool paused = false);
	bool removeDevice(Mixable* device, bool wait = false);
	bool isDeviceRemoved(Mixable* device) const;
	bool pauseDevice(Mixable* device, bool wait = false);
	bool resumeDevice(Mixable* device);
	bool isDevicePaused(Mixable* device) const;

	// Fills output with bufferSize stereo frames; the audio thread's entry.
	void mixerHandler(qb_sword* output);

	// The low 16 bits of the last sum of one side (0 left, 1 right) at a
	// frame position, folded back into the buffer when outside it.
	qb_sint32 getCurrentSample(qb_sint32 position, qb_sint32 channel) const;
	qb_sint32 getCurrentSamplePeak(qb_sint32 position, qb_sint32 channel) const;

	AudioDriverManager* getAudioDriverManager() const;
	AudioDriverInterface* getAudioDriver() const { return audioDriver; }
	bool setCurrentAudioDriverByName(const char* name);
	const char* getCurrentAudioDriverName() const;

	bool isInitialized() const { return initialized; }
	bool isStarted() const { return started.load(); }
	bool isPaused() const { return paused; }

private:
	struct DeviceSlot
	{
		std::atomic<Mixable*> device;
		std::atomic<qb_ubyte> removeRequest;
		std::atomic<qb_ubyte> pauseRequest;
		std::atomic<qb_ubyte> devicePaused;

		DeviceSlot() : device(nullptr), removeRequest(0), pauseRequest(0), devicePaused(0) {}
	};

	MasterMixerNotificationListener* listener;
	qb_uint32 sampleRate;
	qb_uint32 bufferSize;
	std::unique_ptr<qb_sint32[]> mixBuffer;
	// The last sum as the UI thread reads it (getCurrentSample and the
	// peaks) while the next one is mixed.
	std::unique_ptr<std::atomic<qb_sint32>[]> heardBuffer;
	std::atomic<qb_sint32> sampleShift;
	std::atomic<bool> disableMixing;
	qb_uint32 numDevices;
	std::atomic<Mixable*> filterHook;
	std::unique_ptr<DeviceSlot[]> devices;
	mutable std::unique_ptr<AudioDriverManager> audioDriverManager;
	AudioDriverInterface* audioDriver;
	bool initialized;
	std::atomic<bool> started;
	bool paused;
	// Set while mixerHandler runs; see the class comment.
	std::atomic<bool> inMixerHandler;

	void notifyListener(MasterMixerNotifications notification);
	void cleanup();
	DeviceSlot* findSlot(const Mixable* device) const;
	void mixDevices();
	void writeOutput(qb_sword* output) const;
	// Waits for the audio thread to acknowledge a request on slot; carries
	// the request out itself when it does not.
	void awaitRequest(DeviceSlot& slot, Mixable* device, bool removing);
	static void carryOut(DeviceSlot& slot, bool removing);
	static qb_uint32 clampSampleRate(qb_uint32 rate);
};

#endif
