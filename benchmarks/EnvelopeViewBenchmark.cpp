// One full paint of the envelope view at the instrument panel's size, 16
// bpp: 12 points spread over the 65536 ticks an envelope has, 64 play
// marks, scrolled to the middle, at the widest and the closest zoom. The
// view repaints whenever a mark moves (every 20 ms while a song plays).
#include "ui/support/ScreenFixture.h"

#include "app/views/EnvelopeEditorControl.h"
#include "editing/EnvelopeEditor.h"
#include "ui/UxScrollbar.h"

#include "support/formats/SongBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int POINTS = 12;
constexpr int MARKS = 64;

void envelopeViewPaint(benchmark::State& state)
{
	SongBuilder song;
	std::vector<TEnvelopePoint> points;
	for (int i = 0; i < POINTS; i++)
		points.push_back({(qb_uword)(i * 65535 / (POINTS - 1)), (qb_uword)(i % 2 ? 256 : 16 * i)});
	const qb_uword number = song.addEnvelope(XModule::EnvelopeVolume, points,
	                                         TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 4, 5,
	                                         7);
	EnvelopeEditor editor;
	ScreenFixture stage(16);
	EnvelopeEditorControl* view =
		new EnvelopeEditorControl(3006, &stage.screen, &stage.listener, UxPoint(2, 64), UxSize(224, 59), true);
	stage.screen.addControl(view);
	view->attachEnvelopeEditor(&editor);
	view->setScale((ux_int32)state.range(0));
	editor.attachEnvelope(song.module().getEnvelope(XModule::EnvelopeVolume, number), &song.module());
	editor.selectedPoint = 6;
	view->getScrollbar()->setBarPosition(32768, false);
	UxEvent moved(EventScrollbarMoved);
	view->handleEvent(view->getScrollbar(), &moved);
	for (int i = 0; i < MARKS; i++)
		view->getShowMarks()[i] = ShowMark{32768 - MARKS / 2 + i * 3, 256, 128};
	for (auto _ : state)
		stage.screen.paintControl(view, true);
	view->attachEnvelopeEditor(nullptr);
}
BENCHMARK(envelopeViewPaint)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);
}
