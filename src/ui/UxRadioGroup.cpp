/*
 * Draws a group of text choices, each led by a diamond button, and turns a left press on one into
 * the selected index. addItem keeps the widest text width. That width sets the horizontal item
 * pitch. The font height plus spacing sets the row pitch. indexAt maps a press with the same
 * pitches that paintItem uses to place each diamond, so both must change together. paint works out
 * four shades of the button colour once, dims them and the text when disabled, and hands them to
 * paintItem for every item.
 */
#include "ui/UxRadioGroup.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "base/UxUIConfig.h"

#include <initializer_list>

namespace
{
constexpr ux_int32 DISABLED_SCALE = 40000;
// The diamond spans columns v to v + 8 and rows w - 4 to w + 4. Step d draws rows w - d and w + d
// from v + d to v + 8 - d, so d = 0 gives the 9-pixel middle row and d = 4 a single pixel at each
// tip.
constexpr ux_int32 DIAMOND_HALF = 4;
constexpr ux_int32 DIAMOND_LAST = 8;
// Column offset of the diamond's middle column, on which the selection dot is centred.
constexpr ux_int32 DOT_CENTRE = 4;
// Half-widths of the dot's rows W - 1 .. W + 3: 1, 3, 5, 3, 1 pixels.
constexpr ux_int32 DOT_ROWS[] = {0, 1, 2, 1, 0};
constexpr ux_int32 DOT_ROW_COUNT = sizeof(DOT_ROWS) / sizeof(DOT_ROWS[0]);
// The text sits right of the diamond over a black shadow one pixel off.
constexpr ux_int32 TEXT_X = 12;
constexpr ux_int32 TEXT_Y = 1;

// Indexes into the shades array built in paint; the initialiser there must list colours in this
// order.
enum Shade
{
	PLAIN,
	LIGHT,
	DARK,
	DARKEST,
	NUM_SHADES
};

// Truncates toward zero and caps at 255, e.g. 220 * 1.25 = 275 gives 255, and 100 * 0.75 gives 75.
ux_int32 shadeComponent(ux_int32 component, float factor)
{
	float value = (float)component * factor;
	return value > 255.0f ? 255 : (ux_int32)value;
}

UxColor shade(const UxColor& color, float factor)
{
	return UxColor(shadeComponent(color.r, factor), shadeComponent(color.g, factor), shadeComponent(color.b, factor));
}
}

// The colours are pointers to the configuration's entries, so a later change there shows on the
// next paint. choice 0 marks the first item as selected from the start.
UxRadioGroup::UxRadioGroup(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                           const UxSize& size, ux_uint32 spacing) :
	UxControl(id, screen, listener, location, size),
	color(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorRadioGroupButton)),
	textColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)),
	items(true),
	spacing(spacing),
	choice(0),
	font(UxFont::getFont(UxFont::FONT_SYSTEM)),
	horizontal(false),
	maxWidth(0)
{
}

// Distance from one stacked row to the next, e.g. a 10-pixel font with spacing 4 gives 14.
ux_int32 UxRadioGroup::rowPitch() const
{
	return (ux_int32)font->getCharHeight() + (ux_int32)spacing;
}

ux_int32 UxRadioGroup::textWidth(ux_int32 index) const
{
	return (ux_int32)font->getStrWidth(*items.get(index));
}

void UxRadioGroup::addItem(const UxString& text)
{
	items.add(new UxString(text));
	ux_int32 width = textWidth(items.size() - 1);
	// maxWidth only grows, so itemPitch and fitSize always fit the widest text added so far.
	maxWidth = width > maxWidth ? width : maxWidth;
}

void UxRadioGroup::fitSize()
{
	// Example: three items with a row pitch of 14 and a widest text of 50 give a size of 64 by 45.
	// The height always counts stacked rows.
	setSize(UxSize(maxWidth + ITEM_EXTRA, items.size() * (rowPitch() + 1)));
}

const char* UxRadioGroup::getItem(ux_int32 index) const
{
	if (items.size() == 0)
		return nullptr;
	// An out-of-range index falls back to item 0 instead of failing.
	return *items.get(index >= 0 && index < items.size() ? index : 0);
}

// The choice under a press, or -1 outside every choice and right of texts.
ux_int32 UxRadioGroup::indexAt(const UxPoint& point) const
{
	// Coordinates are relative to the inner corner, INSET pixels inside the control.
	ux_int32 px = point.x - location.x - INSET, py = point.y - location.y - INSET;
	ux_int32 pitch = horizontal ? itemPitch() : rowPitch();
	// A pitch of zero or less would make the division below fail, so such a press hits nothing.
	if (px < 0 || py < 0 || pitch <= 0)
		return -1;
	// Example, stacked: with a row pitch of 14, py = 30 gives index 2.
	ux_int32 index = (horizontal ? px : py) / pitch;
	if (index >= items.size())
		return -1;
	// The offset is measured from the left edge of the item's own column: px modulo the pitch when
	// in one row, px itself when stacked.
	ux_int32 offset = horizontal ? px % pitch : px;
	// The hit area covers the diamond, the gap and the text. A 40-pixel text accepts offsets 0 to
	// 51.
	return offset < textWidth(index) + TEXT_REACH ? index : -1;
}

int UxRadioGroup::dispatchEvent(UxEvent* event)
{
	// Without a listener a selection could not be reported, so the event is refused with -1.
	if (!listener)
		return -1;
	if (event->getID() == EventLeftButtonUp)
		repaint();
	if (event->getID() != EventLeftButtonDown)
		return 0;
	ux_int32 index = indexAt(event->getPoint());
	if (index < 0)
		return 0;
	// The choice is set and reported even when it was already selected.
	choice = index;
	UxEvent selection = UxEvent::withInt(EventSelectionMade, index);
	report(&selection);
	repaint();
	return 0;
}

void UxRadioGroup::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	// Clipping to the bounds keeps shadows and diamonds inside the control.
	graphics->setClipRect(getBounds());
	graphics->setFont(font);
	UxColor shades[NUM_SHADES] = {*color, shade(*color, 1.25f), shade(*color, 0.75f), shade(*color, 0.125f)};
	UxColor text = *textColor;
	// Only the local copies are dimmed, so the shared configuration colours stay as they are.
	if (!enabled)
	{
		for (UxColor& each : shades)
			each.scale(DISABLED_SCALE);
		text.scale(DISABLED_SCALE);
	}
	for (ux_int32 i = 0; i < items.size(); i++)
		paintItem(graphics, i, shades, text);
}

void UxRadioGroup::paintItem(UxGraphicsAbstract* graphics, ux_int32 index, const UxColor* shades,
                             const UxColor& text) const
{
	// v is the diamond's left column. w is the item's middle row, half a row pitch below its top.
	ux_int32 v = location.x + INSET + (horizontal ? index * itemPitch() : 0);
	ux_int32 w = location.y + INSET + rowPitch() / 2 + (horizontal ? 0 : index * rowPitch());
	bool selected = index == choice;
	for (ux_int32 d = 0; d <= DIAMOND_HALF; d++)
	{
		ux_int32 left = v + d, right = v + DIAMOND_LAST - d;
		graphics->setColor(shades[selected ? DARK : PLAIN]);
		graphics->drawHLine(left, right + 1, w - d);
		graphics->drawHLine(left, right + 1, w + d);
		// When selected, the upper edges of the diamond get the darkest shade and the lower edges
		// the plain one. Unselected items get the light shade above and the darkest shade below.
		if (selected)
		{
			graphics->setColor(shades[DARKEST]);
			for (ux_int32 row : {w - d - 1, w - d})
			{
				graphics->setPixel(left, row);
				graphics->setPixel(right, row);
			}
			graphics->setColor(shades[PLAIN]);
			graphics->drawHLine(left - 1, left + 1, w + d);
			graphics->drawHLine(right, right + 2, w + d + 1);
		}
		else
		{
			graphics->setColor(shades[LIGHT]);
			graphics->setPixel(left, w - d - 1);
			graphics->setPixel(right, w - d - 1);
			graphics->setColor(shades[DARKEST]);
			graphics->drawHLine(left - 1, left + 1, w + d + 1);
			graphics->drawHLine(right, right + 2, w + d + 1);
		}
	}
	// The dot's five rows run from w - 1 to w + 3 in the text colour, so it sits one row below the
	// diamond's middle.
	if (selected)
	{
		graphics->setColor(text);
		for (ux_int32 r = 0; r < DOT_ROW_COUNT; r++)
			graphics->drawHLine(v + DOT_CENTRE - DOT_ROWS[r], v + DOT_CENTRE + DOT_ROWS[r] + 1, w - 1 + r);
	}
	// Raising the text by half the font height centres it on the diamond's middle row.
	ux_int32 top = w - (ux_int32)font->getCharHeight() / 2;
	// The black shadow is drawn first, one pixel right and down, so the text drawn next covers it.
	graphics->setColor(0, 0, 0);
	graphics->drawString(*items.get(index), v + TEXT_X + 1, top + TEXT_Y + 1);
	graphics->setColor(text);
	graphics->drawString(*items.get(index), v + TEXT_X, top + TEXT_Y);
}
