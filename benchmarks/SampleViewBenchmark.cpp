// One full paint of the sample view at the sample panel's size, fitted to
// the whole sample: 16-bit noise of 1000 and 0x9FFFFF values, half of it
// selected, a loop and 32 play marks, at 16 and 32 bpp. Painting reads two
// values a column, so the long sample should cost no more than the short
// one; the view repaints whenever a mark moves (every 20 ms while a song
// plays).
#include "ui/support/ScreenFixture.h"

#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int MARKS = 32;

void putNoise(ModuleEditor& document, qb_uint32 length)
{
	XModule& song = *document.getModule();
	TXMSample& sample = song.samples[document.getInstrumentInfo(0)->usedSamples[0]];
	sample.data = song.allocSampleMem(length * 2);
	sample.length = length;
	sample.type = TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_FORWARD;
	sample.loopStart = length / 4;
	sample.loopLength = length / 2;
	qb_uint32 state = 1;
	for (qb_uint32 i = 0; i < length; i++)
	{
		state = state * 196314165u + 907633515u;
		sample.setSampleValue(sample.data, i, (qb_sint32)(qb_sword)(state >> 16));
	}
	song.postProcessSamples();
	document.reloadSample(0, 0);
}

void sampleViewPaint(benchmark::State& state)
{
	const qb_uint32 length = (qb_uint32)state.range(0);
	ModuleEditor document;
	ScreenFixture stage((ux_int32)state.range(1));
	SampleEditorControl* view =
		new SampleEditorControl(10002, &stage.screen, &stage.listener, UxPoint(2, 58), UxSize(316, 88), true);
	stage.screen.addControl(view);
	view->attachSampleEditor(document.getSampleEditor());
	putNoise(document, length);
	document.getSampleEditor()->selectionStart = (qb_sint32)(length / 4);
	document.getSampleEditor()->selectionEnd = (qb_sint32)(length / 4 * 3);
	for (int i = 0; i < MARKS; i++)
		view->getShowMarks()[i] = ShowMark{(ux_int32)(length / MARKS * i), 64, i * 8};
	for (auto _ : state)
		stage.screen.paintControl(view, true);
	stage.screen.removeControl(view);
}
BENCHMARK(sampleViewPaint)
	->Args({1000, 16})
	->Args({0x9FFFFF, 16})
	->Args({1000, 32})
	->Args({0x9FFFFF, 32})
	->Unit(benchmark::kMicrosecond);
}
