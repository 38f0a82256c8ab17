// The play and record logic over a scripted application: a real player
// master and controller on a driver that mixes a buffer whenever the mixer
// waits (or on SDL's device), the document with a song of 3 orders of 8 rows, and the pattern
// view on a memory screen. The host's answers (follow, focus, active
// editing, the prompt) are plain fields; the display calls it receives are
// recorded in order.
#ifndef QUIBBTEST_TRACKER_PLAYLOGICFIXTURE_H
#define QUIBBTEST_TRACKER_PLAYLOGICFIXTURE_H

#include "editing/SteppingDriver.h"
#include "ui/support/AnsweringListener.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/PatternEditorControl.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/play/TrackerServices.h"
#include "app/play/Zapper.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PlayLogicFixture : public ::testing::Test, public TrackerServices
{
protected:
	static constexpr int ROWS = 8;
	static constexpr int ORDERS = 3;

	struct Heard
	{
		int order, row, tick;
	};

	PlayLogicFixture() : PlayLogicFixture(false) {}
	// sdlAudio: the master opens SDL's device, whose thread mixes; mix()
	// then does nothing useful.
	explicit PlayLogicFixture(bool sdlAudio);
	~PlayLogicFixture() override;

	// Every pattern p (0..2) holds note 49 of instrument 1 on channel 0 of
	// row 0.
	void startPlayback();
	void mix(int buffers);
	Heard heard();
	// The order-list entry and the pattern it names become current.
	void selectOrder(int order);
	void selectPattern(int pattern);
	const qb_ubyte* cell(int pattern, int channel, int row);
	bool called(const std::string& call) const;

	// TrackerServices.
	PlayerController* getPlayerController() override { return controller; }
	ModuleEditor* getModuleEditor() override { return &document; }
	PlayerMaster* getPlayerMaster() override { return &master; }
	PatternEditorControl* getPatternEditorControl() override { return view; }
	RecorderLogic& getRecorderLogic() override { return recorder; }
	const qb_ubyte* getMuteChannels() override { return mutes; }
	void initPlayback() override;
	bool checkForChanges(ModuleEditor*) override;
	void ensureSongStopped(bool resetMainVolume, bool suspend) override;
	int getInstrumentToPlay(int, PlayerController*&) override { return instrumentToPlay; }
	bool isActiveEditing() override { return activeEditing; }
	bool shouldFollowSong() override { return follow; }
	bool isEditingCurrentOrderlistPattern() override { return editingOrderPattern; }
	int getOrderListBoxIndex() override { return document.currentOrderIndex; }
	void setOrderListIndex(int index) override;
	void setChanged() override { document.setChanged(); }
	void signalWaitState(bool wait) override;
	void resetRecorderRange() override { calls.push_back("recorderRange"); }
	void updatePattern(bool) override;
	void updateSongRow(bool) override { calls.push_back("songRow"); }
	void updateSpeed(bool) override { calls.push_back("speed"); }
	void updateSongInfo(bool) override { calls.push_back("songInfo"); }
	void updateSongPosition(int order, int row, bool) override;
	void pauseScreenUpdates(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
	void repaintScreen() override { calls.push_back("repaint"); }
	void paintPatternView() override { calls.push_back("paintView"); }

	SteppingDriver driver;
	PlayerMaster master;
	ModuleEditor document;
	PlayerController* controller;
	ScreenFixture stage;
	AnsweringListener owner;
	PatternEditorControl* view;
	RecorderLogic recorder{*this};
	PlayerLogic logic{*this};
	Zapper zapper{*this};
	qb_ubyte mutes[PlayerController::MAX_CHANNELS] = {};

	// The host's answers.
	bool follow = true;
	bool activeEditing = false;
	bool editingOrderPattern = true;
	bool keepChanges = true;
	int instrumentToPlay = 1;
	bool waitCursor = false;
	std::vector<std::string> calls;
};

#endif
