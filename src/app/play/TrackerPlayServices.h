// What the play and record logic and the zaps need of the Tracker, passed
// on to it: the Tracker's own refreshes keep their results (whether a
// display changed), so it does not take the services' interface itself.
#ifndef TRACKER_TRACKERPLAYSERVICES_H
#define TRACKER_TRACKERPLAYSERVICES_H

#include "app/play/TrackerServices.h"

class Tracker;

class TrackerPlayServices final : public TrackerServices
{
public:
	explicit TrackerPlayServices(Tracker& tracker) : tracker(tracker) {}

	TrackerPlayServices(const TrackerPlayServices&) = delete;
	TrackerPlayServices& operator=(const TrackerPlayServices&) = delete;

	PlayerController* getPlayerController() override;
	ModuleEditor* getModuleEditor() override;
	PlayerMaster* getPlayerMaster() override;
	PatternEditorControl* getPatternEditorControl() override;
	RecorderLogic& getRecorderLogic() override;
	const qb_ubyte* getMuteChannels() override;

	void initPlayback() override;
	bool checkForChanges(ModuleEditor* document) override;
	void ensureSongStopped(bool resetMainVolume, bool suspend) override;
	int getInstrumentToPlay(int note, PlayerController*& controller) override;
	bool isActiveEditing() override;
	bool shouldFollowSong() override;
	bool isEditingCurrentOrderlistPattern() override;
	int getOrderListBoxIndex() override;
	void setOrderListIndex(int index) override;
	void setChanged() override;
	void signalWaitState(bool wait) override;
	void resetRecorderRange() override;

	void updatePattern(bool repaint) override;
	void updateSongRow(bool repaint) override;
	void updateSpeed(bool repaint) override;
	void updateSongInfo(bool repaint) override;
	void updateSongPosition(int order, int row, bool fast) override;
	void pauseScreenUpdates(bool pause) override;
	void repaintScreen() override;
	void paintPatternView() override;

private:
	Tracker& tracker;
};

#endif
