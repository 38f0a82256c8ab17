// The channel scopes read the player controller while SDL's dummy device
// plays on its own thread: polling, painting and re-attaching must not
// race with the mixer. ThreadSanitizer runs this (./run-tests --tsan).
#include "editing/LoopedSquare.h"
#include "app/views/ScopesControl.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"

#include "quibbplay/model/XModule.h"
#include "base/UxMutex.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int CHANNELS = 32;

// 32 channels that each start a looped sample at row 0 and again every
// fourth row, so that the mixer keeps changing its voices.
void prepareBusySong(ModuleEditor& document)
{
	putLoopedSquare(document, 2048, 40, 70);
	XModule& song = *document.getModule();
	TXMPattern* pattern = document.getPattern(0, false);
	pattern->allocate(64, CHANNELS, 2);
	for (int row = 0; row < 64; row += 4)
		for (int c = 0; c < CHANNELS; c++)
		{
			pattern->cell(row, c)[0] = (qb_ubyte)(25 + (row + c) % 48);
			pattern->cell(row, c)[1] = 1;
		}
	song.header.orders[0] = 0;
	song.header.orderCount = 1;
	song.header.patternCount = 1;
	song.header.channelCount = CHANNELS;
	song.header.speed = 2;
}

TEST(ScopesThreads, PollAndPaintWhileTheDevicePlays)
{
	PlayerMaster master(1);
	PlayerController* controller = master.createPlayerController(false);
	ModuleEditor document;
	prepareBusySong(document);
	controller->attachModuleEditor(&document);
	document.setPlayerCriticalSection(controller->getCriticalSection());
	ASSERT_TRUE(master.start()) << "SDL dummy audio";
	controller->playSong(0, 0, nullptr);

	ScreenFixture stage;
	ScopesControl* scopes = new ScopesControl(10004, &stage.screen, &stage.listener, UxPoint(0, 0), UxSize(320, 64));
	stage.screen.addControl(scopes);
	scopes->setNumChannels(CHANNELS);
	scopes->attachSource(controller);
	UxMutex uiLock;
	int repaints = 0;
	for (int tick = 0; tick < 2000; tick++)
	{
		uiLock.lock();
		if (tick % 100 == 0)
			scopes->attachSource(controller);
		scopes->setAppearance(tick % 3);
		if (scopes->needsUpdate())
		{
			stage.screen.paintControl(scopes, true);
			repaints++;
		}
		uiLock.unlock();
	}
	EXPECT_GT(repaints, 0);
	EXPECT_TRUE(controller->isPlaying());
	controller->stop();
	EXPECT_TRUE(master.stop(true));
}
}
