// The nested modal loop under the dummy video driver: SDL events queued
// with SDL_PushEvent drive the screen through test hooks as the
// application's translation would.
#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "base/UxUIConfig.h"
#include "ui/sdl/SDL_ModalLoop.h"
#include "ui/sdl/UxMessageBox.h"
#include "ui/sdl/UxQuitSaveAlert.h"
#include "ui/support/ModalLoopFixture.h"
#include "ui/support/SDLEventRouter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
	// The buttons of the standard boxes on the 320 x 240 screen: the
	// three-button box, the two-button box's No, the Okay box's Okay.
	const UxPoint YES(90, 136), NO(160, 136), CANCEL(230, 136);
	const UxPoint NO_OF_TWO(195, 136), OKAY(160, 136);

	// The application's listener: notes what reaches it, and at a timer
	// tick whether the display is on and the question is painted.
	class ApplicationListener : public EventListenerInterface
	{
	public:
		ApplicationListener(ScreenFixture& stage) : stage(stage) {}

		// Every event that reaches the application's listener, in order; the tests clear it before
		// a run and expect only the timer tick, so keys queued during the run must not reach it.
		std::vector<EEventDescriptor> ids;
		bool displayOnAtTick = false;
		bool questionShownAtTick = false;

		int handleEvent(UxObject*, UxEvent* event) override
		{
			ids.push_back(event->getID());
			if (event->getID() == EventTimerTick)
			{
				// Sampled at the tick, during the run, so it shows whether the loop turned the
				// display on for the question even when it was off before.
				displayOnAtTick = stage.screen.isDisplayEnabled();
				// The light top-left corner of the box's frame.
				const UxColor frame = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMessageBoxContainer);
				questionShownAtTick = stage.device.pixel(15, 83) == frame.scaled(87163);
			}
			return 0;
		}

	private:
		ScreenFixture& stage;
	};

	class ModalLoopTest : public ModalLoopFixture
	{
	protected:
		// Built from the fixture's stage, which the base class sets up first; SetUp installs it as
		// the screen's listener so expectRestored can check it is back after a run.
		ApplicationListener application{ stage };

		void SetUp() override
		{
			ModalLoopFixture::SetUp();
			stage.screen.setEventListener(&application);
		}

		// Everything as before the run: no modal layer, the application's
		// listener back.
		void expectRestored()
		{
			EXPECT_EQ(nullptr, stage.screen.getModalControl());
			EXPECT_EQ(&application, stage.screen.getEventListener());
		}
	};

	// Counts any action called on it; the tests expect zero, so the modal loop must answer through
	// its own handling and leave the dialog's responder unused.
	class NeverCalledResponder : public DialogResponder
	{
	public:
		int calls = 0;
		ux_int32 ActionOkay(UxObject*) override { return ++calls; }
		ux_int32 ActionCancel(UxObject*) override { return ++calls; }
		ux_int32 ActionNo(UxObject*) override { return ++calls; }
	};
}

TEST_F(ModalLoopTest, QuitQuestionIsAnsweredByClicksOnlyWhileTimerTicksGoOn)
{
	const struct
	{
		UxPoint button;
		ux_int32 result;
	} cases[] = { { YES, 0 }, { NO, 2 }, { CANCEL, 1 } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.result);
		application.ids.clear();
		// Return, Escape, y and n are queued before the click, yet the result still follows the
		// clicked button, and the ids check below shows none of these keys reached the
		// application.
		SDLEventRouter::pushKey(SDLK_RETURN, 13);
		SDLEventRouter::pushKey(SDLK_ESCAPE, 27);
		SDLEventRouter::pushKey(SDLK_y, 'y');
		SDLEventRouter::pushKey(SDLK_n, 'n');
		SDLEventRouter::pushTimerTick();
		SDLEventRouter::pushClick(c.button);
		EXPECT_EQ(c.result, UxQuitSaveAlert(&stage.screen).runModal());
		EXPECT_EQ(std::vector<EEventDescriptor>{ EventTimerTick }, application.ids);
		EXPECT_TRUE(application.questionShownAtTick);
		expectRestored();
	}
}

TEST_F(ModalLoopTest, MessageBoxAnswersOkayAndTheCallersResponderIsLeftAlone)
{
	SDLEventRouter::pushClick(OKAY);
	EXPECT_EQ(0, UxMessageBox(&stage.screen, "Note", "Done.").runModal());
	expectRestored();

	NeverCalledResponder callers;
	UxDialogBase dialog(&stage.screen, &callers, 5, "Sure?", UxDialogBase::MessageBox_YESNO);
	SDLEventRouter::pushClick(NO_OF_TWO);
	EXPECT_EQ(1, SDL_runModalLoop(&stage.screen, &dialog)) << "the Yes/No box's No is its Cancel";
	EXPECT_EQ(0, callers.calls);
	EXPECT_EQ(&callers, dialog.getResponder());
	expectRestored();
}

TEST_F(ModalLoopTest, ShowsWhileTheDisplayIsOffAndLeavesTheCounterAsItWas)
{
	// Turned off twice, the display needs two enables to come back on; after the run it must still
	// be off, with the count left at two.
	stage.screen.enableDisplay(false);
	stage.screen.enableDisplay(false);
	SDLEventRouter::pushTimerTick();
	SDLEventRouter::pushClick(NO);
	EXPECT_EQ(2, UxQuitSaveAlert(&stage.screen).runModal());
	EXPECT_TRUE(application.displayOnAtTick);
	EXPECT_TRUE(application.questionShownAtTick);
	EXPECT_FALSE(stage.screen.isDisplayEnabled());
	stage.screen.enableDisplay(true);
	EXPECT_FALSE(stage.screen.isDisplayEnabled());
	stage.screen.enableDisplay(true);
	EXPECT_TRUE(stage.screen.isDisplayEnabled());
}

TEST_F(ModalLoopTest, QueuedMotionsArriveAsTheNewestOne)
{
	static std::vector<UxPoint> motions;
	motions.clear();
	// Sees each SDL event the loop hands on before routing it; of fifty queued motions and a click
	// only the last motion, (10 + 49, 20 + 49) = (59, 69), should get through.
	uxPlatformHooks.processSDLEvents = [](const SDL_Event& event) {
		if (event.type == SDL_MOUSEMOTION)
			motions.push_back(UxPoint(event.motion.x, event.motion.y));
		SDLEventRouter::processSDLEvents(event);
	};
	for (int i = 0; i < 50; i++)
		SDLEventRouter::pushMotion(UxPoint(10 + i, 20 + i));
	SDLEventRouter::pushClick(CANCEL);
	EXPECT_EQ(1, UxQuitSaveAlert(&stage.screen).runModal());
	EXPECT_EQ(std::vector<UxPoint>{ UxPoint(59, 69) }, motions);
}

TEST_F(ModalLoopTest, UnlocksTheUILockWhileWaitingAndTakesItBackBeforeReturning)
{
	UxMutex lock;
	// The UI lock the loop lets go of while waiting: the helper can take it, and then queue the
	// click that ends the run, only once the wait has released it.
	globalMutex = &lock;
	lock.lock();
	std::atomic<bool> helperHadLock(false);
	std::thread helper([&]() {
		lock.lock();
		helperHadLock = true;
		lock.unlock();
		SDLEventRouter::pushClick(NO);
	});
	const ux_int32 result = UxQuitSaveAlert(&stage.screen).runModal();
	helper.join();
	EXPECT_EQ(2, result);
	EXPECT_TRUE(helperHadLock);

	// Held again: another thread waits until this one lets go.
	std::atomic<bool> otherHadLock(false);
	std::thread other([&]() {
		lock.lock();
		otherHadLock = true;
		lock.unlock();
	});
	// Gives the other thread 50 ms to try; it must still be blocked, because runModal took the
	// lock back before it returned.
	SDL_Delay(50);
	EXPECT_FALSE(otherHadLock);
	lock.unlock();
	other.join();
	EXPECT_TRUE(otherHadLock);
	// Cleared so the global no longer points at this test's local lock.
	globalMutex = nullptr;
}

TEST_F(ModalLoopTest, FailingWaitAnswersCancelWithEverythingRestored)
{
	NeverCalledResponder callers;
	UxDialogBase dialog(&stage.screen, &callers, 5, "Save?", UxDialogBase::MessageBox_YESNOCANCEL);
	// Off before the run, so the check below shows the failing run still leaves the display off.
	stage.screen.enableDisplay(false);
	// Without video SDL has no event queue: waiting fails at once.
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	EXPECT_EQ(1, SDL_runModalLoop(&stage.screen, &dialog));
	expectRestored();
	EXPECT_EQ(&callers, dialog.getResponder());
	EXPECT_FALSE(stage.screen.isDisplayEnabled());
	stage.screen.enableDisplay(true);
	EXPECT_TRUE(stage.screen.isDisplayEnabled());
	// Nothing was queued and the wait failed at once, so no event reached the application.
	EXPECT_TRUE(application.ids.empty());
}
