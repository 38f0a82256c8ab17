// The envelope view at the instrument panel's geometry: what construction
// builds, how ticks and values map to pixels, the scrollbar's coupling to
// the envelope's width, and the editor's notifications.
#include "app/views/EnvelopeViewFixture.h"

#include "support/files/MemoryFile.h"
#include "support/formats/XMBuilder.h"

#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxScrollbar.h"
#include "ui/UxButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 ONE = 65536;
const std::string SEPARATOR(12, (char)0xC4);

struct MenuEntry
{
	std::string text;
	ux_int32 id;
	bool opensSubMenu;

	bool operator==(const MenuEntry& other) const
	{
		return text == other.text && id == other.id && opensSubMenu == other.opensSubMenu;
	}
};

std::ostream& operator<<(std::ostream& out, const MenuEntry& entry)
{
	return out << "\"" << entry.text << "\" " << entry.id << (entry.opensSubMenu ? " >" : "");
}

std::vector<MenuEntry> entriesOf(const UxContextMenu* menu)
{
	std::vector<MenuEntry> entries;
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		const UxMenu::Entry* entry = menu->getMenu()->getEntry(i);
		entries.push_back({entry->text.getStrBuffer(), entry->id, entry->subMenu != nullptr});
	}
	return entries;
}

void raiseAt(EnvelopeEditorControl* view, EEventDescriptor id)
{
	UxEvent event(id);
	view->handleEvent(view->getScrollbar(), &event);
}
}

TEST(EnvelopeView, ConstructionBuildsScrollbarMarksAndBothMenus)
{
	ScreenFixture stage;
	RecordingListener owner;
	EnvelopeEditorControl* view =
		new EnvelopeEditorControl(3006, &stage.screen, &owner, UxPoint(2, 64), UxSize(224, 59), true);
	stage.screen.addControl(view);

	EXPECT_EQ(219, view->getVisibleWidth());
	EXPECT_EQ(44, view->getVisibleHeight());
	EXPECT_EQ(256, view->getScale());
	EXPECT_EQ(-1.0f, view->getLastScaleValue());
	EXPECT_EQ(nullptr, view->getToolDialog());
	EXPECT_EQ(UxPoint(-1, -1), view->getCurrentPosition());
	const UxScrollbar* bar = view->getScrollbar();
	EXPECT_EQ(0, bar->getID());
	EXPECT_EQ(UxPoint(2, 112), bar->getLocation());
	EXPECT_EQ(223, bar->getSize().width);
	EXPECT_EQ(ONE, bar->getBarSize()) << "without an editor the graph is the whole width";
	EXPECT_EQ(133, view->getNumShowMarks());
	EXPECT_FALSE(view->hasShowMarks());
	const ShowMark& last = view->getShowMarks()[132];
	EXPECT_EQ((std::vector<ux_int32>{-1, 0, 128}), (std::vector<ux_int32>{last.position, last.volume, last.panning}));

	const UxContextMenu* edit = view->getEditMenu();
	EXPECT_EQ(4, edit->getID());
	EXPECT_FALSE(edit->getMenu()->getSubMenu());
	const std::string hideLine(SEPARATOR.size() + 1, (char)0xC4);
	EXPECT_EQ((std::vector<MenuEntry>{{"Undo", 7, false},
	                                  {"Redo", 8, false},
	                                  {SEPARATOR, -1, false},
	                                  {"Copy", 2, false},
	                                  {"Paste", 3, false},
	                                  {SEPARATOR, -1, false},
	                                  {"Advanced   \x10", 0xFFFF, true},
	                                  {hideLine, -1, false},
	                                  {"Hide menu", UxContextMenu::HIDE_MENU_ID, false}}),
	          entriesOf(edit));
	const UxContextMenu* advanced = view->getAdvancedMenu();
	EXPECT_EQ(5, advanced->getID());
	EXPECT_TRUE(advanced->getMenu()->getSubMenu());
	EXPECT_EQ(edit, advanced->getMenu()->getParent());
	EXPECT_EQ((std::vector<MenuEntry>{{"Scale X", 99, false}, {"Scale Y", 100, false}}), entriesOf(advanced));

	// Without a listener the view takes no pointer event.
	view->setListener(nullptr);
	UxEvent press(EventLeftButtonDown, UxPoint(40, 88));
	EXPECT_EQ(-1, view->dispatchEvent(&press));
}

TEST(EnvelopeView, SizeAndLocationMoveTheScrollbarButKeepTheGraph)
{
	EnvelopeViewFixture f;
	f.view->setLocation(UxPoint(10, 20));
	f.view->setSize(UxSize(300, 100));
	EXPECT_EQ(UxPoint(10, 20 + 59 - 11), f.view->getScrollbar()->getLocation()) << "placed by the height of then";
	EXPECT_EQ(299, f.view->getScrollbar()->getSize().width);
	EXPECT_EQ(219, f.view->getVisibleWidth());
	EXPECT_EQ(44, f.view->getVisibleHeight());
	UxPoint point(15, 30);
	f.view->translateCoordinates(point);
	EXPECT_EQ(UxPoint(3, 8), point) << "the graph's origin is 2 pixels inside";
}

// Ticks per pixel at the zoom ends and the middle; where points land.
TEST(EnvelopeView, MapsTicksAndValuesToPixels)
{
	EnvelopeViewFixture f;
	f.show({{0, 256}, {16, 128}, {96, 0}});
	const struct
	{
		ux_int32 scale;
		double xScale;
		ux_int32 maxWidth;
	} scales[] = {{256, 2.28125, 219}, {16, 36.5, 3504}, {1024, 0.5703125, 54}};
	for (const auto& s : scales)
	{
		f.view->setScale(s.scale);
		EXPECT_EQ(s.xScale, f.view->calcXScale()) << s.scale;
		EXPECT_EQ(s.maxWidth, f.view->getMaxWidth()) << s.scale;
	}
	EXPECT_EQ(44.0 / 256, f.view->calcYScale());
	f.view->setScale(256);
	EXPECT_EQ(UxPoint(40, 88), f.at(16, 128));
	EXPECT_EQ(UxPoint(4, 66), f.at(0, 256));

	// Without points, without an envelope, without an editor: the graph's
	// own width.
	f.show({});
	EXPECT_EQ(219, f.view->getMaxWidth());
	f.editor.attachEnvelope(nullptr, &f.song.module());
	EXPECT_EQ(219, f.view->getMaxWidth());
	f.view->attachEnvelopeEditor(nullptr);
	EXPECT_EQ(219, f.view->getMaxWidth());
}

TEST(EnvelopeView, ScaleOutsideItsRangeIsIgnored)
{
	EnvelopeViewFixture f;
	for (ux_int32 scale : {8, 2048, 0, -256, 15, 1025})
	{
		f.view->setScale(scale);
		EXPECT_EQ(256, f.view->getScale()) << scale;
	}
	f.view->setScale(16);
	EXPECT_EQ(16, f.view->getScale());
	f.view->setScale(1024);
	EXPECT_EQ(1024, f.view->getScale());
}

// The bar is the visible share of the envelope's width; envelopes no wider
// than the graph neither scroll nor divide by a width of 0.
TEST(EnvelopeView, ScrollbarFollowsTheEnvelopesWidth)
{
	const struct
	{
		const char* name;
		std::vector<TEnvelopePoint> points;
		ux_int32 scale;
		ux_int32 barSize;
	} cases[] = {
		{"narrower than the graph", {{0, 0}, {40, 64}}, 256, ONE},
		{"exactly the graph's width", {{0, 0}, {96, 64}}, 256, ONE},
		{"ten graphs wide", {{0, 0}, {960, 64}}, 256, ONE / 10},
		{"one point", {{0, 128}}, 256, ONE},
		{"the last tick at the closest zoom", {{0, 0}, {65535, 256}}, 1024, (ux_int32)(219.0 / 37374 * ONE)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		EnvelopeViewFixture f;
		f.view->setScale(c.scale);
		f.show(c.points);
		EXPECT_EQ(c.barSize, f.view->getScrollbar()->getBarSize());
		EXPECT_EQ(0, f.view->getScrollOffset());
		raiseAt(f.view, EventScrollbarStepForward);
		const bool scrolls = c.barSize < ONE;
		EXPECT_EQ(scrolls ? 1 : 0, f.view->getScrollOffset());
		EXPECT_EQ(scrolls ? (ux_int32)(1.0 * ONE / (f.view->getMaxWidth() - 219)) : 0,
		          f.view->getScrollbar()->getBarPosition());
	}
}

// XM files may put every point at tick 0: the envelope is 0 pixels wide,
// and the coupling must still not divide by it (the sanitizer build checks
// the float conversions of the application).
TEST(EnvelopeView, EnvelopeOfAnXMFileWithAllPointsAtTickZero)
{
	XMBuilder::Instrument instrument(XMBuilder::Sample{});
	instrument.samples[0].values = {0, 10, 20, 30};
	instrument.volumeEnvelope.points = {{0, 64}, {0, 32}};
	instrument.volumeEnvelope.type = 1;
	XMBuilder::Song xm;
	xm.orders = {0};
	xm.patterns.push_back(XMBuilder::Pattern(64));
	xm.instruments.push_back(instrument);
	XModule module;
	MemoryFile file(XMBuilder::bytes(xm));
	ASSERT_EQ(0, module.loadModule(file));
	TEnvelope* envelope = module.getEnvelope(XModule::EnvelopeVolume, 1);
	ASSERT_NE(nullptr, envelope);
	ASSERT_EQ(2, envelope->pointCount);
	ASSERT_EQ(0, envelope->points[1].x);

	EnvelopeViewFixture f;
	f.editor.attachEnvelope(envelope, &module);
	for (ux_int32 scale : {256, 16, 1024})
	{
		f.view->setScale(scale);
		EXPECT_EQ(0, f.view->getMaxWidth());
		EXPECT_EQ(ONE, f.view->getScrollbar()->getBarSize());
		for (EEventDescriptor id : {EventScrollbarStepForward, EventScrollbarStepBack, EventScrollbarMoved})
		{
			raiseAt(f.view, id);
			EXPECT_EQ(0, f.view->getScrollOffset());
			EXPECT_EQ(0, f.view->getScrollbar()->getBarPosition());
		}
	}
	// Dragging the second point away gives the envelope its width again.
	f.view->setScale(256);
	f.press(f.at(0, 128));
	f.drag(EnvelopeViewFixture::local(219, 22));
	f.release(EnvelopeViewFixture::local(219, 22));
	EXPECT_EQ(96, envelope->points[1].x);
	EXPECT_EQ(219, f.view->getMaxWidth());
	f.paint();
	f.editor.attachEnvelope(nullptr, nullptr);
}

// One pixel a step, not before the start nor past the end; the bar moved
// to a place scrolls there; the bar keeps its place when the zoom changes.
TEST(EnvelopeView, ArrowsBarAndZoomScrollTheGraph)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {960, 64}});
	const ux_int32 span = 2190 - 219;
	UxScrollbar* bar = f.view->getScrollbar();
	raiseAt(f.view, EventScrollbarStepBack);
	EXPECT_EQ(0, f.view->getScrollOffset());
	EXPECT_EQ(0, bar->getBarPosition());

	bar->setBarPosition(ONE, false);
	raiseAt(f.view, EventScrollbarMoved);
	EXPECT_EQ(span, f.view->getScrollOffset());
	raiseAt(f.view, EventScrollbarStepForward);
	EXPECT_EQ(span, f.view->getScrollOffset());
	EXPECT_EQ(ONE, bar->getBarPosition());
	raiseAt(f.view, EventScrollbarStepBack);
	EXPECT_EQ(span - 1, f.view->getScrollOffset());
	EXPECT_EQ((ux_int32)((span - 1) * 65536.0 / span), bar->getBarPosition());

	bar->setBarPosition(ONE / 2, false);
	raiseAt(f.view, EventScrollbarMoved);
	EXPECT_EQ(span / 2, f.view->getScrollOffset());
	// Half the scale shows half the ticks: the bar halves, its position
	// with it, and the offset is read from the new position.
	f.view->setScale(128);
	EXPECT_EQ(ONE / 20, bar->getBarSize());
	EXPECT_EQ(16381, bar->getBarPosition());
	EXPECT_EQ(1040, f.view->getScrollOffset());
}

// The bar dragged through the screen: the scrollbar reports its moves and
// the graph follows.
TEST(EnvelopeView, DraggingTheBarScrolls)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {960, 64}});
	const UxButton* knob = f.view->getScrollbar()->getBar();
	const UxPoint grip(knob->getLocation().x + 2, knob->getLocation().y + 3);
	f.stage.raise(UxEvent(EventLeftButtonDown, grip));
	f.stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(grip.x + 50, grip.y)));
	f.stage.raise(UxEvent(EventLeftButtonUp, UxPoint(grip.x + 50, grip.y)));
	const ux_int32 position = f.view->getScrollbar()->getBarPosition();
	EXPECT_GT(position, 0);
	EXPECT_EQ((ux_int32)((2190 - 219) * (double)position / ONE), f.view->getScrollOffset());
	EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {960, 64}}), f.points()) << "no point moved";
}

// Dragging the last point out of the graph widens the envelope: the bar
// shrinks to the visible share at once.
TEST(EnvelopeView, DragThatLengthensTheEnvelopeShrinksTheBar)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {48, 128}});
	f.press(f.at(48, 128));
	f.drag(EnvelopeViewFixture::local(150, 22));
	f.drag(EnvelopeViewFixture::local(300, 22));
	f.release(EnvelopeViewFixture::local(300, 22));
	EXPECT_EQ(131, f.envelope().points[1].x);
	EXPECT_EQ(298, f.view->getMaxWidth());
	EXPECT_EQ((ux_int32)(219.0 / 298 * ONE), f.view->getScrollbar()->getBarSize());
}

TEST(EnvelopeView, NotificationsReachTheOwnerAsNoticesWithoutPayload)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 64}, {20, 0}, {30, 64}});
	f.view->getShowMarks()[5] = ShowMark{12, 256, 128};
	EXPECT_TRUE(f.view->hasShowMarks());

	// 1: another envelope, shown from its start; the marks were the old
	// one's.
	f.show({{0, 0}, {960, 64}});
	f.view->getScrollbar()->setBarPosition(65536 / 2, false);
	UxEvent moved(EventScrollbarMoved);
	f.view->handleEvent(f.view->getScrollbar(), &moved);
	ASSERT_GT(f.view->getScrollOffset(), 0);
	f.show({{0, 0}, {10, 64}, {20, 0}, {30, 64}, {2000, 0}});
	EXPECT_EQ(0, f.view->getScrollOffset());
	EXPECT_EQ(0, f.view->getScrollbar()->getBarPosition());
	EXPECT_FALSE(f.view->hasShowMarks());
	EXPECT_TRUE(f.notices().empty());

	// 3: a change sends 34, then 35, each without a payload.
	f.show({{0, 0}, {10, 64}, {20, 0}, {30, 64}});
	f.editor.selectedPoint = 3;
	f.editor.deletePoint();
	EXPECT_EQ((std::vector<EEventDescriptor>{EventViewNotice, EventContentChanged}), f.notices());
	for (const RecordedEvent& event : f.owner.events())
		EXPECT_EQ(0u, event.event.getDataSize());
	EXPECT_EQ(3006, f.view->getID()) << "the owner tells views apart by the sender's id";

	// 7: undo brings the fourth point back; the stale selection is
	// clamped before the notices.
	f.owner.clear();
	f.editor.deletePoint();
	ASSERT_EQ(2, f.envelope().pointCount);
	f.editor.selectedPoint = 2;
	f.editor.undo();
	EXPECT_EQ(2, f.editor.selectedPoint);
	f.editor.undo();
	EXPECT_EQ(2, f.editor.selectedPoint);
	f.editor.selectedPoint = 7;
	f.editor.redo();
	EXPECT_EQ(2, f.editor.selectedPoint) << "three points again: clamped to the last";
	// Undo and redo send their own pair, then the change's.
	std::vector<EEventDescriptor> pairs;
	for (int i = 0; i < 7; i++)
		pairs.insert(pairs.end(), {EventViewNotice, EventContentChanged});
	EXPECT_EQ(pairs, f.notices());
}

// Paste and the x scale change the envelope's width without a drag; the
// bar fits the new width all the same.
TEST(EnvelopeView, ChangesOfTheWidthRefitTheBar)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {960, 64}});
	f.editor.makeCopy();
	f.show({{0, 0}, {48, 64}});
	EXPECT_EQ(ONE, f.view->getScrollbar()->getBarSize());
	f.editor.pasteCopy();
	EXPECT_EQ(ONE / 10, f.view->getScrollbar()->getBarSize());
	FilterParameters half(1);
	half.setParameter(0, 0.5f);
	f.editor.tool_xScaleEnvelope(&half);
	EXPECT_EQ(ONE / 5, f.view->getScrollbar()->getBarSize());
}

// An editor that goes takes its envelope along: the view shows "None
// selected", and neither the menu nor the pointer reach a freed envelope.
TEST(EnvelopeView, EditorDestroyedLeavesNothingSelected)
{
	EnvelopeViewFixture f;
	{
		std::unique_ptr<EnvelopeEditor> editor(new EnvelopeEditor());
		const qb_uword number = f.song.addEnvelope(XModule::EnvelopeVolume, {{0, 0}, {10, 64}}, TEnvelope::TYPE_ON);
		editor->attachEnvelope(f.song.module().getEnvelope(XModule::EnvelopeVolume, number), &f.song.module());
		f.view->attachEnvelopeEditor(editor.get());
		EXPECT_NE(nullptr, f.view->getEnvelope());
	}
	EXPECT_EQ(nullptr, f.view->getEnvelopeEditor());
	EXPECT_EQ(nullptr, f.view->getEnvelope());
	EXPECT_EQ(219, f.view->getMaxWidth());
	f.press(EnvelopeViewFixture::local(0, 0));
	f.drag(EnvelopeViewFixture::local(40, 20));
	f.release(EnvelopeViewFixture::local(40, 20));
	for (ux_int32 command : {2, 3, 7, 8, 99, 100})
		f.view->executeMenuCommand(command);
	EXPECT_EQ(nullptr, f.view->getToolDialog());
	EXPECT_TRUE(f.notices().empty());
	f.view->reset();
	f.paint();
}

// The view listens to one editor at a time; reset forgets the undo steps
// and the marks.
TEST(EnvelopeView, AttachingAnotherEditorAndReset)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 64}, {20, 0}});
	EnvelopeEditor other;
	f.view->attachEnvelopeEditor(&other);
	f.editor.selectedPoint = 1;
	f.editor.deletePoint();
	EXPECT_TRUE(f.notices().empty()) << "the editor left no longer reaches the view";
	EXPECT_EQ(nullptr, f.view->getEnvelope());

	f.view->attachEnvelopeEditor(&f.editor);
	ASSERT_TRUE(f.editor.hasUndoStep());
	f.view->getShowMarks()[0].position = 3;
	f.view->reset();
	EXPECT_FALSE(f.editor.hasUndoStep());
	EXPECT_FALSE(f.view->hasShowMarks());
	f.view->attachEnvelopeEditor(nullptr);
}
