// The main screen of the Tracker over a 32-channel, 256-row song, through
// SDL's dummy video driver: a full repaint and push of the screen (16 bpp
// unscaled as on the handheld, 32 bpp scaled by 2); the timer tick's song
// following while the song plays (the player one row on, mixed on a
// deterministic driver outside the timing; the cursor and pattern view
// follow and the screen is pushed once), aim 1 ms; a tick with nothing
// changed (the song stopped, nothing painted or pushed), aim a few us and
// no heap allocation (counted below); start-up to the first frame (the
// screen built, the 120 built-in settings applied, the screen painted;
// audio on the dummy driver), aim 50 ms; applying the settings against a
// copy that differs in one key, aim 1 ms; one step of a slider of the
// configuration screen (the key stored, all ten pages refreshed, the
// screen's frame painted and the screen pushed), aim 2 ms.
#include "allocation/AllocationWatch.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "editing/SteppingDriver.h"
#include "app/support/ScriptedQuestions.h"
#include "app/support/TemporaryHome.h"

#include "app/views/PatternEditorControl.h"
#include "app/play/PlayerLogic.h"
#include "app/screen/TabManager.h"
#include "app/screen/Tracker.h"
#include "app/configuration/SectionSettings.h"
#include "app/configuration/TabPageIO_1.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxScreen.h"
#include "ui/UxSlider.h"
#include "ui/sdl/UxDisplayDeviceFB.h"

#include "quibbplay/model/XModule.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
	constexpr qb_uword CHANNELS = 32;
	constexpr qb_uint32 ROWS = 256;

	std::vector<qb_ubyte> fullSong()
	{
		XMBuilder::Song song;
		song.title = "benchmark";
		song.channels = CHANNELS;
		song.orders = {0};
		XMBuilder::Pattern pattern(ROWS);
		for (qb_uint32 r = 0; r < ROWS; r++)
		{
			for (qb_uint32 c = 0; c < CHANNELS; c++)
				pattern.set(r, c, {(qb_ubyte)(1 + (r + c) % 96), 1, 0x40, 0x0C, (qb_ubyte)r});
		}
		song.patterns = {pattern};
		XMBuilder::Sample sample;
		sample.values = {10, -10};
		song.instruments = {XMBuilder::Instrument(sample)};
		return XMBuilder::bytes(song);
	}

	// The program's objects in its teardown order: the documents outlive
	// the screen.
	struct Stage
	{
		// audioDriver: null plays on SDL's dummy driver; a given one stays
		// the caller's.
		Stage(ux_int32 bpp, ux_int32 scale, AudioDriverInterface* audioDriver = nullptr) : audioDriver(audioDriver)
		{
			setenv("SDL_VIDEODRIVER", "dummy", 0);
			setenv("SDL_AUDIODRIVER", "dummy", 0);
			SDL_Init(SDL_INIT_VIDEO);
			device.reset(new UxDisplayDeviceFB(surface, UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, scale, bpp,
			                                   false, UxDisplayDevice::ORIENTATION_NORMAL, false));
			const std::string path = writeFileIn(directory, "song.xm", fullSong());
			build();
			tracker->getModuleEditor()->openSong(path.c_str());
			tracker->startUp(true);
			tracker->updateSongInfo(false);
			tracker->updateSpeed(false);
		}

		~Stage()
		{
			tearDown();
			device.reset();
			SDL_Quit();
		}

		// A Tracker on the screen, not started; its questions answer at
		// once.
		void build()
		{
			tracker.reset(new Tracker(audioDriver));
			// The settings name a given driver, so that start-up keeps it.
			if (audioDriver)
				tracker->getSettingsDatabase()->store("AUDIODRIVER", UxString(audioDriver->getDriverID()));
			tracker->setQuestions(std::unique_ptr<TrackerQuestions>(new ScriptedQuestions()));
			screen.reset(new UxScreen(device.get(), tracker.get()));
			tracker->setScreen(screen.get());
		}

		void tearDown()
		{
			std::unique_ptr<TabManager> documents = tracker->takeTabManager();
			tracker.reset();
			screen.reset();
		}

		AudioDriverInterface* audioDriver;
		TemporaryHome home;
		TempDirectory directory;
		SDL_Surface* surface = nullptr;
		std::unique_ptr<UxDisplayDeviceFB> device;
		std::unique_ptr<Tracker> tracker;
		std::unique_ptr<UxScreen> screen;
	};

	void repaintScreen(benchmark::State& state)
	{
		Stage stage((ux_int32)state.range(0), (ux_int32)state.range(1));
		for (auto _ : state)
			stage.screen->paint(true);
	}
	BENCHMARK(repaintScreen)->ArgNames({"bpp", "scale"})->Args({16, 1})->Args({32, 2})->Unit(benchmark::kMicrosecond);

	// One row a tick: speed 1 at 125 BPM lasts one timer tick.
	void followingTick(benchmark::State& state)
	{
		SteppingDriver driver;
		driver.keep = false;
		Stage stage((ux_int32)state.range(0), (ux_int32)state.range(1), &driver);
		Tracker& tracker = *stage.tracker;
		XModule& song = *tracker.getModuleEditor()->getModule();
		song.header.speed = 1;
		song.header.tempo = 125;
		if (!tracker.getPatternEditorControl() || !tracker.getPlayerMaster()->start())
		{
			state.SkipWithError("no pattern view or no player");
			return;
		}
		tracker.getPlayerLogic().playSong();
		PlayerController& player = *tracker.getPlayerController();
		for (auto _ : state)
		{
			state.PauseTiming();
			int order = 0, row = 0;
			player.getPosition(order, row);
			for (ux_int32 buffers = 0; buffers < 100 && row == tracker.getLastRow(); buffers++)
			{
				driver.advance();
				player.getPosition(order, row);
			}
			state.ResumeTiming();
			tracker.doFollowSong();
		}
	}
	BENCHMARK(followingTick)->ArgNames({"bpp", "scale"})->Args({16, 1})->Args({32, 2})->Unit(benchmark::kMicrosecond);

	void idleTick(benchmark::State& state)
	{
		Stage stage(16, 1);
		stage.tracker->doFollowSong();
		AllocationWatch watch;
		for (auto _ : state)
			stage.tracker->doFollowSong();
		state.counters["allocations"] = (double)watch.count();
	}
	BENCHMARK(idleTick)->Unit(benchmark::kMicrosecond);

	void startUpToFirstFrame(benchmark::State& state)
	{
		Stage stage(16, 1);
		for (auto _ : state)
		{
			state.PauseTiming();
			stage.tearDown();
			stage.build();
			state.ResumeTiming();
			stage.tracker->startUp(true);
		}
	}
	BENCHMARK(startUpToFirstFrame)->Unit(benchmark::kMillisecond);

	void applyOneChangedKey(benchmark::State& state)
	{
		Stage stage(16, 1);
		TrackerSettingsDatabase& live = *stage.tracker->getSettingsDatabase();
		TrackerSettingsDatabase changed(live);
		ux_uint32 macro = 0;
		for (auto _ : state)
		{
			changed.store("EFFECTMACRO_12", ++macro);
			stage.tracker->applySettings(&changed, &live, true, false);
		}
	}
	BENCHMARK(applyOneChangedKey)->Unit(benchmark::kMicrosecond);

	void settingsSliderStep(benchmark::State& state)
	{
		Stage stage(16, 1);
		stage.tracker->eventKeyDownBinding_InvokeSectionSettings();
		if (!stage.tracker->getSectionSettings()->isVisible())
		{
			state.SkipWithError("the configuration screen did not open");
			return;
		}
		UxSlider& slider = *static_cast<UxSlider*>(stage.screen->getControlByID(TabPageIO_1::SLIDER_MIXER_VOLUME));
		ux_uint32 value = 0;
		for (auto _ : state)
		{
			value = (value + 1) % (slider.getMaxValue() + 1);
			slider.setCurrentValue(value);
			UxEvent step(EventValueEdited);
			slider.getListener()->handleEvent(&slider, &step);
		}
	}
	BENCHMARK(settingsSliderStep)->Unit(benchmark::kMicrosecond);
}
