// Measures a song's play time by rendering it with mixing switched off, so
// only the replayer's row and tick logic runs.
#ifndef TRACKER_EDITING_SONGLENGTHESTIMATOR_H
#define TRACKER_EDITING_SONGLENGTHESTIMATOR_H

#include <memory>

class PlayerGeneric;
class XModule;

class SongLengthEstimator
{
public:
	explicit SongLengthEstimator(XModule* module);
	// A copy shares the song and makes its own player when first used.
	SongLengthEstimator(const SongLengthEstimator& other);
	SongLengthEstimator& operator=(const SongLengthEstimator& other);
	~SongLengthEstimator();

	// Whole seconds at 44100 Hz, rounded down; -1 without a player.
	int estimateSongLengthInSeconds();

	static constexpr int RATE = 44100;
	static constexpr unsigned BUFFER_SIZE = 1024;

private:
	std::unique_ptr<PlayerGeneric> player;
	XModule* module;
};

#endif
