// Repainting and pushing the pattern view with every visible cell filled:
// the default view (320 x 121, tiny font, 8 channels x 64 rows) at 16 and
// 32 bits per pixel, and a 1024 x 768 view in the 12-px font over 32
// channels x 256 rows. And one note key through the screen on the large
// view: dispatch, the write with its undo step, the advance, repaint and
// push (aim: 1 ms or less).
#include "support/formats/SongBuilder.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/PatternEditorControl.h"
#include "app/settings/TrackerConfig.h"

#include "ui/UxFont.h"

#include <benchmark/benchmark.h>

namespace
{
struct Stage
{
	Stage(int bpp, int width, int height, qb_uword channels, qb_uword rows, ux_uint32 font) :
		song(channels, 2), fixture(bpp, width, height)
	{
		const qb_sint32 index = song.addPattern(rows);
		song.setOrders({(qb_ubyte)index});
		for (int r = 0; r < rows; r++)
		{
			for (int c = 0; c < channels; c++)
			{
				song.note(index, r, c, (qb_ubyte)(1 + (r + c) % 96), (qb_ubyte)(1 + c));
				song.effect(index, r, c, 0, 0x0C, 0x20);
				song.effect(index, r, c, 1, 0x0A, (qb_ubyte)r);
			}
		}
		editor.attachPattern(&song.module().patterns[index], &song.module());
		view = new PatternEditorControl(10000, &fixture.screen, &fixture.listener, UxPoint(0, 0),
		                                UxSize(width, height));
		fixture.screen.addControl(view);
		view->attachPatternEditor(&editor);
		view->setFont(UxFont::getFont(font));
		view->prospective = true;
		view->scrollMode = PatternEditorControl::ScrollModeStayInCenter;
		view->editedOrderIndex = 0;
		view->highlightRow1 = true;
		view->setRow(rows / 2, true);
		editor.selection.start = {1, rows / 2 - 2, 0};
		editor.selection.end = {2, rows / 2 + 2, 7};
	}

	SongBuilder song;
	PatternEditor editor;
	ScreenFixture fixture;
	PatternEditorControl* view;
};

void repaintDefaultView(benchmark::State& state)
{
	Stage stage((int)state.range(0), 320, 121, 8, 64, 0);
	for (auto _ : state)
		stage.fixture.screen.paintControl(stage.view, true);
}
BENCHMARK(repaintDefaultView)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void repaintLargeView(benchmark::State& state)
{
	Stage stage((int)state.range(0), 1024, 768, 32, 256, 2);
	for (auto _ : state)
		stage.fixture.screen.paintControl(stage.view, true);
}
BENCHMARK(repaintLargeView)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void noteKeyOnLargeView(benchmark::State& state)
{
	Stage stage(32, 1024, 768, 32, 256, 2);
	stage.fixture.screen.setFocus(stage.view, false);
	stage.editor.cursor.inner = 0;
	const ux_uint16 keyQ = 'Q', scanQ = 16;
	for (auto _ : state)
		stage.fixture.raise(UxEvent::key(EventKeyPress, keyQ, scanQ, 'q'));
	if (!stage.editor.hasUndoStep())
		state.SkipWithError("the key did not reach the view");
}
BENCHMARK(noteKeyOnLargeView)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
