// The live displays at the timer rate: one scopes tick (poll and paint)
// with 32 channels playing, per style, at 320 and 1280 pixels wide; one
// paint of the large jam piano (x scale 6, y scale 3) with keys held; and
// one frame of the about display (2000 stars rendered, the logo blended,
// the picture copied, both texts drawn, the scroller and the stars moved
// on) at 16 and 32 bits per pixel, aim 0.5 ms, with the allocations it
// makes (none).
#include "allocation/AllocationWatch.h"
#include "app/support/FakeClock.h"
#include "editing/SteppingDriver.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/AnimatedFXControl.h"
#include "app/views/PianoControl.h"
#include "app/views/ScopesControl.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"

#include "quibbplay/audio/MasterMixer.h"
#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr int CHANNELS = 32;

// A song whose 32 channels all play a looped square wave from row 0.
struct PlayingSong
{
	PlayingSong()
	{
		controller.attachModuleEditor(&document);
		document.setPlayerCriticalSection(controller.getCriticalSection());
		XModule& song = *document.getModule();
		TXMSample& sample = song.samples[0];
		sample.data = song.allocSampleMem(4096);
		for (qb_uint32 i = 0; i < 4096; i++)
			sample.data[i] = (qb_ubyte)((i % 64) < 32 ? 90 : -90);
		sample.length = 4096;
		sample.loopLength = 4096;
		sample.type = TXMSample::TYPE_LOOP_FORWARD;
		sample.volume = 64;
		document.finishSamples();
		TXMPattern* pattern = document.getPattern(0, false);
		pattern->allocate(64, CHANNELS, 2);
		for (int c = 0; c < CHANNELS; c++)
		{
			pattern->cell(0, c)[0] = (qb_ubyte)(37 + c);
			pattern->cell(0, c)[1] = 1;
		}
		song.header.orders[0] = 0;
		song.header.orderCount = 1;
		song.header.patternCount = 1;
		song.header.channelCount = CHANNELS;
		mixer.start();
		controller.playSong(0, 0, nullptr);
		for (int i = 0; i < 3; i++)
			driver.advance();
	}

	~PlayingSong() { mixer.stop(); }

	SteppingDriver driver;
	MasterMixer mixer{44100, 1024, 1, &driver};
	ModuleEditor document;
	PlayerController controller{&mixer, false};
};

void scopesTick(benchmark::State& state)
{
	const int width = (int)state.range(1);
	PlayingSong song;
	song.driver.keep = false;
	ScreenFixture stage(32, width, 240);
	ScopesControl* scopes = new ScopesControl(10004, &stage.screen, &stage.listener, UxPoint(0, 0),
	                                          UxSize(width, 64), true);
	stage.screen.addControl(scopes);
	scopes->setAppearance((ux_int32)state.range(0));
	scopes->setNumChannels(CHANNELS);
	scopes->attachSource(&song.controller);
	for (auto _ : state)
	{
		if (scopes->needsUpdate())
			stage.screen.paintControl(scopes, true);
	}
	state.SetLabel(song.controller.hasSampleData(0) ? "playing" : "SILENT");
}
BENCHMARK(scopesTick)->ArgsProduct({{0, 1, 2}, {320, 1280}})->Unit(benchmark::kMicrosecond);

void largeJamPianoPaint(benchmark::State& state)
{
	ScreenFixture stage(32, 320, 240);
	PianoControl* piano = new PianoControl(10001, &stage.screen, &stage.listener, UxPoint(0, 0),
	                                       UxSize(320, 25 * 3 + 12), 96, true);
	stage.screen.addControl(piano);
	piano->setMode(PianoControl::ModePlay);
	piano->setxScale(6);
	piano->setyScale(3);
	for (int note = 48; note < 60; note += 2)
		piano->pressNote(note, true, note % 4 == 0);
	for (auto _ : state)
		stage.screen.paintControl(piano, true);
}
BENCHMARK(largeJamPianoPaint)->Unit(benchmark::kMicrosecond);

void aboutFrame(benchmark::State& state)
{
	FakeClock clock(1000);
	ScreenFixture stage((ux_int32)state.range(0), 320, 240);
	AnimatedFXControl* display =
		new AnimatedFXControl(9000, &stage.screen, &stage.listener, UxPoint(0, 240 - 118), UxSize(320, 118));
	stage.screen.addControl(display);
	display->show(true);
	stage.screen.paintControl(display, false);
	AllocationWatch watch;
	for (auto _ : state)
	{
		clock.advance(40);
		stage.screen.paintControl(display, false);
	}
	state.counters["allocations"] = (double)watch.count();
}
BENCHMARK(aboutFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
}
