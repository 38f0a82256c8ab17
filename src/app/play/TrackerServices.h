// What the play and record logic and the zaps reach of the application:
// the current document with its controller and pattern view, the player
// master, the displays they keep up to date and the user's answers. The
// application implements it; tests give a scripted one.
#ifndef TRACKER_TRACKERSERVICES_H
#define TRACKER_TRACKERSERVICES_H

#include "quibbplay/core/BasicTypes.h"

class ModuleEditor;
class PatternEditorControl;
class PlayerController;
class PlayerMaster;
class RecorderLogic;

class TrackerServices
{
public:
	virtual ~TrackerServices() = default;

	virtual PlayerController* getPlayerController() = 0;
	virtual ModuleEditor* getModuleEditor() = 0;
	virtual PlayerMaster* getPlayerMaster() = 0;
	virtual PatternEditorControl* getPatternEditorControl() = 0;
	virtual RecorderLogic& getRecorderLogic() = 0;
	// One byte per channel, non-zero muted.
	virtual const qb_ubyte* getMuteChannels() = 0;

	// Resets the remembered play positions, the play-time counter and the
	// recorder.
	virtual void initPlayback() = 0;
	// For a changed document asks to save, discard or cancel; false on
	// cancel.
	virtual bool checkForChanges(ModuleEditor* document) = 0;
	virtual void ensureSongStopped(bool resetMainVolume, bool suspend) = 0;
	// 1-based instrument for a note key from the list with the focus (it may
	// switch the controller), 0 with the pattern editor's instrument off,
	// -1 when it previewed a sample itself.
	virtual int getInstrumentToPlay(int note, PlayerController*& controller) = 0;
	// A list entry or text field is being edited.
	virtual bool isActiveEditing() = 0;
	// No order or pattern queued and follow song on.
	virtual bool shouldFollowSong() = 0;
	virtual bool isEditingCurrentOrderlistPattern() = 0;
	virtual int getOrderListBoxIndex() = 0;
	virtual void setOrderListIndex(int index) = 0;
	virtual void setChanged() = 0;
	virtual void signalWaitState(bool wait) = 0;
	// The hard-disk recorder renders the whole song again.
	virtual void resetRecorderRange() = 0;

	virtual void updatePattern(bool repaint) = 0;
	virtual void updateSongRow(bool repaint) = 0;
	virtual void updateSpeed(bool repaint) = 0;
	virtual void updateSongInfo(bool repaint) = 0;
	// -1 takes the controller's position.
	virtual void updateSongPosition(int order, int row, bool fast) = 0;
	virtual void pauseScreenUpdates(bool pause) = 0;
	virtual void repaintScreen() = 0;
	virtual void paintPatternView() = 0;
};

#endif
