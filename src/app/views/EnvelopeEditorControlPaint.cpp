// The envelope view's picture: the grid, the value ticks, the lines between
// the points, the play marks, the loop and sustain lines, the points and
// the readout of the pointer's position.
#include "app/views/EnvelopeEditorControl.h"

#include "app/settings/TrackerConfig.h"
#include "editing/EnvelopeEditor.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScrollbar.h"

#include <cstdio>

namespace
{
const UxColor WHITE(255, 255, 255);
const UxColor BLACK(0, 0, 0);
const UxColor LINE_COLOR(255, 255, 128);
const UxColor MARK_COLOR(255, 0, 255);
const UxColor SELECTED_COLOR(255, 0, 0);
const UxColor READOUT_X_COLOR(255, 0, 255);
const UxColor READOUT_Y_COLOR(0, 255, 0);
// Grid lines every 16 ticks and every 32 value units, ticks along the
// bottom every 2 ticks (taller every 4), on the left every 16 values
// (wider every 32).
constexpr ux_int32 GRID_TICKS = 16;
constexpr ux_int32 GRID_VALUES = 32;
constexpr ux_int32 BOTTOM_TICKS = 2;
constexpr ux_int32 VALUE_TICKS = 16;

UxColor halved(const UxColor& color)
{
	// Each channel is halved, so 200 becomes 100; the grid is drawn in a darker shade of the theme
	// colour.
	return UxColor(color.r >> 1, color.g >> 1, color.b >> 1);
}

// The font's cell height, 0 without the font.
ux_int32 charHeight(const UxFont* font)
{
	return font ? (ux_int32)font->getCharHeight() : 0;
}
}

ux_int32 EnvelopeEditorControl::columnOf(ux_int32 tick) const
{
	// The screen column of a tick after scrolling. For example, tick 48 at about 3.95 pixels per
	// tick and no scroll lands 189 pixels right of the graph's origin.
	return location.x + 2 - scrollOffset + (ux_int32)(calcXScale() * tick);
}

ux_int32 EnvelopeEditorControl::rowOf(ux_int32 value) const
{
	// Value 0 lands on the graph's bottom row and 256 on its top row, because calcYScale * 256
	// equals the visible height.
	return location.y + 2 + visibleHeight - (ux_int32)(calcYScale() * value);
}

void EnvelopeEditorControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	graphics->setColor(backgroundColor);
	graphics->fill();
	if (border)
		drawBorder(graphics, *borderColorInUse);
	// Everything after the border is clipped one pixel inside it, so the graph never draws over
	// the border.
	graphics->setClipRect(
		UxRect(location.x + 1, location.y + 1, location.x + size.width - 1, location.y + size.height - 1));
	const TEnvelope* envelope = getEnvelope();
	graphics->setFont(UxFont::getFont(UxFont::FONT_SYSTEM));
	// Without an envelope only the text is drawn: no grid, no readout and no scrollbar.
	if (!envelope)
	{
		graphics->setColor(WHITE);
		paintCentredText(graphics, "None selected", location.y + size.height / 2 - charHeight(graphics->getFont()) / 2);
		return;
	}
	paintGrid(graphics);
	paintValueTicks(graphics);
	graphics->setColor(LINE_COLOR);
	// With no points the graph is still drawn under the text; the line and point loops then draw
	// nothing.
	if (envelope->pointCount == 0)
		paintCentredText(graphics, "No envelope", location.y + size.height / 2 - charHeight(graphics->getFont()));
	paintLines(graphics, *envelope);
	paintShowMarks(graphics);
	paintPoints(graphics, *envelope);
	paintReadout(graphics);
	// The scrollbar comes last, so nothing in the graph covers it.
	scrollbar->paint(graphics);
}

void EnvelopeEditorControl::paintCentredText(UxGraphicsAbstract* graphics, const char* text, ux_int32 y) const
{
	const ux_int32 width = graphics->getFont() ? (ux_int32)graphics->getFont()->getStrWidth(text) : 0;
	graphics->drawString(text, location.x + size.width / 2 - width / 2, y);
}

void EnvelopeEditorControl::paintGrid(UxGraphicsAbstract* graphics) const
{
	const double xScale = calcXScale();
	const ux_int32 left = location.x + 2, top = location.y + 2, bottom = top + visibleHeight;
	graphics->setColor(halved(TrackerConfig::colorThemeMain));
	// Nine horizontal lines, at values 0, 32 and so on up to 256.
	for (ux_int32 value = 0; value <= VALUE_RANGE; value += GRID_VALUES)
		graphics->drawHLine(left + 1, left + visibleWidth, rowOf(value));

	// From one step left of the first multiple of 16 ticks at or left of
	// the view's left edge, so that a line just off the edge is drawn too.
	const double step = GRID_TICKS * xScale;
	// For example, with a step of 63.2 pixels and an offset of 100, 100 / 63.2 truncates to 1 and
	// the start stays at -100 (tick 0). The lines then fall at -100, -36.8 and 26.4, and clipping
	// hides the first two.
	double start = -scrollOffset;
	if (start < 0)
		start += ((ux_int32)(scrollOffset / step) - 1) * step;
	for (ux_int32 k = 0; start + k * step < visibleWidth; k++)
		graphics->drawVLine(top + 1, bottom, left + (ux_int32)(start + k * step));

	graphics->setColor(WHITE);
	const double tickStep = BOTTOM_TICKS * xScale;
	// The start is a multiple of 16 ticks, so every even k falls on a multiple of 4 ticks and gets
	// the taller, two-pixel mark.
	for (ux_int32 k = 0; start + k * tickStep < visibleWidth; k++)
	{
		const ux_int32 column = left + (ux_int32)(start + k * tickStep);
		graphics->setPixel(column, bottom);
		if (k % 2 == 0)
			graphics->setPixel(column, bottom + 1);
	}
}

void EnvelopeEditorControl::paintValueTicks(UxGraphicsAbstract* graphics) const
{
	graphics->setColor(WHITE);
	// Seventeen marks, from value 0 to 256; the ones at multiples of 32 get a second pixel to the
	// left.
	for (ux_int32 value = 0; value <= VALUE_RANGE; value += VALUE_TICKS)
	{
		graphics->setPixel(location.x + 2, rowOf(value));
		if (value % GRID_VALUES == 0)
			graphics->setPixel(location.x + 1, rowOf(value));
	}
}

void EnvelopeEditorControl::paintLines(UxGraphicsAbstract* graphics, const TEnvelope& envelope) const
{
	// n points give n - 1 segments, drawn in the colour paint set before the call.
	for (ux_int32 i = 0; i + 1 < envelope.pointCount; i++)
	{
		const TEnvelopePoint &from = envelope.points[i], &to = envelope.points[i + 1];
		graphics->drawAntialiasedLine(columnOf(from.x), rowOf(from.y), columnOf(to.x), rowOf(to.y));
	}
}

void EnvelopeEditorControl::paintShowMarks(UxGraphicsAbstract* graphics) const
{
	graphics->setColor(MARK_COLOR);
	for (const ShowMark& mark : showMarks)
	{
		// A position past the ticks an envelope has lies on no point.
		if (mark.position >= 0 && mark.position <= MAX_TICK && mark.volume != ShowMark::HIDDEN)
			graphics->drawVLine(location.y + 2, location.y + 4 + visibleHeight, columnOf(mark.position));
	}
}

// A pixel every second row down the graph.
void EnvelopeEditorControl::paintDottedLine(UxGraphicsAbstract* graphics, ux_int32 column, ux_int32 firstRow) const
{
	// Stops before the bottom row. The sustain line starts one row lower than a loop line, so when
	// both fall on the same point their pixels alternate.
	for (ux_int32 row = firstRow; row < location.y + 2 + visibleHeight; row += 2)
		graphics->setPixel(column, row);
}

// The loop start's triangle points up from the top, the loop end's down
// from the bottom.
void EnvelopeEditorControl::paintLoopMark(UxGraphicsAbstract* graphics, ux_int32 column, bool start) const
{
	graphics->setColor(TrackerConfig::colorHighLight_1);
	paintDottedLine(graphics, column, location.y + 2);
	for (ux_int32 i = 0; i < 3; i++)
	{
		// Each of the three rows is one pixel wider on each side than the one before, starting at
		// the graph's top or bottom edge.
		const ux_int32 row = start ? location.y + 2 + i : location.y + visibleHeight + 2 - i;
		graphics->drawHLine(column - i, column + i + 1, row);
	}
}

void EnvelopeEditorControl::paintPoints(UxGraphicsAbstract* graphics, const TEnvelope& envelope) const
{
	const bool loop = (envelope.type & TEnvelope::TYPE_LOOP) != 0;
	const bool sustain = (envelope.type & TEnvelope::TYPE_SUSTAIN) != 0;
	const ux_int32 selected = editor->selectedPoint;
	for (ux_int32 i = 0; i < envelope.pointCount; i++)
	{
		const ux_int32 column = columnOf(envelope.points[i].x), row = rowOf(envelope.points[i].y);
		if (loop && i == envelope.loopStart)
			paintLoopMark(graphics, column, true);
		if (loop && i == envelope.loopEnd)
			paintLoopMark(graphics, column, false);
		if (sustain && i == envelope.sustainStart)
		{
			graphics->setColor(WHITE);
			paintDottedLine(graphics, column, location.y + 3);
		}
		// The selected point is skipped here and drawn after the loop, so its larger red square
		// sits above the lines, the marks and the other points.
		if (i != selected)
		{
			graphics->setColor(WHITE);
			graphics->fill(UxRect(column - 1, row - 1, column + 2, row + 2));
		}
	}
	// A selection of -1, or one past the last point, draws no red square.
	if (selected >= 0 && selected < envelope.pointCount)
	{
		graphics->setColor(SELECTED_COLOR);
		const ux_int32 column = columnOf(envelope.points[selected].x), row = rowOf(envelope.points[selected].y);
		graphics->fill(UxRect(column - 2, row - 2, column + 3, row + 3));
	}
}

void EnvelopeEditorControl::paintReadout(UxGraphicsAbstract* graphics) const
{
	// The readout is hidden while the pointer is outside the graph, which dispatchEvent marks with
	// (-1, -1).
	if (currentPosition.x < 0 || currentPosition.y < 0)
		return;
	UxFont* font = UxFont::getFont(UxFont::FONT_TINY);
	graphics->setFont(font);
	const auto shadowed = [&](const char* text, ux_int32 row, const UxColor& color) {
		// Right-aligned to the graph's right edge; a black copy one pixel down and to the right
		// serves as a shadow.
		const ux_int32 x = location.x + visibleWidth + 2 - (ux_int32)font->getStrWidth(text);
		graphics->setColor(BLACK);
		graphics->drawString(text, x + 1, row + 1);
		graphics->setColor(color);
		graphics->drawString(text, x, row);
	};
	char text[16];
	// Tick 300 shows as "012C" and value 128 as "80"; value 256 needs three digits and shows as
	// "100".
	snprintf(text, sizeof(text), "%04X", (unsigned)currentPosition.x);
	shadowed(text, location.y + 3, READOUT_X_COLOR);
	snprintf(text, sizeof(text), "%02X", (unsigned)currentPosition.y);
	shadowed(text, location.y + 5 + charHeight(font), READOUT_Y_COLOR);
}
