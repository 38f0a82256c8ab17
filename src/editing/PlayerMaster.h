// The program's one player master: it owns the master mixer (and with it
// the audio driver) and every document's player controller, keeps the
// mixer settings last applied and applies new ones in a fixed order to the
// mixer and to every controller, and answers questions about the drivers
// and the output peak. UI thread only.
#ifndef TRACKER_EDITING_PLAYERMASTER_H
#define TRACKER_EDITING_PLAYERMASTER_H

#include "editing/TMixerSettings.h"

#include "quibbplay/audio/MasterMixer.h"

#include <memory>
#include <string>
#include <vector>

class AudioDriverInterface;
class PlayerController;

class PlayerMaster
{
public:
	static constexpr int MAX_CONTROLLERS = 32;
	static constexpr int SAMPLE_RATE = 44100;
	static constexpr int MIXER_SHIFT = 1;
	static constexpr int PLAYER_CHANNELS = 32;
	static constexpr int MAX_VIRTUAL_CHANNELS = 99;
	static constexpr int MAX_MIXER_VOLUME = 256;
	static constexpr int DEFAULT_PANNING_SIZE = 256;

	// Re-applies buffer size and rate to every replayer when the mixer
	// reports a change.
	class MasterMixerNotificationListener : public MasterMixer::MasterMixerNotificationListener
	{
	public:
		explicit MasterMixerNotificationListener(PlayerMaster& master) : master(master) {}
		void masterMixerNotification(MasterMixer::MasterMixerNotifications notification) override;

	private:
		PlayerMaster& master;
	};

	// driver: null takes the registry's preferred driver when the device
	// opens; a given one stays the caller's.
	explicit PlayerMaster(unsigned numDevices, AudioDriverInterface* driver = nullptr);
	~PlayerMaster();

	PlayerMaster(const PlayerMaster&) = delete;
	PlayerMaster& operator=(const PlayerMaster&) = delete;

	MasterMixer* getMasterMixer() const { return mixer.get(); }

	// Null when 32 controllers exist.
	PlayerController* createPlayerController(bool noScopeBuffer);
	bool destroyPlayerController(PlayerController* controller);
	int getNumPlayerControllers() const { return (int)controllers.size(); }
	PlayerController* getPlayerController(int index) const;
	void resetQueuedPositions();

	bool start();
	bool stop(bool detachPlayers);

	bool applyNewMixerSettings(const TMixerSettings& settings, bool restartIfNeeded);
	void applySettingsToPlayerController(PlayerController& controller, const TMixerSettings& settings);
	const TMixerSettings& getCurrentSettings() const { return currentSettings; }
	void adjustSettings();

	void setUseVirtualChannels(bool on);
	void reallocateChannels(int playerChannels, int virtualChannels);
	void setMultiChannelKeyJazz(bool on);
	void setMultiChannelRecord(bool on);
	bool getMultiChannelKeyJazz() const { return multiChannelKeyJazz; }
	bool getMultiChannelRecord() const { return multiChannelRecord; }
	const unsigned char* getDefaultPanning() const { return defaultPanning; }

	// 0 and 0 unless the mixer is started and not paused.
	void getCurrentSamplePeak(int& left, int& right) const;
	const char* getCurrentDriverName() const;
	const char* getFirstDriverName() const;
	const char* getNextDriverName() const;

	static int getPreferredBufferSize();
	static int getPreferredSampleRate();
	// The preferred driver's ID, copied into storage that lives as long as
	// the program.
	static const char* getPreferredAudioDriverID();
	static int roundToNearestPowerOfTwo(int n);
	static float convertBufferSizeToMillis(unsigned sampleRate, unsigned bufferSize);

private:
	std::unique_ptr<MasterMixer> mixer;
	std::unique_ptr<MasterMixerNotificationListener> listener;
	std::vector<std::unique_ptr<PlayerController>> controllers;
	TMixerSettings currentSettings;
	std::string currentDriverName;
	unsigned requestedBufferSize;
	bool powerOfTwoBuffers;
	unsigned char defaultPanning[DEFAULT_PANNING_SIZE];
	bool multiChannelKeyJazz;
	bool multiChannelRecord;

	unsigned bufferSizeFor(unsigned requested) const;
};

#endif
