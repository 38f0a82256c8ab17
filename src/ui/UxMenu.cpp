/*
 * Measures and paints a menu. The box is as wide as the longest entry text counted in font
 * character widths, plus room for the bevel and the shade, and it is one font line tall per entry.
 * paint clips to the box plus two pixels for the drop shadow, draws the striped grey background
 * with its bevel and black shadow, then draws each entry in order and shades the highlighted row.
 * Colours are held only by address, and text colours left unset fall back to a default-constructed
 * UxColor.
 */
#include "ui/UxMenu.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"

namespace
{
// Room for the bevel and the text's shade: width + 5, height + 4.
constexpr ux_int32 EXTRA_WIDTH = 5;
constexpr ux_int32 EXTRA_HEIGHT = 4;
// The fixed grey rows of every menu background.
constexpr ux_int32 GREY_PATTERN[] = {224, 210, 198, 210, 224};
// The pattern repeats every GREY_ROWS rows, five here.
constexpr ux_int32 GREY_ROWS = sizeof(GREY_PATTERN) / sizeof(GREY_PATTERN[0]);
// Subtracted from each pattern grey, so the first row is 224 - 64 = 160.
constexpr ux_int32 GREY_DARKEN = 64;
// Factors given to UxColor::scaled for the light and dark bevel edges and the two ends of the
// highlight shading.
constexpr ux_int32 BEVEL_LIGHT = 87163;
constexpr ux_int32 BEVEL_DARK = 20000;
constexpr ux_int32 HIGHLIGHT_LIGHT = 75000;
constexpr ux_int32 HIGHLIGHT_DARK = 45000;
// Offset of an entry's text from the row's top-left; the text's shade is drawn one pixel further.
constexpr ux_int32 TEXT_INSET = 2;

// Halved differences can go negative with an owner's colours; a colour
// component never packs below 0.
ux_int32 halfDifference(ux_int32 a, ux_int32 b)
{
	// Example: a = 200, b = 100 gives 50; a = 100, b = 200 gives -50, which is clamped to 0.
	ux_int32 value = (a - b) / 2;
	return value < 0 ? 0 : value;
}
}

// Only the addresses of the two colours are kept, so the caller's colour objects must outlive the
// menu; the background colour serves as the border and greyed-text colour.
UxMenu::UxMenu(UxFont* font, const UxColor& selectionColor, const UxColor& backgroundColor, bool isSubMenu) :
	entries(true),
	font(font),
	borderColor(&backgroundColor),
	selectionColor(&selectionColor),
	selectedTextColor(nullptr),
	textColor(nullptr),
	isSubMenu(isSubMenu),
	parent(nullptr)
{
}

void UxMenu::setTextColors(const UxColor* selected, const UxColor* normal)
{
	selectedTextColor = selected;
	textColor = normal;
}

ux_int32 UxMenu::getEntryHeight() const
{
	return (ux_int32)font->getCharHeight();
}

ux_int32 UxMenu::getMaxWidth() const
{
	// Counts characters, not pixels; it is 0 when there are no entries.
	ux_int32 longest = 0;
	for (ux_int32 i = 0; i < entries.size(); i++)
	{
		ux_int32 length = (ux_int32)entries.get(i)->text.length();
		longest = length > longest ? length : longest;
	}
	return longest;
}

UxRect UxMenu::getBoundingRect() const
{
	// Example: longest text 10 characters, character width 8, 3 entries of height 12 give a 85 by
	// 40 box at the origin; paint places it at x, y.
	return UxRect(0, 0, getMaxWidth() * (ux_int32)font->getCharWidth() + EXTRA_WIDTH,
	              entries.size() * getEntryHeight() + EXTRA_HEIGHT);
}

bool UxMenu::setState(ux_int32 id, ux_uint32 state)
{
	// Every entry with the id is updated, so an id of -1 reaches all separators; false when no
	// entry matched.
	bool matched = false;
	for (ux_int32 i = 0; i < entries.size(); i++)
	{
		if (entries.get(i)->id == id)
		{
			entries.get(i)->state = state;
			matched = true;
		}
	}
	return matched;
}

void UxMenu::paint(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 y, ux_int32 highlightIndex) const
{
	UxRect bounds = getBoundingRect();
	ux_int32 w = bounds.width(), h = bounds.height();
	// The clip reaches two pixels past the box so the black shadow lines at w, w + 1 and h, h + 1
	// are drawn.
	graphics->setClipRect(UxRect(x, y, x + w + 2, y + h + 2));
	paintBackground(graphics, UxRect(x, y, x + w, y + h));
	graphics->setFont(font);
	for (ux_int32 j = 0; j < entries.size(); j++)
	{
		// No row is highlighted when highlightIndex is outside the entries, for example -1.
		paintEntry(graphics, x, y + j * getEntryHeight(), w, j, j == highlightIndex);
	}
}

void UxMenu::paintBackground(UxGraphicsAbstract* graphics, const UxRect& area) const
{
	ux_int32 x = area.x1, y = area.y1, w = area.width(), h = area.height();
	for (ux_int32 n = 0; n < h; n++)
	{
		// Row n takes pattern entry n % 5; for example row 7 uses 198 - 64 = 134.
		ux_int32 grey = GREY_PATTERN[n % GREY_ROWS] - GREY_DARKEN;
		graphics->setColor(grey, grey, grey);
		graphics->drawHLine(x, x + w, y + n);
	}
	// Light top and left edges and dark bottom and right edges inside the area, then a two-pixel
	// black shadow offset by one pixel outside it.
	graphics->setColor(borderColor->scaled(BEVEL_LIGHT));
	graphics->drawHLine(x, x + w, y);
	graphics->drawVLine(y, y + h, x);
	graphics->setColor(borderColor->scaled(BEVEL_DARK));
	graphics->drawHLine(x, x + w, y + h - 1);
	graphics->drawVLine(y, y + h, x + w - 1);
	graphics->setColor(0, 0, 0);
	graphics->drawHLine(x + 1, x + w + 1, y + h);
	graphics->drawHLine(x + 1, x + w + 2, y + h + 1);
	graphics->drawVLine(y + 1, y + h + 1, x + w);
	graphics->drawVLine(y + 1, y + h + 2, x + w + 1);
}

void UxMenu::paintEntry(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 top, ux_int32 w, ux_int32 index,
                        bool highlighted) const
{
	const Entry* entry = entries.get(index);
	UxColor none;
	// A text colour that was never set falls back to a default-constructed colour.
	const UxColor& selectedText = selectedTextColor ? *selectedTextColor : none;
	const UxColor& normalText = textColor ? *textColor : none;
	const UxColor* color = &normalText;
	if (highlighted)
	{
		// half rounds up, for example height 13 gives 7; the two bands use the same colour pair
		// with the last argument flipped.
		ux_int32 half = (getEntryHeight() + 1) / 2;
		UxColor light = selectionColor->scaled(HIGHLIGHT_LIGHT), dark = selectionColor->scaled(HIGHLIGHT_DARK);
		graphics->fillVerticalShaded(UxRect(x + 1, top + 1, x + w - 2, top + 1 + half), light, dark, true);
		graphics->fillVerticalShaded(UxRect(x + 1, top + 1 + half, x + w - 2, top + 2 + 2 * half), light, dark, false);
		color = &selectedText;
	}
	// Greyed text uses the border colour with no shade, though a highlighted row still gets its
	// shaded background.
	if (entry->state & STATE_GREYED)
	{
		graphics->setColor(*borderColor);
		graphics->drawString(entry->text, x + TEXT_INSET, top + TEXT_INSET);
		return;
	}
	// The shade is half the per-component difference between the selected-text colour and the
	// chosen colour, clamped at 0. On a highlighted row both colours are the same, so the shade is
	// black.
	graphics->setColor(halfDifference(selectedText.r, color->r), halfDifference(selectedText.g, color->g),
	                   halfDifference(selectedText.b, color->b));
	graphics->drawString(entry->text, x + TEXT_INSET + 1, top + TEXT_INSET + 1);
	graphics->setColor(*color);
	graphics->drawString(entry->text, x + TEXT_INSET, top + TEXT_INSET);
}
