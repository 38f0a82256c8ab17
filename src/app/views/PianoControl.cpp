/*
 * Draws a scrollable piano from the shared small bitmap and turns pointer input into note events.
 * positionToNote finds the semitone in the one-octave lookup image and adds twelve per octave. In
 * edit mode a pressed key takes the current sample into sampleTable and the table is reported; in
 * play mode the note and its release are reported. scrollOffset, in pixels, is kept in step with
 * the scrollbar, which either button can hold through caughtControl and one flag per button.
 */
#include "app/views/PianoControl.h"

#include "app/views/PianoBitmapSmall.h"
#include "app/views/ScrollFraction.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternTools.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScrollbar.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr ux_int32 ONE = SCROLL_FRACTION_ONE;
constexpr ux_int32 OCTAVE = 12;
// This note is brought into view after a size or scale change.
constexpr ux_int32 VISIBLE_NOTE = 48;
const UxColor BACKGROUND(0, 0, 0);

// Per semitone, C to B: where the label sits in the octave's bitmap
// columns and rows, and whether the key is black (white label).
const ux_int32 LABEL_X[OCTAVE] = {1, 5, 9, 13, 17, 25, 29, 33, 37, 41, 45, 49};
const ux_int32 LABEL_Y[OCTAVE] = {17, 6, 17, 6, 17, 17, 6, 17, 6, 17, 6, 17};
const bool BLACK_KEY[OCTAVE] = {false, true, false, true, false, false, true, false, true, false, true, false};

ux_int32 tint(ux_int32 component, double factor)
{
	// Scaling a colour component can pass 255, so the result is capped.
	return std::min(255, (ux_int32)(component * factor));
}

ux_int32 capped(ux_int32 value)
{
	return std::min(255, value);
}

// The semitone a lookup pixel holds, -1 for no key.
ux_int32 semitoneAt(const ux_uint8* pixel)
{
	if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0)
		return -1;
	// Values over 239 are white keys, stored as 240 plus the semitone.
	return pixel[0] > 239 ? pixel[0] - PianoBitmapSmall::WHITE_KEY_BASE : pixel[0];
}
}

PianoControl::PianoControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                           const UxSize& size, ux_uint8 noteCount, bool border) :
	UxControl(id, screen, listener, location, size),
	noteCount(noteCount),
	border(border),
	borderColor(192, 192, 192),
	borderColorInUse(&borderColor),
	scrollbar(nullptr),
	caughtControl(nullptr),
	caughtByLeft(false),
	caughtByRight(false),
	xScale(2),
	yScale(1),
	scrollOffset(0),
	visibleWidth(size.width - 2),
	visibleHeight(size.height - 12),
	currentSample(0),
	sampleTable(new ux_uint8[noteCount]()),
	keyStates(new KeyState[noteCount]()),
	mode(ModeEdit),
	lastNote(-1),
	bitmap(UxSingleton<PianoBitmapSmall>::getInstance())
{
	createScrollbar();
	adjustScrollbars();
	// adjustScrollbars sets scrollOffset from the bar, but the piano still starts at offset 0.
	scrollOffset = 0;
}

PianoControl::~PianoControl()
{
	delete scrollbar;
	delete[] sampleTable;
	delete[] keyStates;
}

void PianoControl::createScrollbar()
{
	// The bar takes the bottom 11 pixels, which visibleHeight (height - 12) leaves free.
	scrollbar = new UxScrollbar(0, screen, this, UxPoint(location.x, location.y + size.height - 11), size.width - 1,
	                            true);
	scrollbar->setOwner(this);
	caughtControl = nullptr;
	caughtByLeft = caughtByRight = false;
}

ux_int32 PianoControl::getMaxWidth() const
{
	return bitmap->getBitmapWidth() * xScale;
}

void PianoControl::adjustScrollbars()
{
	const ux_int32 oldSize = scrollbar->getBarSize();
	const ux_int32 newSize = scrollFraction(visibleWidth, getMaxWidth(), ONE);
	ux_int32 position = scrollbar->getBarPosition();
	// The position is rescaled with the bar size to keep its relative place: old size 20000, new
	// size 10000 and position 30000 give 15000. An old size of zero leaves the position as it is.
	if (oldSize > 0)
		position = (ux_int32)((int64_t)position * newSize / oldSize);
	scrollbar->setBarSize(newSize, false);
	scrollbar->setBarPosition(position, false);
	// The offset follows the position the bar now holds.
	scrollToBar(scrollbar->getBarPosition());
}

void PianoControl::scrollToBar(ux_int32 position)
{
	const ux_int32 span = scrollSpan();
	scrollOffset = span > 0 ? (ux_int32)((double)position / ONE * span) : 0;
}

void PianoControl::assureNoteVisible(ux_int32 note)
{
	// This is the pixel x of the note's label. Note 48 at xScale 2 is in octave 4, giving 4 x 56 +
	// 1 = 225, doubled to 450.
	const ux_int32 p = xScale * ((note / OCTAVE) * bitmap->getBitmapLUTWidth() + LABEL_X[note % OCTAVE]);
	scrollbar->setBarPosition(scrollFraction(p, scrollSpan(), 0), false);
	scrollToBar(scrollbar->getBarPosition());
}

void PianoControl::setxScale(ux_int32 scale)
{
	// Scales below 1 become 1.
	xScale = std::max(1, scale);
	adjustScrollbars();
	assureNoteVisible(VISIBLE_NOTE);
}

void PianoControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	// The bar is rebuilt because its place and width come from the control's size.
	delete scrollbar;
	createScrollbar();
	visibleWidth = size.width - 2;
	visibleHeight = size.height - 12;
	adjustScrollbars();
	assureNoteVisible(VISIBLE_NOTE);
}

void PianoControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	// A move keeps the bar's size and position across the rebuild and leaves scrollOffset
	// untouched.
	const ux_int32 barSize = scrollbar->getBarSize(), barPosition = scrollbar->getBarPosition();
	delete scrollbar;
	createScrollbar();
	scrollbar->setBarSize(barSize, false);
	scrollbar->setBarPosition(barPosition, false);
}

void PianoControl::setSampleTable(const ux_uint8* table)
{
	// table must hold noteCount bytes; a null table clears every entry.
	if (table)
		memcpy(sampleTable, table, noteCount);
	else
		memset(sampleTable, 0, noteCount);
}

void PianoControl::pressNote(ux_int32 note, bool pressed, bool muted)
{
	// Notes outside 0..noteCount-1 are ignored.
	if (note < 0 || note >= noteCount)
		return;
	keyStates[note].pressed = pressed;
	keyStates[note].muted = muted;
}

bool PianoControl::getNoteState(ux_int32 note) const
{
	return note >= 0 && note < noteCount && keyStates[note].pressed;
}

ux_int32 PianoControl::positionToNote(const UxPoint& point) const
{
	if (currentSample < 0)
		return -1;
	const ux_int32 x = point.x - location.x - 1, y = point.y - location.y - 1;
	// Only points inside the border and above the scrollbar count.
	if (x < 0 || x >= visibleWidth || y < 0 || y >= visibleHeight)
		return -1;
	// For example, xScale 2, scrollOffset 100 and x 31 give column 65. At row 20, in the white
	// rows, lookup column 9 is the second white key (semitone 2), and octave 1 makes note 14.
	const ux_int32 column = x / xScale + scrollOffset / xScale, row = y / yScale;
	if (column >= bitmap->getBitmapWidth() || row >= bitmap->getBitmapHeight())
		return -1;
	const ux_int32 lutWidth = bitmap->getBitmapLUTWidth();
	const ux_int32 semitone = semitoneAt(bitmap->getBitmapLUT() + (row * lutWidth + column % lutWidth) * 3);
	if (semitone < 0)
		return -1;
	const ux_int32 note = semitone + (column / lutWidth) * OCTAVE;
	// Keys drawn beyond noteCount give -1.
	return note < noteCount ? note : -1;
}

void PianoControl::reportNote(ux_int32 value)
{
	UxEvent event = UxEvent::withInt(EventSelectionMade, value);
	report(&event);
}

void PianoControl::reportTable()
{
	UxEvent event = UxEvent::withPointer(EventValueEdited, sampleTable);
	report(&event);
}

void PianoControl::assign(ux_int32 note)
{
	// Only the low four bits of currentSample are stored, and the listener gets a pointer to the
	// whole table.
	sampleTable[note] = (ux_uint8)(currentSample & 0xF);
	reportTable();
}

void PianoControl::leftPress(UxEvent* event)
{
	// A press on the bar is always swallowed; the left button takes the bar only if the right
	// button does not already hold it.
	if (scrollbar->hit(event->getPoint()))
	{
		if (!caughtByRight)
		{
			caughtControl = scrollbar;
			caughtByLeft = true;
			caughtControl->dispatchEvent(event);
		}
		return;
	}
	const ux_int32 note = positionToNote(event->getPoint());
	if (note < 0)
		return;
	if (mode == ModeEdit)
		assign(note);
	else if (mode == ModePlay)
	{
		lastNote = note;
		reportNote(note);
	}
	repaint();
}

void PianoControl::leftDrag(UxEvent* event)
{
	if (caughtControl && caughtByLeft)
	{
		caughtControl->dispatchEvent(event);
		return;
	}
	const ux_int32 note = positionToNote(event->getPoint());
	if (note < 0)
		return;
	// In edit mode, every key passed over is assigned. In play mode, moving to another key reports
	// the previous note plus RELEASE_FLAG before the new note.
	if (mode == ModeEdit)
		assign(note);
	else if (mode == ModePlay && note != lastNote)
	{
		reportNote(lastNote + RELEASE_FLAG);
		lastNote = note;
		reportNote(note);
	}
	repaint();
}

void PianoControl::leftRelease(UxEvent* event)
{
	if (caughtControl)
	{
		// The left flag is cleared either way, and the release reaches the bar only when the right
		// button is not holding it too.
		caughtByLeft = false;
		if (!caughtByRight)
		{
			UxControl* control = caughtControl;
			caughtControl = nullptr;
			control->dispatchEvent(event);
		}
		return;
	}
	if (lastNote == -1)
		return;
	// Only play mode reports a release, and lastNote keeps its value afterwards.
	if (mode == ModePlay)
		reportNote(lastNote + RELEASE_FLAG);
	repaint();
}

void PianoControl::rightPress(UxEvent* event)
{
	// The right button only ever grabs the scrollbar; it never plays or assigns keys.
	if (!scrollbar->hit(event->getPoint()) || caughtByLeft)
		return;
	caughtControl = scrollbar;
	caughtByRight = true;
	caughtControl->dispatchEvent(event);
}

void PianoControl::rightRelease(UxEvent* event)
{
	caughtByRight = false;
	if (caughtControl && !caughtByLeft)
	{
		UxControl* control = caughtControl;
		caughtControl = nullptr;
		control->dispatchEvent(event);
	}
}

int PianoControl::dispatchEvent(UxEvent* event)
{
	if (!listener)
		return -1;
	switch (event->getID())
	{
	case EventLeftButtonDown:
		leftPress(event);
		break;
	case EventLeftButtonDrag:
		leftDrag(event);
		break;
	case EventLeftButtonUp:
		leftRelease(event);
		break;
	case EventRightButtonDown:
		rightPress(event);
		break;
	case EventRightButtonUp:
		rightRelease(event);
		break;
	case EventRightButtonDrag:
	case EventRightButtonRepeat:
		// Right drags and repeats go only to a bar the right button holds. Unlisted events, left
		// repeats among them, reach any held bar.
		if (caughtControl && caughtByRight)
			caughtControl->dispatchEvent(event);
		break;
	case EventWheel:
	{
		const ux_int32 direction = event->getWheelDirection();
		// A zero direction steps nothing, but the event is still cancelled.
		if (direction != 0)
		{
			UxEvent step(direction > 0 ? EventScrollbarStepBack : EventScrollbarStepForward);
			handleEvent(scrollbar, &step);
		}
		event->cancel();
		break;
	}
	default:
		if (caughtControl)
			caughtControl->dispatchEvent(event);
		break;
	}
	return 0;
}

int PianoControl::handleEvent(UxObject* sender, UxEvent* event)
{
	if (sender == scrollbar)
	{
		// Each step is one key width at the current scale.
		const ux_int32 step = KEYWIDTH * xScale;
		switch (event->getID())
		{
		case EventScrollbarStepBack:
			// Stepping back stops at 0 and stepping forward at scrollSpan(), and the bar is moved
			// to match.
			scrollOffset = std::max(0, scrollOffset - step);
			scrollbar->setBarPosition(scrollFraction(scrollOffset, scrollSpan(), 0), false);
			break;
		case EventScrollbarStepForward:
			scrollOffset = std::max(0, std::min(scrollOffset + step, scrollSpan()));
			scrollbar->setBarPosition(scrollFraction(scrollOffset, scrollSpan(), 0), false);
			break;
		case EventScrollbarMoved:
			scrollToBar(scrollbar->getBarPosition());
			break;
		default:
			break;
		}
	}
	// Any event from any sender causes a repaint.
	repaint();
	return 0;
}

void PianoControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	if (border)
		drawBorder(graphics, *borderColorInUse);
	graphics->setClipRect(
		UxRect(location.x + 1, location.y + 1, location.x + size.width - 1, location.y + size.height - 1));
	paintKeys(graphics);
	paintLabels(graphics);
	scrollbar->paint(graphics);
}

void PianoControl::paintKeys(UxGraphicsAbstract* graphics) const
{
	const UxColor& theme = TrackerConfig::colorThemeMain;
	// Pressed white keys are tinted with the theme colour brightened by 1.5 (blue by 1.6) and
	// capped. a is the average of the three tints and is used for muted keys.
	const ux_int32 rT = tint(theme.r, 1.5), gT = tint(theme.g, 1.5), bT = tint(theme.b, 1.6);
	const ux_int32 a = (rT + gT + bT) / 3;
	const ux_uint8* picture = bitmap->getBitmap();
	const ux_uint8* lookup = bitmap->getBitmapLUT();
	const ux_int32* octaveNote = bitmap->getDIVLUT();
	const ux_int32* lookupOffset = bitmap->getMODLUT();
	const ux_int32 width = bitmap->getBitmapWidth(), height = bitmap->getBitmapHeight();
	const ux_int32 lutRow = bitmap->getBitmapLUTWidth() * 3;
	const ux_int32 step = ONE / xScale;
	for (ux_int32 r = 0; r < visibleHeight; r++)
	{
		const ux_int32 row = r / yScale, y = location.y + 1 + r;
		for (ux_int32 i = 1; i <= visibleWidth; i++)
		{
			// Screen pixel i maps back to a bitmap column through step = ONE / xScale and a 16-bit
			// shift, offset by the scrolled columns.
			const ux_int32 column = scrollOffset / xScale + (ux_int32)(((int64_t)(i - 1) * step) >> 16);
			if (row >= height || column >= width)
			{
				graphics->setPixel(location.x + i, y, BACKGROUND);
				continue;
			}
			const ux_int32 v = picture[row * width + column];
			// modLUT gives the lookup byte offset inside the octave and divLUT the octave's first
			// note, so no division runs per pixel.
			const ux_int32 semitone = semitoneAt(lookup + row * lutRow + lookupOffset[column]);
			const ux_int32 note = semitone < 0 ? -1 : octaveNote[column] + semitone;
			UxColor color(v, v, v);
			// Pressed muted keys turn grey, black ones lightened by a/4 and white ones scaled by
			// a/256. Unmuted black keys add the theme colour and white ones scale by the tints, so
			// grey 224 with rT 255 gives red 223.
			if (note >= 0 && note < noteCount && keyStates[note].pressed)
			{
				const bool black = BLACK_KEY[semitone];
				if (keyStates[note].muted)
				{
					const ux_int32 g = black ? capped(v + a / 4) : capped((v * a) >> 8);
					color = UxColor(g, g, g);
				}
				else if (black)
					color = UxColor(capped(v + theme.r), capped(v + theme.g), capped(v + theme.b));
				else
					color = UxColor(capped((v * rT) >> 8), capped((v * gT) >> 8), capped((v * bT) >> 8));
			}
			graphics->setPixel(location.x + i, y, color);
		}
	}
}

void PianoControl::paintLabels(UxGraphicsAbstract* graphics) const
{
	// Play mode at scale 1 draws no labels.
	if (mode == ModePlay && xScale <= 1)
		return;
	const ux_int32 octaveWidth = bitmap->getBitmapLUTWidth() * xScale;
	// Edit labels at scale above 1 use the system font; all other labels use the tiny font.
	graphics->setFont(UxFont::getFont(mode == ModeEdit && xScale > 1 ? UxFont::FONT_SYSTEM : UxFont::FONT_TINY));
	for (ux_int32 note = 0; note < noteCount; note++)
	{
		// This is the left screen edge of the note's octave after scrolling.
		const ux_int32 base = location.x + 1 - scrollOffset + (note / OCTAVE) * octaveWidth;
		graphics->setColor(BLACK_KEY[note % OCTAVE] ? UxColor(255, 255, 255) : UxColor(0, 0, 0));
		if (mode == ModeEdit)
			paintEditLabel(graphics, note, base);
		else if (mode == ModePlay)
			paintPlayLabel(graphics, note, base);
	}
}

void PianoControl::paintEditLabel(UxGraphicsAbstract* graphics, ux_int32 note, ux_int32 base) const
{
	static const char DIGITS[] = "0123456789ABCDEF";
	const ux_int32 s = note % OCTAVE;
	// A NO_SAMPLE entry shows '-', and any other entry shows its low four bits as a hex digit.
	const char label[2] = {sampleTable[note] == NO_SAMPLE ? '-' : DIGITS[sampleTable[note] & 0xF], 0};
	const ux_int32 dx = xScale > 1 ? 2 : 0, dy = yScale > 1 ? -2 : -1;
	graphics->drawString(label, base + LABEL_X[s] * xScale + dx, location.y + 1 + LABEL_Y[s] * yScale + dy);
}

void PianoControl::paintPlayLabel(UxGraphicsAbstract* graphics, ux_int32 note, ux_int32 base) const
{
	const ux_int32 s = note % OCTAVE;
	char name[4];
	PatternTools::getNoteName(name, note + 1);
	// A name whose second character is '-' loses that character; otherwise the first two
	// characters are kept.
	const bool sharp = name[1] != '-';
	if (sharp)
		name[2] = 0;
	else
	{
		name[1] = name[2];
		name[2] = 0;
	}
	const ux_int32 labelWidth = (ux_int32)graphics->getFont()->getStrWidth(name);
	// The label is shifted towards the middle of half a key at this scale, never by a negative
	// amount.
	const ux_int32 w = std::max(0, KEYWIDTH * xScale / 2 - labelWidth / 2 - 3);
	graphics->drawString(name, base + LABEL_X[s] * xScale + (sharp ? 1 : 0) + w,
	                     location.y + 1 + LABEL_Y[s] * yScale - 1);
}
