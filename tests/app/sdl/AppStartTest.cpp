// Starting and ending the whole program: the quit keys and closing the
// window end appMain with 0 after the quitting event; events before the
// screen exists are dropped; a file on the command line is opened
// relative to the start directory and followed by a Return; without a
// joystick the program runs and says so; TERM ends it orderly and keeps
// the settings.
#include "app/support/AppHarness.h"
#include "app/support/SettingsFormTesting.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/screen/Tracker.h"
#include "app/sdl/FrontEnd.h"
#include "app/sdl/SDLEventLoop.h"
#include "ui/UxScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <unistd.h>

namespace
{
	using Ids = std::vector<EEventDescriptor>;

	std::string caption()
	{
		char* title = nullptr;
		char* icon = nullptr;
		SDL_WM_GetCaption(&title, &icon);
		return title ? title : "";
	}

	// Runs the test's body in a directory and returns to the one before.
	class InDirectory
	{
	public:
		explicit InDirectory(const std::string& directory)
		{
			char buffer[4096];
			previous = getcwd(buffer, sizeof(buffer)) ? buffer : "/";
			EXPECT_EQ(0, chdir(directory.c_str()));
		}
		~InDirectory() { EXPECT_EQ(0, chdir(previous.c_str())); }

	private:
		std::string previous;
	};
}

TEST(AppStartTest, QuitKeysAndClosingTheWindowEndTheProgramAfterTheQuittingEvent)
{
	struct QuitCase
	{
		const char* what;
		std::function<void(AppHarness&)> quit;
	};
	const QuitCase cases[] = {
		// The quit keys ask first; Return answers Yes.
		{ "Ctrl+Q",
		  [](AppHarness& h) {
			  h.pushKey(true, SDLK_q, 24, 17, KMOD_LCTRL);
			  h.pushKey(true, SDLK_RETURN, 36, 13);
		  } },
		{ "Alt+F4",
		  [](AppHarness& h) {
			  h.pushKey(true, SDLK_F4, 70, 0, KMOD_LALT);
			  h.pushKey(true, SDLK_RETURN, 36, 13);
		  } },
		{ "window closed", [](AppHarness& h) { h.pushQuit(); } },
	};
	for (const QuitCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		AppHarness app;
		EXPECT_EQ(0, app.run({}, [&c](AppHarness& h) {
			h.clearEvents();
			c.quit(h);
			EXPECT_TRUE(h.waitUntilDone());
		}));
		const Ids ids = idsOf(app.eventsWithoutTicks());
		ASSERT_FALSE(ids.empty());
		EXPECT_EQ(EventQuitting, ids.back());
		EXPECT_EQ(1, std::count(ids.begin(), ids.end(), EventQuitting));
	}
}

TEST(AppStartTest, EventsBeforeTheScreenExistsAreDropped)
{
	AppHarness app;
	UxEvent early(EventTimerTick);
	RaiseEventSerialized(&early);
	EXPECT_TRUE(app.events().empty());
	EXPECT_EQ(0, app.run({}, [](AppHarness&) {}));
	app.clearEvents();
	RaiseEventSerialized(&early);
	EXPECT_TRUE(app.events().empty());
}

TEST(AppStartTest, FileOnTheCommandLineOpensRelativeToTheStartDirectoryThenReturn)
{
	TempDirectory songs;
	writeFileIn(songs, "tune.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	InDirectory start(songs.path());
	AppHarness app;
	std::string title, shownName;
	EXPECT_EQ(0, app.run({ "tune.xm" }, [&](AppHarness& h) {
		h.inspect([&] {
			title = caption();
			shownName = myTracker->getWindowTitleName().getStrBuffer();
		});
	}));
	const std::vector<DeliveredEvent> events = app.events();
	ASSERT_GE(events.size(), 2u);
	EXPECT_EQ(EventOpenFile, events[0].id);
	EXPECT_EQ(sizeof(void*), events[0].event.getDataSize());
	EXPECT_EQ(EventKeyPress, events[1].id);
	EXPECT_EQ(13, events[1].event.getWord(0));
	EXPECT_EQ(0, events[1].event.getWord(1));
	EXPECT_EQ(0, events[1].event.getWord(2));
	EXPECT_EQ("QuibbTracker - tune.xm", title);
	EXPECT_EQ("tune.xm", shownName);
}

TEST(AppStartTest, WithoutAFileTheCaptionNamesTheUntitledSong)
{
	AppHarness app;
	std::string title;
	EXPECT_EQ(0, app.run({}, [&title](AppHarness& h) { h.inspect([&title] { title = caption(); }); }));
	EXPECT_EQ("QuibbTracker - Untitled.xm", title);
}

TEST(AppStartTest, RunsWithoutAJoystickAndSaysSo)
{
	AppHarness app;
	setenv("SDL_JOYSTICK_DEVICE", (app.home().path() + "/no-such-joystick").c_str(), 1);
	::testing::internal::CaptureStderr();
	const int result = app.run({}, [](AppHarness&) {});
	const std::string error = ::testing::internal::GetCapturedStderr();
	unsetenv("SDL_JOYSTICK_DEVICE");
	EXPECT_EQ(0, result);
	EXPECT_EQ(0u, error.find("No joystick: ")) << error;
	EXPECT_NE(std::string::npos, error.find("joystick input is off.\n")) << error;
}

// TERM ends the loop at its next wake-up and the normal teardown runs,
// without the shut-down's questions (no quitting event) and without a
// backup of the unchanged song, but with the settings written as any end
// writes them, a value changed in the run among them; the process can
// start the program again.
TEST(AppStartTest, TermEndsTheProgramOrderlyKeepsTheSettingsAndItCanRunAgain)
{
	AppHarness app;
	std::string error;
	bool prospective = false;
	EXPECT_EQ(0, app.run({}, [&error, &prospective](AppHarness& h) {
		h.inspect([&prospective] {
			prospective = !myTracker->getProspectiveMode();
			myTracker->setProspectiveMode(prospective, false);
		});
		::testing::internal::CaptureStderr();
		raise(SIGTERM);
	}));
	error = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ("\nTERM signal received.\n", error);
	const Ids ids = idsOf(app.eventsWithoutTicks());
	EXPECT_EQ(0, std::count(ids.begin(), ids.end(), EventQuitting));
	EXPECT_EQ(std::vector<std::string>{ ".quibbtracker_config" }, app.home().entries());
	TrackerSettingsDatabase written;
	ASSERT_TRUE(readDatabase(written, readFileBytes(app.home().file(".quibbtracker_config"))));
	ASSERT_TRUE(written.hasKey("PROSPECTIVE"));
	EXPECT_EQ(prospective ? 1 : 0, written.restore("PROSPECTIVE")->getIntValue());

	AppHarness again;
	EXPECT_EQ(0, again.run({}, [](AppHarness& h) { h.waitTicks(2); }));
	EXPECT_EQ(EventQuitting, idsOf(again.eventsWithoutTicks()).back());
}

// "-fullscreen" starts in full screen and is handed to the Tracker, so that
// applying the stored settings later keeps it.
TEST(AppStartTest, FullScreenRequestReachesTheTracker)
{
	struct FullScreenCase
	{
		std::vector<std::string> arguments;
		bool requested;
	};
	for (const FullScreenCase& c : { FullScreenCase { {}, false }, FullScreenCase { { "-fullscreen" }, true } })
	{
		AppHarness app;
		bool requested = !c.requested, fullScreen = !c.requested;
		EXPECT_EQ(0, app.run(c.arguments, [&](AppHarness& h) {
			h.inspect([&] {
				requested = myTracker->isFullScreenRequested();
				fullScreen = myTracker->getScreen()->isFullScreen();
			});
		}));
		EXPECT_EQ(c.requested, requested);
		EXPECT_EQ(c.requested, fullScreen);
	}
}
