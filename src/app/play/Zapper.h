// The four zap commands: everything, the song, the instruments, or the
// current pattern.
#ifndef TRACKER_ZAPPER_H
#define TRACKER_ZAPPER_H

class TrackerServices;

class Zapper
{
public:
	static constexpr int NEW_SONG_BPM = 125;
	static constexpr int NEW_SONG_SPEED = 6;

	explicit Zapper(TrackerServices& tracker) : tracker(tracker) {}

	// Asks first whether a changed song may go; a cancel changes nothing.
	void zapAll();
	// Patterns and order list; instruments stay.
	void zapSong();
	// Instruments and samples; patterns and playback stay.
	void zapInstruments();
	// The current pattern's cells, without undo; the song counts as
	// changed.
	void zapPattern();

private:
	TrackerServices& tracker;

	void begin(bool stopPlayback);
	void end();
	void replaceSong(bool clearInstruments);
	int newSongChannels();
};

#endif
