// The sample view's model: construction, attaching and reloading, the zoom
// and scroll operations with the scrollbar's coupling, the editor's
// notifications, the view state kept with the undo steps, the play marks
// and the time text.
#include "app/views/SampleViewFixture.h"

#include "editing/FilterParameters.h"
#include "ui/UxContextMenu.h"
#include "ui/UxScrollbar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 ONE = 65536;

std::vector<qb_sint32> ramp(qb_sint32 count)
{
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < count; i++)
		values.push_back(i % 256 - 128);
	return values;
}

void scrolled(SampleEditorControl* view, EEventDescriptor id)
{
	UxEvent event(id);
	view->handleEvent(view->getScrollbar(), &event);
}

struct View
{
	float scale;
	ux_int32 offset;
	ux_int32 barSize;
	ux_int32 barPosition;
};

::testing::AssertionResult viewIs(const SampleEditorControl* view, const View& expected)
{
	const View seen = {view->getScale(), view->getScrollOffset(), view->getScrollbar()->getBarSize(),
	                   view->getScrollbar()->getBarPosition()};
	if (seen.scale == expected.scale && seen.offset == expected.offset && seen.barSize == expected.barSize &&
	    seen.barPosition == expected.barPosition)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "scale " << seen.scale << " offset " << seen.offset << " bar size "
	                                     << seen.barSize << " bar position " << seen.barPosition;
}

// The view state the editor carries: five words, floats by their bits.
void putUIState(SampleEditor& editor, float scale, float minScale, ux_int32 offset, ux_int32 barPosition,
                ux_int32 barSize)
{
	ux_int32 words[5] = {0, 0, offset, barPosition, barSize};
	std::memcpy(&words[0], &scale, 4);
	std::memcpy(&words[1], &minScale, 4);
	editor.getUserData().assign((const qb_ubyte*)words, sizeof(words));
}
}

TEST(SampleView, ConstructionPlacesScrollbarMarksAndMenus)
{
	SampleViewFixture f;
	SampleEditorControl& view = *f.view;
	EXPECT_EQ(UxPoint(2, 58 + 88 - 11), view.getScrollbar()->getLocation());
	EXPECT_EQ(315, view.getScrollbar()->getSize().width);
	EXPECT_EQ(312, view.getVisibleWidth());
	EXPECT_EQ(74, view.getVisibleHeight());
	EXPECT_EQ((312 * 3298) >> 16, view.getScrollMargin());
	ASSERT_EQ(133, view.getNumShowMarks());
	for (ux_int32 i = 0; i < view.getNumShowMarks(); i++)
	{
		EXPECT_EQ(-1, view.getShowMarks()[i].position) << i;
		EXPECT_EQ(0, view.getShowMarks()[i].volume) << i;
		EXPECT_EQ(128, view.getShowMarks()[i].panning) << i;
	}
	EXPECT_EQ(4, view.getMainMenu()->getID());
	EXPECT_EQ(5, view.getAdvancedMenu()->getID());
	EXPECT_EQ(6, view.getProtrackerMenu()->getID());
	EXPECT_EQ(7, view.getGeneratorsMenu()->getID());
	EXPECT_EQ(nullptr, view.getToolDialog());
	EXPECT_EQ(SampleEditorControlLastValues::INT_NOT_SET, view.getLastValues().newSampleSize);
	EXPECT_TRUE(view.getLastValues().adjustFtAndRelnote);

	// A view without a sample: scale 1 and minimum 1 until a sample is fitted.
	SampleEditorControl alone(1, &f.stage.screen, &f.owner, UxPoint(0, 0), UxSize(100, 50), false);
	EXPECT_EQ(1.0f, alone.getScale());
	EXPECT_EQ(1.0f, alone.getMinScale());
	EXPECT_EQ(1, alone.getMaxWidth());
	EXPECT_EQ(0, alone.getCurrentDisplayRange());
	EXPECT_FALSE(alone.canZoomOut());

	// Moving the view moves the scrollbar; resizing keeps the waveform's size.
	view.setLocation(UxPoint(10, 20));
	EXPECT_EQ(UxPoint(10, 20 + 88 - 11), view.getScrollbar()->getLocation());
	view.setSize(UxSize(200, 60));
	EXPECT_EQ(199, view.getScrollbar()->getSize().width);
	EXPECT_EQ(312, view.getVisibleWidth());
	EXPECT_EQ(74, view.getVisibleHeight());
	UxPoint point(15, 25);
	view.translateCoordinates(point);
	EXPECT_EQ(UxPoint(4, 4), point);
}

// Destroyed while attached, the view leaves the editor's listeners: the
// editor's next change reaches nobody that is gone.
TEST(SampleView, DestructionLeavesTheEditor)
{
	SampleViewFixture f;
	f.show(ramp(100));
	SampleEditorControl* other =
		new SampleEditorControl(1, &f.stage.screen, &f.owner, UxPoint(0, 0), UxSize(320, 88), true);
	other->attachSampleEditor(&f.editor());
	other->invokeToolParameterDialog(SampleEditorControl::ToolHandlerResponder::SampleToolTypeVolume);
	delete other;
	f.editor().setPanning(10);
	f.editor().setRepeatStart(5);
	EXPECT_EQ(10, f.editor().getPanning());
}

// Attach fits an editable sample, a reload one with a block (even of
// length 0); otherwise the scale is 1. Both clear the play marks.
TEST(SampleView, AttachAndReloadFit)
{
	SampleViewFixture f;
	EXPECT_EQ(1.0f, f.view->getScale());
	EXPECT_EQ(1.0f, f.view->getMinScale()) << "the new song's sample is empty";
	f.show(ramp(1248));
	EXPECT_TRUE(viewIs(f.view, {4.0f, 0, ONE, 0}));
	EXPECT_EQ(0.05f, f.view->getMinScale());

	f.view->getShowMarks()[3] = ShowMark{10, 64, 0};
	f.view->attachSampleEditor(&f.editor());
	EXPECT_EQ(-1, f.view->getShowMarks()[3].position);
	EXPECT_EQ(4.0f, f.view->getScale());

	// A block of length 0 is fitted on reload (the least scale), not on
	// attach.
	XModule& song = *f.document.getModule();
	TXMSample& sample = f.sample();
	sample.length = 0;
	f.view->getShowMarks()[3] = ShowMark{10, 64, 0};
	f.document.reloadSample(0, 0);
	EXPECT_EQ(0.05f, f.view->getScale());
	EXPECT_EQ(-1, f.view->getShowMarks()[3].position);
	f.view->attachSampleEditor(&f.editor());
	EXPECT_EQ(1.0f, f.view->getScale());

	song.freeSampleMem(sample.data);
	sample.data = nullptr;
	f.document.reloadSample(0, 0);
	EXPECT_EQ(1.0f, f.view->getScale());
	f.view->attachSampleEditor(nullptr);
	EXPECT_EQ(1.0f, f.view->getScale());
	EXPECT_EQ(0, f.view->getVisibleLength());
}

// Zoom and scroll at W 312 over 1248 values (4 samples a pixel fit them)
// and at W 316: the scale, the first visible column and the bar.
TEST(SampleView, ZoomTable)
{
	typedef SampleEditorControl V;
	const struct
	{
		const char* name;
		ux_int32 width;
		qb_sint32 length;
		void (*act)(V&);
		View after;
		bool canZoomOut;
	} cases[] = {
		{"1248 values fit at 4", 316, 1248, [](V&) {}, {4.0f, 0, ONE, 0}, false},
		{"zoom in by 2 at the start", 316, 1248, [](V& v) { v.zoomIn(0.5f, -1); }, {2.0f, 0, 32768, 0}, true},
		{"zoom in near the end: the view ends at the length", 316, 1248, [](V& v) { v.zoomIn(0.5f, 1240); },
		 {2.0f, 312, 32768, ONE}, true},
		{"zoom in by 4 around the middle", 316, 1248, [](V& v) { v.zoomIn(0.25f, 624); }, {1.0f, 468, 16384, 32768},
		 true},
		{"zoom in past 0.05 keeps 0.05, placed by the scale asked for", 316, 1248,
		 [](V& v) { v.zoomIn(0.001f, 624); }, {0.05f, 12467, 819, 33149}, true},
		{"zoom out by 2 from 1", 316, 1248,
		 [](V& v) {
			 v.zoomIn(0.25f, 624);
			 v.zoomOut(2.0f, 624);
		 },
		 {2.0f, 156, 32768, 32768}, true},
		{"zoom out stops at fitting all", 316, 1248,
		 [](V& v) {
			 v.zoomIn(0.25f, 624);
			 v.zoomOut(8.0f, 624);
		 },
		 {4.0f, 0, ONE, 0}, false},
		{"zoom out is limited only from above", 316, 1248,
		 [](V& v) {
			 v.zoomIn(0.25f, 624);
			 v.zoomOut(0.01f, 624);
		 },
		 {0.01f, 62244, 163, 32768}, true},
		{"show all after a zoom", 316, 1248,
		 [](V& v) {
			 v.zoomIn(0.25f, 624);
			 v.showAll();
		 },
		 {4.0f, 0, ONE, ONE}, false},
		{"show range [624, 936): one sample a pixel from 624", 316, 1248,
		 [](V& v) {
			 v.getSampleEditor()->selectionStart = 936;
			 v.getSampleEditor()->selectionEnd = 624;
			 v.showRange();
		 },
		 {1.0f, 624, 16384, 43690}, true},
		{"show range near the end ends at the length", 316, 1248,
		 [](V& v) {
			 v.getSampleEditor()->selectionStart = 1200;
			 v.getSampleEditor()->selectionEnd = 1248;
			 v.showRange();
		 },
		 {48.0f / 312.0f, 7799, 2520, ONE}, true},
		{"show range without an end does nothing", 316, 1248,
		 [](V& v) {
			 v.getSampleEditor()->selectionStart = 100;
			 v.showRange();
		 },
		 {4.0f, 0, ONE, 0}, false},
		{"1000 values at W 316", 320, 1000, [](V&) {}, {1000.0f / 316.0f, 0, ONE, 0}, false},
		{"10 values at W 316: 20 pixels a value", 320, 10, [](V&) {}, {0.05f, 0, ONE, 0}, false},
		{"10 values do not scroll or zoom", 320, 10,
		 [](V& v) {
			 v.zoomIn(0.5f, 5);
			 scrolled(&v, EventScrollbarStepForward);
		 },
		 {0.05f, 0, ONE, 0}, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f(32, UxPoint(0, 0), UxSize(c.width, 88));
		f.show(ramp(c.length));
		c.act(*f.view);
		EXPECT_TRUE(viewIs(f.view, c.after));
		EXPECT_EQ(c.canZoomOut, f.view->canZoomOut());
		EXPECT_LE(f.view->getCurrentPosition() + f.view->getCurrentDisplayRange(), c.length);
	}
}

TEST(SampleView, VisibleRangeAndPositions)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 624);
	EXPECT_EQ(468, f.view->getCurrentPosition());
	EXPECT_EQ(312, f.view->getCurrentDisplayRange());
	EXPECT_EQ(1248, f.view->getMaxWidth());
	EXPECT_EQ(1248, f.view->getVisibleLength());
	// Column i is at x 4 + i; a point maps from one pixel inside the
	// corner, so column 10's pixel names sample 468 + 11.
	EXPECT_EQ(468 + 11, f.view->positionToSample(f.column(10)));
	EXPECT_EQ(0, f.view->positionToSample(UxPoint(-500, 80)));
	EXPECT_EQ(1248, f.view->positionToSample(UxPoint(2000, 80)));
	EXPECT_EQ(1248.0f / 312.0f, f.view->calcScale());
	EXPECT_EQ(2.0f, f.view->calcScale(624));
}

// The arrows move W / 64 = 4 pixels and the bar follows; the bar moves the
// offset over the span getMaxWidth() - W.
TEST(SampleView, ScrollbarEvents)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 624);
	scrolled(f.view, EventScrollbarStepForward);
	EXPECT_EQ(472, f.view->getScrollOffset());
	EXPECT_EQ((ux_int32)(472.0 / 936 * ONE), f.view->getScrollbar()->getBarPosition());
	scrolled(f.view, EventScrollbarStepBack);
	scrolled(f.view, EventScrollbarStepBack);
	EXPECT_EQ(464, f.view->getScrollOffset());
	f.view->getScrollbar()->setBarPosition(ONE, false);
	scrolled(f.view, EventScrollbarMoved);
	EXPECT_EQ(936, f.view->getScrollOffset());
	scrolled(f.view, EventScrollbarStepForward);
	EXPECT_EQ(936, f.view->getScrollOffset()) << "at most the span";
	f.view->getScrollbar()->setBarPosition(0, false);
	scrolled(f.view, EventScrollbarMoved);
	scrolled(f.view, EventScrollbarStepBack);
	EXPECT_EQ(0, f.view->getScrollOffset()) << "at least 0";
}

// Up zooms out by 1.25 and down in by 0.75 around the sample under the
// pointer, each with a notice; the event is consumed in every case.
TEST(SampleView, WheelZoomsAroundThePointer)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 624);
	const struct
	{
		ux_int32 direction;
		float scale;
		ux_int32 offset;
		size_t notices;
	} cases[] = {{-1, 0.75f, 676, 1}, {1, 0.75f * 1.25f, 509, 2}, {0, 0.75f * 1.25f, 509, 2}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.direction);
		UxEvent wheel = UxEvent::wheel(f.column(155), c.direction);
		f.stage.screen.raiseEvent(&wheel);
		EXPECT_EQ(EventInvalid, wheel.getID());
		EXPECT_EQ(c.scale, f.view->getScale());
		EXPECT_EQ(c.offset, f.view->getScrollOffset());
		EXPECT_EQ(std::vector<EEventDescriptor>(c.notices, EventViewNotice), f.notices());
	}
}

// validate with relayout moves a view that reaches past the end back and
// fits a sample shorter than the view again; with refit it fits first.
TEST(SampleView, ValidateRelaysOut)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 1248);
	ASSERT_EQ(936, f.view->getScrollOffset());
	// The sample shrinks behind the view's back: 624 values.
	f.sample().length = 624;
	f.view->validate(false, false);
	EXPECT_EQ(936, f.view->getScrollOffset()) << "without relayout only the editor validates";
	f.view->validate(true, false);
	EXPECT_TRUE(viewIs(f.view, {1.0f, 312, 32768, ONE}));
	f.sample().length = 200;
	f.view->validate(true, false);
	EXPECT_TRUE(viewIs(f.view, {200.0f / 312.0f, 0, ONE, 0})) << "shorter than the view: fitted";
	f.view->zoomIn(0.5f, -1);
	f.view->validate(true, true);
	EXPECT_TRUE(viewIs(f.view, {200.0f / 312.0f, 0, ONE, 0}));
}

TEST(SampleView, RangeOperations)
{
	SampleViewFixture f;
	f.show(ramp(100));
	SampleEditor& editor = f.editor();
	f.view->rangeAll(false);
	EXPECT_EQ(0, editor.selectionStart);
	EXPECT_EQ(100, editor.selectionEnd);
	EXPECT_TRUE(f.notices().empty());
	f.view->rangeAll(true);
	EXPECT_EQ(std::vector<EEventDescriptor>{EventViewNotice}, f.notices());
	EXPECT_TRUE(f.view->hasValidSelection());

	f.view->decreaseRangeStart();
	EXPECT_EQ(0, editor.selectionStart) << "never below 0";
	f.view->increaseRangeStart();
	f.view->decreaseRangeEnd();
	EXPECT_EQ(1, editor.selectionStart);
	EXPECT_EQ(99, editor.selectionEnd);
	f.view->increaseRangeEnd();
	f.view->increaseRangeEnd();
	EXPECT_EQ(100, editor.selectionEnd) << "validated into the sample";

	editor.selectionStart = 40;
	editor.selectionEnd = 40;
	EXPECT_FALSE(f.view->hasValidSelection()) << "an insert position";
	editor.selectionStart = -1;
	f.view->increaseRangeStart();
	f.view->increaseRangeEnd();
	EXPECT_EQ(-1, editor.selectionStart) << "needs the start";
	EXPECT_EQ(40, editor.selectionEnd);
	f.view->rangeClear(true);
	EXPECT_EQ(-1, editor.selectionStart);
	EXPECT_EQ(-1, editor.selectionEnd);
	EXPECT_FALSE(f.view->hasValidSelection());
}

// A new sample shows all of it; a cut refits; a lazy change tells the
// owner of the song's change only; a tool shows the wait cursor while it
// runs; undo brings the zoom, the offset and the bar of the moment before
// the change back.
TEST(SampleView, EditorNotifications)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 624);
	FilterParameters fresh(2);
	fresh.setParameter(0, (qb_sint32)500);
	fresh.setParameter(1, (qb_sint32)8);
	f.editor().tool_newSample(&fresh);
	// The bar keeps its place relative to its size, here past the end.
	EXPECT_TRUE(viewIs(f.view, {500.0f / 312.0f, 0, ONE, ONE}));
	ASSERT_TRUE(f.editor().undo());
	EXPECT_TRUE(viewIs(f.view, {1.0f, 468, 16384, 32768})) << "undo";
	EXPECT_EQ(1248u, f.sample().length);

	f.owner.clear();
	f.editor().selectionStart = 0;
	f.editor().selectionEnd = 624;
	ASSERT_TRUE(f.editor().cut());
	EXPECT_TRUE(viewIs(f.view, {2.0f, 0, ONE, 0})) << "the cut refits";
	EXPECT_EQ((std::vector<EEventDescriptor>{EventContentChanged, EventViewNotice}), f.notices());
	ASSERT_TRUE(f.editor().undo());
	EXPECT_TRUE(viewIs(f.view, {1.0f, 468, 16384, 32768})) << "undo of the cut";

	f.owner.clear();
	f.editor().setPanning(10);
	EXPECT_EQ(std::vector<EEventDescriptor>{EventContentChanged}, f.notices()) << "lazy";
	f.owner.clear();
	f.editor().copy();
	EXPECT_EQ(std::vector<EEventDescriptor>{EventViewNotice}, f.notices()) << "copy changes nothing";

	const std::vector<bool> before = f.stage.device.waitStates();
	f.editor().tool_normalizeSample(nullptr);
	const std::vector<bool> after = f.stage.device.waitStates();
	ASSERT_EQ(before.size() + 2, after.size());
	EXPECT_TRUE(after[before.size()]);
	EXPECT_FALSE(after[before.size() + 1]);
}

// The 20 bytes: a state of another size is ignored, -1 keeps the bar's
// own value; of a corrupted state a scale that is not a positive number is
// left out and the rest is held to what ints hold.
TEST(SampleView, UIStateWordsAndLimits)
{
	SampleViewFixture f;
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 624);
	f.view->editorNotification(&f.editor(), EditorBase::NotificationFetchUIState);
	ASSERT_EQ(20, f.editor().getUserData().getSize());
	ux_int32 words[5];
	std::memcpy(words, f.editor().getUserData().getData(), 20);
	float scale;
	std::memcpy(&scale, &words[0], 4);
	EXPECT_EQ(1.0f, scale);
	EXPECT_EQ(468, words[2]);
	EXPECT_EQ(32768, words[3]);
	EXPECT_EQ(16384, words[4]);

	putUIState(f.editor(), 2.0f, 0.05f, 100, -1, -1);
	f.owner.clear();
	f.view->editorNotification(&f.editor(), EditorBase::NotificationUpdateUIState);
	EXPECT_TRUE(viewIs(f.view, {2.0f, 100, 16384, 32768}));
	EXPECT_EQ(std::vector<EEventDescriptor>{EventViewNotice}, f.notices());

	f.editor().getUserData().assign((const qb_ubyte*)words, 16);
	f.view->editorNotification(&f.editor(), EditorBase::NotificationUpdateUIState);
	EXPECT_EQ(2.0f, f.view->getScale()) << "16 bytes are not a state";

	const struct
	{
		const char* name;
		float scale;
		ux_int32 offset;
		ux_int32 barSize;
	} corrupted[] = {
		{"a tiny scale", 1e-30f, 0, ONE},
		{"an infinite scale", std::numeric_limits<float>::infinity(), 5, ONE},
		{"a huge offset", 1.0f, std::numeric_limits<ux_int32>::max(), 100},
		{"a bar of size 0", 1.0f, 10, 0},
		{"a scale of nan", std::numeric_limits<float>::quiet_NaN(), 10, 100},
		{"a negative scale", -2.0f, 10, 100},
	};
	for (const auto& c : corrupted)
	{
		SCOPED_TRACE(c.name);
		putUIState(f.editor(), c.scale, 0.05f, c.offset, 0, c.barSize);
		f.view->editorNotification(&f.editor(), EditorBase::NotificationUpdateUIState);
		f.view->adjustScrollbars();
		f.view->zoomIn(0.5f, -1);
		f.view->zoomOut(2.0f, 600);
		f.paint();
		EXPECT_TRUE(std::isfinite(f.view->getScale()) && f.view->getScale() > 0.0f) << f.view->getScale();
		EXPECT_GE(f.view->getScrollOffset(), 0);
		EXPECT_LE(f.view->getCurrentPosition(), 1248);
	}
}

TEST(SampleView, ShowMarksVisible)
{
	SampleViewFixture f;
	EXPECT_FALSE(f.view->showMarksVisible()) << "no sample";
	f.show(ramp(1248));
	f.view->zoomIn(0.25f, 0);
	ASSERT_EQ(0, f.view->getScrollOffset());
	const struct
	{
		const char* name;
		ShowMark mark;
		bool visible;
	} cases[] = {
		{"none", ShowMark::cleared(), false},
		{"silent", {100, 0, 128}, false},
		{"playing in view", {100, 64, 128}, true},
		{"at the view's right edge", {312, 64, 128}, true},
		{"beyond the view", {313, 64, 128}, false},
		{"at the sample's end", {1248, 64, 128}, false},
		{"beyond the sample", {1249, 64, 0}, false},
		{"negative", {-5, 64, 0}, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		f.view->getShowMarks()[40] = c.mark;
		EXPECT_EQ(c.visible, f.view->showMarksVisible());
	}
	f.view->getShowMarks()[40] = ShowMark{100, 64, 128};
	f.view->clearShowMarks();
	EXPECT_FALSE(f.view->showMarksVisible());
}

TEST(SampleView, FormatMillis)
{
	const struct
	{
		unsigned millis;
		const char* text;
	} cases[] = {
		{0, "0ms"},
		{999, "999ms"},
		{1000, "1.000s"},
		{1050, "1.050s"},
		{59999, "59.999s"},
		{60000, "1m0.000s"},
		{65004, "1m5.004s"},
		{4294967295u, "71582m47.295s"},
	};
	for (const auto& c : cases)
	{
		char buffer[32];
		SampleEditorControl::formatMillis(buffer, c.millis);
		EXPECT_EQ(std::string(c.text), buffer) << c.millis;
	}
}
