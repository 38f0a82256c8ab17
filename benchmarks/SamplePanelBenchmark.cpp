// One refresh of the sample panel as the sample view reports each step of
// a drag (event 34): the fields, the buttons' states, the eight containers
// and the view repainted and the screen pushed, with a 2^22-value 16-bit
// sample of noise fitted into the view, half of it selected, at 16 and 32
// bpp.
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSamples.h"
#include "app/views/SampleEditorControl.h"
#include "editing/FilterParameters.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr qb_sint32 LENGTH = 1 << 22;

void fillWithNoise(SampleEditor& editor)
{
	FilterParameters parameters(2);
	parameters.setParameter(0, LENGTH);
	parameters.setParameter(1, (qb_sint32)16);
	editor.tool_newSample(&parameters);
	TXMSample& sample = *editor.getSample();
	qb_uint32 state = 1;
	for (qb_sint32 i = 0; i < LENGTH; i++)
	{
		state = state * 196314165u + 907633515u;
		sample.setSampleValue(sample.data, (qb_uint32)i, (qb_sint32)(qb_sword)(state >> 16));
	}
	editor.getModule()->postProcessSamples();
	editor.selectionStart = LENGTH / 4;
	editor.selectionEnd = LENGTH / 4 * 3;
}

void samplePanelDragStep(benchmark::State& state)
{
	TrackerFixture app(UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, std::string(), (ux_int32)state.range(0));
	app.press(MainScreenIDs::BUTTON_SAMPLE_EDITOR);
	SectionSamples& panel = *app.tracker().getSectionSamples();
	SampleEditorControl& view = *panel.getSampleEditorControl(true);
	fillWithNoise(*view.getSampleEditor());
	view.showAll();
	for (auto _ : state)
	{
		UxEvent notice(EventViewNotice);
		panel.handleEvent(&view, &notice);
	}
}
BENCHMARK(samplePanelDragStep)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
}
