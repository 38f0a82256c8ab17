// The two dialogs built as plain frames of controls: the chooser that
// copies or swaps instruments and samples, and the instrument remapper.
// Every control reports to the Tracker; the frame's id tells the uses
// apart (TrackerChooserActions.cpp).
#include "app/screen/Tracker.h"

#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include <iterator>

namespace
{
	// The chooser takes the whole screen up to this size, centred beyond.
	constexpr ux_int32 CHOOSER_WIDTH = 480;
	constexpr ux_int32 CHOOSER_HEIGHT = 380;
	constexpr ux_int32 CHOOSER_WIDE_SCREEN = 490;
	constexpr ux_int32 CHOOSER_TALL_SCREEN = 479;
	// The frame's height less the rows that are not lists, shared by the
	// two list rows.
	constexpr ux_int32 CHOOSER_FIXED_ROWS = 100;
	// The caption bar and a label row above the upper lists.
	constexpr ux_int32 LIST_TOP = 28;
	// A label row above the lower lists.
	constexpr ux_int32 LOWER_LIST_TOP = 26;
	constexpr ux_int32 STATUS_GAP = 5;
	// The status line, its two buttons and the gaps between them.
	constexpr ux_int32 STATUS_GROUP_GAPS = 38;
	constexpr ux_int32 STATUS_BUTTON_GAP = 20;
	constexpr ux_int32 NEXT_BUTTON_GAP = 10;
	constexpr ux_int32 STATUS_BUTTON_PADDING = 4;
	constexpr ux_int32 STATUS_BUTTON_HEIGHT = 11;
	const UxSize SMALL_BUTTON(14, 10);
	const UxSize PLAY_BUTTON(24, 10);
	const UxSize CANCEL_BUTTON(70, 11);

	// The remapper: a fixed height, nearly the screen's width up to the
	// chooser's width.
	constexpr ux_int32 REMAP_HEIGHT = 222;
	constexpr ux_int32 REMAP_MARGIN = 10;
	constexpr ux_int32 REMAP_LIST_HEIGHT = 132;
	constexpr ux_int32 REMAP_LABEL_Y = -91;
	constexpr ux_int32 REMAP_LIST_Y = -79;
	constexpr ux_int32 REMAP_STATUS_Y = 57;
	constexpr ux_int32 REMAP_BUTTON_Y = 73;
	constexpr ux_int32 REMAP_CANCEL_Y = 90;
	constexpr ux_int32 REMAP_FIRST_BUTTON_X = -135;
	constexpr ux_int32 REMAP_BUTTON_STEP = 70;
	const UxSize REMAP_BUTTON(60, 11);
	const char* const REMAP_SCOPES[] = { "Track", "Pattern", "Song", "Block" };

	// Item numbers: instruments count from 1, sample slots from 0.
	constexpr ux_int32 FIRST_INSTRUMENT_NUMBER = 1;
	constexpr ux_int32 FIRST_SAMPLE_NUMBER = 0;

	ux_int32 textWidth(const UxString& text)
	{
		return (ux_int32)UxFont::getFont(UxFont::FONT_SYSTEM)->getStrWidth(text);
	}

	UxString plusPlus(const UxString& action)
	{
		UxString text(action);
		text.append("++");
		return text;
	}

	ux_int32 rightEdge(const UxControl& control)
	{
		return control.getLocation().x + control.getSize().width;
	}
}

UxListBox* Tracker::addChooserList(ux_int32 id, const UxPoint& location, const UxSize& size, ux_int32 firstNumber)
{
	UxListBox* list = new UxListBox(id, trackerScreen, this, location, size, true, false, true, true);
	list->setShowIndex(true);
	list->setIndexBaseCount(firstNumber);
	instrumentChooser->addControl(list);
	return list;
}

void Tracker::addChooserInstrumentList(ux_int32 id, const UxPoint& location, const UxSize& size)
{
	fillInstrumentListBox(addChooserList(id, location, size, FIRST_INSTRUMENT_NUMBER));
}

void Tracker::addChooserSampleList(ux_int32 id, const UxPoint& location, const UxSize& size,
                                   ux_int32 instrumentListID)
{
	fillSampleListBox(addChooserList(id, location, size, FIRST_SAMPLE_NUMBER), chooserSelection(instrumentListID));
}

void Tracker::addChooserLabel(const UxPoint& location, const char* text)
{
	instrumentChooser->addControl(new UxStaticText(0, trackerScreen, nullptr, location, text, true));
}

UxButton* Tracker::addChooserButton(ux_int32 id, const UxPoint& location, const UxSize& size, const UxString& text)
{
	UxButton* button = new UxButton(id, trackerScreen, this, location, size);
	button->setText(text);
	instrumentChooser->addControl(button);
	return button;
}

void Tracker::addChooserSeparator(const UxPoint& location, ux_int32 length)
{
	const UxColor& frameColor = *instrumentChooser->getColor();
	instrumentChooser->addControl(new UxSeperator(0, trackerScreen, location, (ux_uint32)length, frameColor, true));
}

void Tracker::addChooserStatusLine(ux_int32 id, ux_int32 x, ux_int32 y, const UxString& line, ux_int32 buttonID,
                                   const UxString& action, ux_int32 nextButtonID, const UxString& actionNext)
{
	UxStaticText* text = new UxStaticText(id, trackerScreen, nullptr, UxPoint(x, y), line, true);
	instrumentChooser->addControl(text);
	const ux_int32 buttonY = y - 2;
	UxButton* button = addChooserButton(buttonID, UxPoint(rightEdge(*text) + STATUS_BUTTON_GAP, buttonY),
	                                    UxSize(textWidth(action) + STATUS_BUTTON_PADDING, STATUS_BUTTON_HEIGHT), action);
	addChooserButton(nextButtonID, UxPoint(rightEdge(*button) + NEXT_BUTTON_GAP, buttonY),
	                 UxSize(textWidth(actionNext) + STATUS_BUTTON_PADDING, STATUS_BUTTON_HEIGHT), actionNext);
}

void Tracker::initInstrumentChooser(ux_int32 id, const UxString& action1, const UxString& action2,
                                    const UxString& caption, const UxString& instrumentLine,
                                    const UxString& sampleLine, ux_int32 instrument, ux_int32 sample, ux_int32)
{
	// A shown frame leaves the screen's modal place as it goes.
	instrumentChooser.reset();
	const UxString action1Next = plusPlus(action1);
	const UxString action2Next = plusPlus(action2);

	const ux_int32 width = trackerScreen->getWidth();
	const ux_int32 height = trackerScreen->getHeight();
	const ux_int32 bw = width > CHOOSER_WIDE_SCREEN ? CHOOSER_WIDTH : width;
	const ux_int32 bh = height > CHOOSER_TALL_SCREEN ? CHOOSER_HEIGHT : height;
	const ux_int32 bx = width / 2 - bw / 2;
	const ux_int32 by = height / 2 - bh / 2;
	const ux_int32 listHeight = ((bh - CHOOSER_FIXED_ROWS) / 2) & ~1;
	const ux_int32 lw = (bw - 10) / 2;
	const UxSize instrumentList(lw, listHeight);
	const UxSize sampleList(lw - 1, listHeight);
	const ux_int32 t1 = by + LIST_TOP + listHeight + STATUS_GAP;
	const ux_int32 t2 = t1 + LOWER_LIST_TOP + listHeight + STATUS_GAP;
	const ux_int32 centre = bx + bw / 2;
	const ux_int32 x1 =
		centre - (textWidth(instrumentLine) + textWidth(action1) + textWidth(action1Next) + STATUS_GROUP_GAPS) / 2;
	const ux_int32 x2 =
		centre - (textWidth(sampleLine) + textWidth(action2) + textWidth(action2Next) + STATUS_GROUP_GAPS) / 2;

	instrumentChooser.reset(
		new UxMessageBoxContainer(id, trackerScreen, this, UxPoint(bx, by), UxSize(bw, bh), caption));
	// Hidden until it is made the modal control, so that its lists get no
	// timer ticks before.
	instrumentChooser->show(false);

	addChooserLabel(UxPoint(bx + 5, by + 18), "From Ins:");
	addChooserButton(CHOOSER_BUTTON_ADD_FROM, UxPoint(bx + 81, by + 17), SMALL_BUTTON, "+");
	addChooserButton(CHOOSER_BUTTON_REMOVE_FROM, UxPoint(bx + 96, by + 17), SMALL_BUTTON, "-");
	addChooserInstrumentList(CHOOSER_LIST_FROM_INSTRUMENTS, UxPoint(bx + 3, by + LIST_TOP), instrumentList);
	if (instrument >= 0)
		chooserList(CHOOSER_LIST_FROM_INSTRUMENTS)->setSelectedIndex(instrument);
	addChooserLabel(UxPoint(bx + lw + 10, by + 18), "From Smp:");
	addChooserButton(CHOOSER_BUTTON_PLAY_FROM, UxPoint(bx + lw + 86, by + 17), PLAY_BUTTON, "Play");
	addChooserSampleList(CHOOSER_LIST_FROM_SAMPLES, UxPoint(bx + lw + 7, by + LIST_TOP), sampleList,
	                     CHOOSER_LIST_FROM_INSTRUMENTS);
	if (sample >= 0)
		chooserList(CHOOSER_LIST_FROM_SAMPLES)->setSelectedIndex(sample);

	addChooserStatusLine(CHOOSER_TEXT_INSTRUMENT_LINE, x1, t1, instrumentLine, CHOOSER_BUTTON_INSTRUMENT, action1,
	                     CHOOSER_BUTTON_INSTRUMENT_NEXT, action1Next);
	addChooserSeparator(UxPoint(bx + 4, t1 + 12), bw - 8);

	addChooserLabel(UxPoint(bx + 5, t1 + 16), "To Ins:");
	addChooserButton(CHOOSER_BUTTON_ADD_TO, UxPoint(bx + 65, t1 + 15), SMALL_BUTTON, "+");
	addChooserButton(CHOOSER_BUTTON_REMOVE_TO, UxPoint(bx + 80, t1 + 15), SMALL_BUTTON, "-");
	addChooserInstrumentList(CHOOSER_LIST_TO_INSTRUMENTS, UxPoint(bx + 3, t1 + LOWER_LIST_TOP), instrumentList);
	addChooserLabel(UxPoint(bx + lw + 10, t1 + 16), "To Smp:");
	addChooserButton(CHOOSER_BUTTON_PLAY_TO, UxPoint(bx + lw + 70, t1 + 15), PLAY_BUTTON, "Play");
	addChooserSampleList(CHOOSER_LIST_TO_SAMPLES, UxPoint(bx + lw + 7, t1 + LOWER_LIST_TOP), sampleList,
	                     CHOOSER_LIST_TO_INSTRUMENTS);

	addChooserStatusLine(CHOOSER_TEXT_SAMPLE_LINE, x2, t2, sampleLine, CHOOSER_BUTTON_SAMPLE, action2,
	                     CHOOSER_BUTTON_SAMPLE_NEXT, action2Next);
	addChooserSeparator(UxPoint(bx + 4, t2 + 12), bw - 8);

	addChooserButton(CHOOSER_BUTTON_CANCEL, UxPoint(centre - CANCEL_BUTTON.width / 2, t2 + 19), CANCEL_BUTTON,
	                 "Cancel");
}

void Tracker::initAdvEdit()
{
	// A shown frame leaves the screen's modal place as it goes.
	instrumentChooser.reset();
	const ux_int32 width = trackerScreen->getWidth();
	const ux_int32 middle = trackerScreen->getHeight() / 2;
	const ux_int32 bw = width > CHOOSER_WIDE_SCREEN ? CHOOSER_WIDTH : width - REMAP_MARGIN;
	const ux_int32 bx = width / 2 - bw / 2;
	const ux_int32 lw = (bw - 10) / 2;
	const ux_int32 centre = bx + bw / 2;
	const UxSize list(lw, REMAP_LIST_HEIGHT);

	instrumentChooser.reset(new UxMessageBoxContainer(CHOOSER_REMAP, trackerScreen, this,
	                                                  UxPoint(bx, middle - REMAP_HEIGHT / 2), UxSize(bw, REMAP_HEIGHT),
	                                                  "Instrument remapping"));
	instrumentChooser->show(false);
	addChooserLabel(UxPoint(bx + 5, middle + REMAP_LABEL_Y), "From:");
	addChooserInstrumentList(CHOOSER_LIST_FROM_INSTRUMENTS, UxPoint(bx + 3, middle + REMAP_LIST_Y), list);
	const ux_int32 selected = instrumentFromMainScreen();
	if (selected >= 0)
		chooserList(CHOOSER_LIST_FROM_INSTRUMENTS)->setSelectedIndex(selected);
	addChooserLabel(UxPoint(bx + lw + 10, middle + REMAP_LABEL_Y), "To:");
	addChooserInstrumentList(CHOOSER_LIST_TO_INSTRUMENTS, UxPoint(bx + lw + 7, middle + REMAP_LIST_Y), list);

	// The line names what the lists hold: the first item when the main
	// screen has no instrument selected. Centred on its first text.
	UxStaticText* line = new UxStaticText(CHOOSER_TEXT_INSTRUMENT_LINE, trackerScreen, nullptr, UxPoint(), "", true);
	instrumentChooser->addControl(line);
	writeChooserInstrumentLine();
	line->setLocation(UxPoint(centre - textWidth(line->getText()) / 2, middle + REMAP_STATUS_Y));
	// Track, pattern, song and block have the ids of the chooser's four
	// action buttons; "Cancel" stands below the last.
	ux_int32 x = centre + REMAP_FIRST_BUTTON_X;
	for (ux_int32 scope = 0; scope < (ux_int32)std::size(REMAP_SCOPES); scope++, x += REMAP_BUTTON_STEP)
		addChooserButton(CHOOSER_BUTTON_INSTRUMENT + scope, UxPoint(x, middle + REMAP_BUTTON_Y), REMAP_BUTTON,
		                 REMAP_SCOPES[scope]);
	addChooserButton(CHOOSER_BUTTON_CANCEL, UxPoint(x - REMAP_BUTTON_STEP, middle + REMAP_CANCEL_Y), REMAP_BUTTON,
	                 "Cancel");
	trackerScreen->setModalControl(instrumentChooser.get(), true);
}
