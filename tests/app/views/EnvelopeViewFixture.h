// The envelope view where the instrument panel puts it: at (2, 64),
// 224 x 59 (a graph of 219 x 44 pixels), on a memory screen, with a
// recording owner and a document's envelope editor attached to one volume
// envelope of a song.
#ifndef QUIBBTEST_TRACKER_ENVELOPEVIEWFIXTURE_H
#define QUIBBTEST_TRACKER_ENVELOPEVIEWFIXTURE_H

#include "support/formats/SongBuilder.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/EnvelopeEditorControl.h"
#include "editing/EnvelopeEditor.h"

#include <gtest/gtest.h>

#include <vector>

class EnvelopeViewFixture
{
public:
	static constexpr ux_int32 X = 2;
	static constexpr ux_int32 Y = 64;
	static constexpr ux_int32 WIDTH = 224;
	static constexpr ux_int32 HEIGHT = 59;
	// The view's id in the instrument panel.
	static constexpr ux_int32 VIEW_ID = 3006;

	explicit EnvelopeViewFixture(ux_int32 bpp = 32);

	// A new envelope of the song with these points, attached (no undo
	// steps, no selection).
	void show(const std::vector<TEnvelopePoint>& points, qb_ubyte type = TEnvelope::TYPE_ON, qb_ubyte sustain = 0,
	          qb_ubyte loopStart = 0, qb_ubyte loopEnd = 0);
	TEnvelope& envelope() { return *editor.getEnvelope(); }
	std::vector<std::pair<int, int>> points();

	// The screen point where a point of the envelope is drawn, at the
	// current scale and scroll.
	UxPoint at(ux_int32 tick, ux_int32 value) const;
	// The screen point of a position in the graph's own pixels (from its
	// origin, y downwards).
	static UxPoint local(ux_int32 x, ux_int32 y) { return UxPoint(X + 2 + x, Y + 2 + y); }

	void press(const UxPoint& point) { stage.raise(UxEvent(EventLeftButtonDown, point)); }
	void drag(const UxPoint& point) { stage.raise(UxEvent(EventLeftButtonDrag, point)); }
	void repeat(const UxPoint& point) { stage.raise(UxEvent(EventLeftButtonRepeat, point)); }
	void release(const UxPoint& point) { stage.raise(UxEvent(EventLeftButtonUp, point)); }
	void paint() { stage.screen.paintControl(view, true); }
	bool menuOpen() const;
	// The ids the view sent its owner.
	std::vector<EEventDescriptor> notices() const { return owner.idsFrom(view); }
	// Whether the pixel holds what the device stores for the colour.
	::testing::AssertionResult hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const;

	SongBuilder song;
	EnvelopeEditor editor;
	RecordingListener owner;
	ScreenFixture stage;
	EnvelopeEditorControl* view;
};

#endif
