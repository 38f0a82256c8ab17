// The application's play commands on the current document's controller:
// song, pattern, position, row and trace plays, stopping, continuing after
// the user picked another order or pattern, and the live switch that queues
// such picks for the next pattern end instead of restarting.
#ifndef TRACKER_PLAYERLOGIC_H
#define TRACKER_PLAYERLOGIC_H

class PlayerController;
class TrackerServices;

class PlayerLogic
{
public:
	explicit PlayerLogic(TrackerServices& tracker) : tracker(tracker) {}

	void setStopOtherPlayers(bool on) { stopOtherPlayers = on; }
	bool getStopOtherPlayers() const { return stopOtherPlayers; }
	void setLiveSwitch(bool on);
	bool getLiveSwitch() const { return liveSwitch; }
	bool isTracePlaying() const { return tracePlaying; }
	bool isRowPlaying() const { return rowPlaying; }

	void playSong(int row = 0);
	void playPattern();
	void playPosition(bool rowOnly = false);
	void playRow();
	void playTrace();
	void finishTraceAndRowPlay();
	void stopSong();
	static void stopPlayer(PlayerController& controller);
	// Pauses every controller of the master but the current one.
	void stopAll();
	void ensureSongStopped(bool resetMainVolume, bool suspend);
	void ensureSongPlaying(bool continuePlayback);
	void continuePlayingSong();
	void continuePlayingPattern();
	static void playNote(PlayerController& controller, unsigned char channel, int note, int instrument, int volume = -1);

private:
	// Marks an order-list index in the stored position of a trace.
	static constexpr int ORDER_LIST_POSITION = 0x10000;

	TrackerServices& tracker;
	bool liveSwitch = false;
	bool stopOtherPlayers = false;
	bool tracePlaying = false;
	int storedRow = 0;
	int storedPosition = 0;
	bool rowPlaying = false;

	PlayerController& controller();
	int currentPattern();
	int cursorRow();
	void prepare(bool initPlayback);
	bool isPlayingPatternOnly();
	void storePosition();
	void restorePosition();
};

#endif
