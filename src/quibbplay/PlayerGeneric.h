// A self-contained handle on playback: it owns a master mixer and one
// player, and remembers every setting even before either exists. Its main
// use is offline rendering (exportToWAV), which builds a temporary mixer and
// player of its own and renders a range of orders into a WAV file or into
// any driver the caller hands in; its live operations form a complete,
// simpler playback interface.
//
// Threads: everything runs on the calling thread. While playing live, the
// player is pulled on the driver's audio thread and the setters are plain
// stores.
#ifndef QUIBBPLAY_PLAYERGENERIC_H
#define QUIBBPLAY_PLAYERGENERIC_H

#include "quibbplay/audio/MasterMixer.h"
#include "quibbplay/mixer/MixerSettings.h"
#include "quibbplay/replayer/PlayModeSettings.h"
#include "quibbplay/replayer/PlayerBase.h"

#include <memory>
#include <string>

class AudioDriverBase;
class AudioDriverInterface;
class XModule;

class PlayerGeneric
{
public:
	// Keeps the facade's sizes in step with its mixer.
	class MixerNotificationListener : public MasterMixer::MasterMixerNotificationListener
	{
	public:
		explicit MixerNotificationListener(PlayerGeneric& owner) : owner(owner) {}
		void masterMixerNotification(MasterMixer::MasterMixerNotifications notification) override;

	private:
		PlayerGeneric& owner;
	};

	// The longest offline render unless set otherwise, in milliseconds.
	static constexpr qb_uint32 DEFAULT_RENDER_LIMIT = 60 * 60 * 1000;

	// audioDriver may be null (the mixer then uses the driver chosen by
	// name); it stays owned by the caller.
	PlayerGeneric(qb_sint32 mixFrequency, AudioDriverInterface* audioDriver = nullptr);
	~PlayerGeneric();

	PlayerGeneric(const PlayerGeneric&) = delete;
	PlayerGeneric& operator=(const PlayerGeneric&) = delete;

	// 0 for every song this system loads, -1 for none.
	static qb_sint32 getPreferredPlayerType(const XModule* module);
	// A new player for the song, owned by the caller; null for none.
	PlayerBase* getPreferredPlayer(const XModule* module) const;

	qb_sint32 startPlaying(XModule* module, bool repeat = false, qb_uint32 startPosition = 0, qb_uint32 startRow = 0,
		qb_sint32 numChannels = -1, const qb_ubyte* customPanning = nullptr, bool idle = false, qb_sint32 patternIndex = -1,
		bool playOneRowOnly = false);
	void stopPlaying();
	void pausePlaying();
	qb_sint32 resumePlaying();
	// Takes the mixer's rate and buffer size over into the facade and the
	// player.
	void adjustSettings();

	// The settings a player takes when it is made; kept while no player
	// exists, and changed on the live player too.
	struct Settings
	{
		MixerSettings::ResamplerTypes resamplerType = MixerSettings::ResamplerNearest;
		PlayModeSettings::PlayModes playMode = PlayModeSettings::PlayModeAuto;
		bool options[PlayModeSettings::PlayModeOptionLast] = {true, false, true};
		bool idle = false;
		bool repeat = false;
		bool disableMixing = false;
		bool allowFilters = false;
		bool resetOnStop = false;
		bool resetMainVolumeOnStartPlay = true;
		qb_sint32 masterVolume = 256;
		qb_sint32 panningSeparation = 256;

		// What an offline render's player takes; its options, panning
		// separation and main-volume flag stay the player's defaults, so a
		// render does not depend on how the live player is set up.
		void applyToRender(PlayerBase& player, qb_uint32 bufferSize) const;
		// Everything, for the live player.
		void applyTo(PlayerBase& player, qb_uint32 bufferSize) const;
	};

	void setResamplerType(MixerSettings::ResamplerTypes type) { change(settings.resamplerType, type, &PlayerBase::setResamplerType); }
	void setResamplerType(bool interpolate, bool ramping);
	MixerSettings::ResamplerTypes getResamplerType() const { return current(settings.resamplerType, &PlayerBase::getResamplerType); }
	void setPlayMode(PlayModeSettings::PlayModes mode) { change(settings.playMode, mode, &PlayerBase::setPlayMode); }
	PlayModeSettings::PlayModes getPlayMode() const { return current(settings.playMode, &PlayerBase::getPlayMode); }
	void enable(PlayModeSettings::PlayModeOptions option, bool on);
	bool isEnabled(PlayModeSettings::PlayModeOptions option) const;
	void setIdle(bool idle) { change(settings.idle, idle, &PlayerBase::setIdle); }
	bool isIdle() const { return current(settings.idle, &PlayerBase::isIdle); }
	void setRepeat(bool repeat) { change(settings.repeat, repeat, &PlayerBase::setRepeat); }
	bool isRepeating() const { return current(settings.repeat, &PlayerBase::isRepeating); }
	void setDisableMixing(bool disable) { change(settings.disableMixing, disable, &PlayerBase::setDisableMixing); }
	void setAllowFilters(bool allow) { change(settings.allowFilters, allow, &PlayerBase::setAllowFilters); }
	bool getAllowFilters() const { return current(settings.allowFilters, &PlayerBase::getAllowFilters); }
	void setMasterVolume(qb_sint32 volume) { change(settings.masterVolume, volume, &PlayerBase::setMasterVolume); }
	qb_sint32 getMasterVolume() const { return current(settings.masterVolume, &PlayerBase::getMasterVolume); }
	void setPanningSeparation(qb_sint32 separation) { change(settings.panningSeparation, separation, &PlayerBase::setPanningSeparation); }
	qb_sint32 getPanningSeparation() const { return current(settings.panningSeparation, &PlayerBase::getPanningSeparation); }
	void resetOnStop(bool on) { change(settings.resetOnStop, on, &PlayerBase::setResetOnStop); }
	void resetMainVolumeOnStartPlay(bool on) { change(settings.resetMainVolumeOnStartPlay, on, &PlayerBase::setResetMainVolumeOnStartPlay); }

	// Mixer settings.
	void setSampleShift(qb_sint32 shift);
	qb_sint32 getSampleShift() const;
	qb_sint32 getMixFrequency() const;
	void setPeakAutoAdjust(bool on) { peakAutoAdjust = on; }
	void setNumMaxVirChannels(qb_sint32 channels) { numMaxVirChannels = channels; }
	qb_sint32 getNumMaxVirChannels() const { return numMaxVirChannels; }

	// In frames; with power-of-two compensation the mixer gets the next
	// power of two up to 32768.
	qb_sint32 setBufferSize(qb_uint32 frames);
	qb_uint32 getBufferSize() const { return bufferSize; }
	qb_sint32 setPowerOfTwoCompensationFlag(bool on);
	bool getPowerOfTwoCompensationFlag() const { return powerOfTwoCompensation; }
	qb_uint32 beatPacketsToBufferSize(qb_uint32 packets) const;
	qb_sint32 adjustBufferSize(qb_uint32 packets);
	qb_sint32 adjustFrequency(qb_uint32 rate);
	bool setCurrentAudioDriverByName(const char* name);
	const char* getCurrentAudioDriverName() const;

	// Forwarded to the player; nothing, 0 or false without one.
	void restart(qb_uint32 startPosition = 0, qb_uint32 startRow = 0, bool resetMixer = true, const qb_ubyte* customPanning = nullptr,
		bool playOneRowOnly = false);
	void reset();
	void resetAllSpeed();
	void setPatternToPlay(qb_sint32 pattern);
	bool hasSongHalted() const;
	qb_sint32 getLastUnvisitedPosition() const;
	qb_sint64 getSyncCount() const;
	void nextPattern();
	void lastPattern();
	void setPatternPos(qb_uint32 position, qb_uint32 row = 0, bool resetChannels = true, bool resetFX = true);
	bool grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const;
	void setPanning(qb_ubyte channel, qb_ubyte panning);
	qb_uint32 getNumAllocatedChannels() const;
	qb_sint32 getNumActiveChannels() const;
	void resetChannels();
	qb_sint64 getSampleCounter() const;
	void resetSampleCounter();
	qb_sint32 getSyncSampleCounter() const { return 0; }

	// The player's state at the beat packet being heard.
	qb_sint32 getOrder() const;
	qb_sint32 getRow() const;
	qb_sint32 getSpeed() const;
	qb_sint32 getTempo() const;
	void getPosition(qb_sint32& order, qb_sint32& row) const;
	void getPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick) const;
	qb_sint32 getSongMainVolume() const;
	qb_sint32 getCurrentBeatIndex() const;

	// Forwarded to the mixer.
	qb_sint32 getCurrentSamplePosition() const;
	qb_sint32 getCurrentSample(qb_sint32 position, qb_sint32 channel) const;
	qb_sint32 getCurrentSamplePeak(qb_sint32 position, qb_sint32 channel) const;
	bool isPlaying() const;
	bool isPaused() const;
	bool isInitialized() const;

	// Renders orders startOrder..endOrder (-1: to the end) of a song through
	// a temporary mixer and player into fileName, or into preferredDriver
	// when given (the caller keeps it). mutingArray mutes channel i when
	// entry i is 1; timestampArray (one entry per order) receives the frame
	// at which each order was first heard, -1 for orders never reached.
	// Returns the frames rendered, or -1: no song, no buffer size, a start
	// order outside the song, or a file that could not be written; -7 when
	// memory ran out for the mixer's resampler. A render
	// stops at the render limit (a song may loop forever); it is then
	// reported by wasRenderTruncated.
	qb_sint32 exportToWAV(const SYSCHAR* fileName, XModule* module, qb_sint32 startOrder = 0, qb_sint32 endOrder = -1,
		const qb_ubyte* mutingArray = nullptr, qb_uint32 mutingNumChannels = 0, const qb_ubyte* customPanning = nullptr,
		AudioDriverBase* preferredDriver = nullptr, qb_sint32* timestampArray = nullptr);
	// The longest render in milliseconds of audio (DEFAULT_RENDER_LIMIT).
	void setRenderLimit(qb_uint32 milliseconds) { renderLimit = milliseconds; }
	qb_uint32 getRenderLimit() const { return renderLimit; }
	bool wasRenderTruncated() const { return renderTruncated; }
	// The master volume that brings a measured peak (of the sum before the
	// output shift) to full scale; 256 without a peak.
	static qb_sint32 masterVolumeForPeak(qb_sint32 peak, qb_sint32 sampleShift);

	// The player in use, or null (for callers that need its full interface).
	PlayerBase* getPlayer() const { return player.get(); }

private:
	Settings settings;
	std::unique_ptr<MixerNotificationListener> mixerListener;
	std::unique_ptr<PlayerBase> player;
	std::unique_ptr<MasterMixer> mixer;
	qb_uint32 mixFrequency;
	AudioDriverInterface* audioDriver;
	qb_uint32 bufferSize;
	qb_sint32 sampleShift;
	bool powerOfTwoCompensation;
	std::string audioDriverName;
	bool paused;
	bool peakAutoAdjust;
	qb_sint32 numMaxVirChannels;
	qb_uint32 renderLimit;
	bool renderTruncated;

	// A setting changes at once on a live player; a player made later takes
	// it from the stored settings.
	template <typename T, typename Setter>
	void change(T& setting, T value, Setter setter)
	{
		setting = value;
		if (player)
			(player.get()->*setter)(value);
	}
	// The live player's value, else the stored one.
	template <typename T, typename Getter>
	T current(const T& setting, Getter getter) const
	{
		return player ? (player.get()->*getter)() : setting;
	}

	// The index of the beat packet being heard.
	qb_uint32 audibleBeatIndex() const;
	qb_uint32 renderLimitFrames() const;
};

#endif
