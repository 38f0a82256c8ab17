// The sample view where the sample panel puts it: at (2, 58), 316 x 88 (a
// waveform of 312 x 74 pixels, centre row 97), on a memory screen, with a
// recording owner and a document whose sample editor it shows; the
// sample is the first one of the document's first instrument, prepared
// for the mixer as a loaded song's is. The tool dialogs it opens are
// driven as DialogStage drives dialogs.
#ifndef QUIBBTEST_TRACKER_SAMPLEVIEWFIXTURE_H
#define QUIBBTEST_TRACKER_SAMPLEVIEWFIXTURE_H

#include "app/support/DialogStage.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <vector>

class SampleViewFixture : public DialogStage
{
public:
	static constexpr ux_int32 X = 2;
	static constexpr ux_int32 Y = 58;
	static constexpr ux_int32 WIDTH = 316;
	static constexpr ux_int32 HEIGHT = 88;
	static constexpr ux_int32 W = WIDTH - 4;
	static constexpr ux_int32 H = HEIGHT - 14;
	static constexpr ux_int32 CENTRE = Y + 2 + H / 2;
	// The view's id in the sample panel.
	static constexpr ux_int32 VIEW_ID = 10002;

	explicit SampleViewFixture(ux_int32 bpp = 32, const UxPoint& at = UxPoint(X, Y),
	                           const UxSize& size = UxSize(WIDTH, HEIGHT));
	~SampleViewFixture();

	// These values (16-bit ones with sixteenBit) with a loop of the kind,
	// attached through the document, no undo steps, no selection.
	void show(const std::vector<qb_sint32>& values, bool sixteenBit = false, qb_ubyte loopKind = 0,
	          qb_uint32 loopStart = 0, qb_uint32 loopLength = 0);
	TXMSample& sample() { return *editor().getSample(); }
	SampleEditor& editor() { return *document.getSampleEditor(); }
	std::vector<qb_sint32> values();

	// The screen point of waveform column i (0 the first) at row y.
	UxPoint column(ux_int32 i, ux_int32 y = CENTRE) const { return UxPoint(origin.x + 2 + i, y); }

	// Events through the screen, with these modifiers held.
	void send(EEventDescriptor id, const UxPoint& point, ux_uint32 modifiers = 0);
	void press(const UxPoint& point, ux_uint32 modifiers = 0) { send(EventLeftButtonDown, point, modifiers); }
	void drag(const UxPoint& point, ux_uint32 modifiers = 0) { send(EventLeftButtonDrag, point, modifiers); }
	void repeat(const UxPoint& point, ux_uint32 modifiers = 0) { send(EventLeftButtonRepeat, point, modifiers); }
	void release(const UxPoint& point, ux_uint32 modifiers = 0) { send(EventLeftButtonUp, point, modifiers); }
	void move(const UxPoint& point, ux_uint32 modifiers = 0) { send(EventPointerMove, point, modifiers); }
	void rightClick(const UxPoint& point);
	void paint() { stage.screen.paintControl(view, true); }

	bool menuOpen() const;
	// A click on the entry of the open menu (a sub menu's through its
	// entry in the main menu).
	void choose(UxContextMenu* menu, ux_int32 id);
	// The ids the view sent its owner since the last clear.
	std::vector<EEventDescriptor> notices() const { return owner.idsFrom(view); }
	MouseCursorTypes cursor() const { return stage.screen.getCurrentActiveMouseCursor(); }
	// Undo steps taken back until none is left.
	int undoSteps();
	// Whether the pixel holds what the device stores for the colour.
	::testing::AssertionResult hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const;

	ModuleEditor document;
	RecordingListener owner;
	SampleEditorControl* view;

private:
	UxPoint origin;
};

// The screen point of an entry of a menu at its current place.
UxPoint entryPoint(const UxContextMenu* menu, ux_int32 id);

#endif
