// The recording scenarios with the play-logic fixture's scripted host.
#include "PlayLogicFixture.h"
#include "RecordingScenarios.h"

namespace
{
// Binds the shared recording scenarios to the fixture: each host part returns the fixture's
// document, controller, view or logic.
class RecorderLogicTest : public PlayLogicFixture, public RecordingScenarios
{
protected:
	void SetUp() override
	{
		startPlayback();
		// prepareRecording needs the audio already started.
		prepareRecording();
	}

	ModuleEditor& song() override { return document; }
	PlayerController& player() override { return *controller; }
	PatternEditorControl& patternView() override { return *view; }
	PlayerLogic& playLogic() override { return logic; }
	RecorderLogic& recordLogic() override { return recorder; }
	void mixBuffers(int buffers) override { mix(buffers); }
	void focusView(bool focused) override
	{
		// Quiet focus events go straight to the view rather than through a screen.
		UxEvent focus(focused ? EventFocusInQuiet : EventFocusOutQuiet);
		view->dispatchEvent(&focus);
	}
	void followSong(bool on) override { follow = on; }
	void moveToOrder(int order) override { selectOrder(order); }
	// The master's channels hold the virtual ones already.
	void playOnVirtualChannels() override { controller->setUseVirtualChannels(true); }
};

TEST_F(RecorderLogicTest, KeysFollowTheRecordingRules)
{
	keysFollowTheRecordingRules();
}

TEST_F(RecorderLogicTest, HeldKeysAndChordsOnVirtualChannels)
{
	heldKeysAndChordsOnVirtualChannels();
}

TEST_F(RecorderLogicTest, LiveNotesAndKeyOffsLandOnTheHeardRow)
{
	liveNotesAndKeyOffsLandOnTheHeardRow();
	// The scenario ends with a key-off on row 7 of order 1, and the host must have been told that
	// position.
	EXPECT_TRUE(called("position 1 7"));
}
}
