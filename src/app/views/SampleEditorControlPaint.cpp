// The sample view's picture: the selection band, the frame and the
// scrollbar, the centre line, the waveform (one value pair a column, so a
// paint costs the same for any length), the play marks, the loop lines with
// their markers and the first and last visible offsets.
#include "app/views/SampleEditorControl.h"

#include "editing/SampleEditor.h"

#include "base/UxUIConfig.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const UxColor WHITE(255, 255, 255);
const UxColor BLACK(0, 0, 0);
const UxColor WAVE_COLOR(255, 255, 128);
const UxColor LOOP_COLOR(255, 128, 64);
const UxColor OFFSET_COLOR(255, 0, 255);
// The two lines above the scrollbar.
constexpr ux_int32 DARK_LINE_FROM_BOTTOM = 13;
constexpr ux_int32 BRIGHT_LINE_FROM_BOTTOM = 12;
// The waveform keeps 2 pixels clear above and below the loudest value.
constexpr ux_int32 WAVE_HEIGHT_MARGIN = 4;
constexpr double FULL_SCALE_16BIT = 32768.0;
constexpr double FULL_SCALE_8BIT = 128.0;
// Loop lines and play marks stop 2 pixels above the waveform's bottom;
// the end marker's wide row lies 9 pixels above it.
constexpr ux_int32 MARK_BOTTOM_GAP = 2;
constexpr ux_int32 END_MARKER_FROM_BOTTOM = 9;
constexpr ux_int32 OFFSET_TEXT_SIZE = 32;

// Half the colour, and about four thirds of it (at most 255).
UxColor halved(const UxColor& color)
{
	return color.scaled(UxControl::SHADE_DARK);
}

UxColor brightened(const UxColor& color)
{
	return color.scaled(UxControl::SHADE_LIGHT);
}

UxColor inverted(const UxColor& color)
{
	return UxColor(255 - color.r, 255 - color.g, 255 - color.b);
}
}

ux_int32 SampleEditorControl::sampleColumn(double sample) const
{
	return toInt(sample / xScale - startPos);
}

void SampleEditorControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	graphics->setColor(backgroundColor);
	graphics->fill();
	paintSelectionBand(graphics);
	graphics->setClipRect(getBounds());
	paintFrame(graphics);
	scrollbar->paint(graphics);
	const ux_int32 left = location.x + 2, top = location.y + 2;
	graphics->setClipRect(UxRect(left, top, left + visibleWidth, top + visibleHeight));
	graphics->setColor(WHITE);
	graphics->drawHLine(left, left + visibleWidth, top + visibleHeight / 2);
	if (!isEditableSample())
		return;
	paintWaveform(graphics);
	paintShowMarks(graphics);
	paintLoop(graphics);
	paintOffsets(graphics);
}

// Two shaded halves, dark to bright towards the middle row from both
// sides, over the columns the selection covers.
void SampleEditorControl::paintSelectionBand(UxGraphicsAbstract* graphics) const
{
	ux_int32 a, b;
	if (isEmptySample() || !orderedSelection(a, b) || a >= sampleLength())
		return;
	const ux_int32 first = toInt(std::max((double)a / xScale - startPos, 0.0));
	const ux_int32 last = toInt(std::min((double)b / xScale - startPos + 1, (double)visibleWidth));
	if (first >= last)
		return;
	const ux_int32 x1 = location.x + 2 + first, x2 = location.x + 2 + last, top = location.y + 1;
	const ux_int32 half = visibleHeight / 2;
	graphics->setClipRect(UxRect(x1, top, x2, location.y + visibleHeight + 2));
	const UxColor& selection = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorSelection);
	graphics->fillVerticalShaded(UxRect(x1, top, x2, top + half), halved(selection), selection, false);
	graphics->fillVerticalShaded(UxRect(x1, top + half, x2, top + 2 * half), halved(selection), selection, true);
}

void SampleEditorControl::paintFrame(UxGraphicsAbstract* graphics) const
{
	if (!border)
		return;
	const UxColor& color = *borderColorInUse;
	drawBorder(graphics, color);
	const ux_int32 x = location.x, w = size.width, bottom = location.y + size.height;
	graphics->setColor(halved(color));
	graphics->drawHLine(x + 1, x + w - 1, bottom - DARK_LINE_FROM_BOTTOM);
	graphics->setColor(brightened(color));
	graphics->drawHLine(x, x + w, bottom - BRIGHT_LINE_FROM_BOTTOM);
}

// Each column joins the level of the previous one to its own, read
// between the two values around its position; the first column only
// marks the centre. Every value is read inside the sample.
void SampleEditorControl::paintWaveform(UxGraphicsAbstract* graphics) const
{
	const TXMSample* sample = sampleEditor->getSample();
	const ux_int32 length = sampleLength();
	const double k =
		((visibleHeight - WAVE_HEIGHT_MARGIN) / 2) / (sample->is16Bit() ? FULL_SCALE_16BIT : FULL_SCALE_8BIT);
	const auto level = [&](double index) {
		const qb_uint32 at = (qb_uint32)std::min(std::max(index, 0.0), (double)(length - 1));
		return -(ux_int32)(k * sample->getSampleValue(at));
	};
	ux_int32 a = 0, b = 0;
	const bool selected = orderedSelection(a, b) && mouseDownCounter == -1;
	const ux_int32 firstSelected = sampleColumn(a), lastSelected = sampleColumn(b);
	const ux_int32 left = location.x + 2, centre = location.y + 2 + visibleHeight / 2;
	const UxColor& border = *borderColorInUse;
	const UxColor selectedCentre = inverted(halved(border));
	graphics->setColor(border);
	graphics->setPixel(left, centre);
	ux_int32 previous = level(std::trunc((double)startPos * xScale));
	for (ux_int32 i = 1; i < visibleWidth; i++)
	{
		const double position = ((double)i + startPos) * xScale;
		if (!(position < length))
			break;
		const bool inside = selected && i >= firstSelected && i <= lastSelected;
		graphics->setPixel(left + i, centre, inside ? selectedCentre : border);
		const double p = std::floor(position), f = position - p;
		const ux_int32 current = (ux_int32)((1.0 - f) * level(p) + level(p + 1) * f);
		graphics->setColor(inside ? WHITE : WAVE_COLOR);
		graphics->drawLine(left - 1 + i, centre + previous, left + i, centre + current);
		previous = current;
	}
}

void SampleEditorControl::paintShowMarks(UxGraphicsAbstract* graphics) const
{
	const ux_int32 length = sampleLength();
	const ux_int32 centre = location.y + 2 + visibleHeight / 2, half = visibleHeight / 2;
	for (const ShowMark& mark : showMarks)
	{
		if (mark.position == ShowMark::NO_POSITION || mark.volume == ShowMark::HIDDEN || mark.position < 0 ||
		    mark.position > length)
			continue;
		graphics->setColor(UxColor(255, 255 - mark.panning, mark.panning));
		graphics->drawVLine(centre - half, centre + half - MARK_BOTTOM_GAP, location.x + 2 + sampleColumn(mark.position));
	}
}

// The end line is kept inside the waveform when it would fall on the frame
// just right of it, so that a loop ending at the sample's end shows.
void SampleEditorControl::paintLoop(UxGraphicsAbstract* graphics) const
{
	if (sampleEditor->getLoopType() == SampleEditor::LoopTypeNone)
		return;
	const double start = getRepeatStart(), end = start + getRepeatLength();
	const ux_int32 x = location.x, w = size.width;
	const ux_int32 centre = location.y + 2 + visibleHeight / 2, half = visibleHeight / 2;
	const ux_int32 startColumn = toInt(std::trunc(start / xScale)) - startPos;
	const ux_int32 endColumn = std::max(toInt(std::trunc(end / xScale)) - startPos, startColumn);
	const ux_int32 m = x + 2 + startColumn;
	ux_int32 e = x + 2 + endColumn;
	if (e >= x + w - 2 && e <= x + w)
		e = x + w - 3;
	graphics->setColor(LOOP_COLOR);
	graphics->drawVLine(centre - half, centre + half - MARK_BOTTOM_GAP, m);
	graphics->drawVLine(centre - half, centre + half - MARK_BOTTOM_GAP, e);
	drawLoopMarker(graphics, m - LOOP_MARKER_SIZE, centre - half, true, LOOP_MARKER_SIZE);
	drawLoopMarker(graphics, e - LOOP_MARKER_SIZE, centre + half - END_MARKER_FROM_BOTTOM, false, LOOP_MARKER_SIZE);
}

void SampleEditorControl::drawLoopMarker(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 y, bool down,
                                         ux_int32 size) const
{
	const UxColor& color = *borderColorInUse;
	const UxColor bright = brightened(color), dark = halved(color);
	for (ux_int32 r = 0; r <= size; r++)
	{
		const ux_int32 first = down ? x + r : x + size - r;
		const ux_int32 count = down ? 2 * (size - r) + 1 : 2 * r + 1;
		const bool brightRow = down && r == 0, darkRow = !down && r == size;
		graphics->setColor(brightRow ? bright : darkRow ? dark : color);
		graphics->drawHLine(first + 1, first + count - 1, y + r);
		graphics->setPixel(first, y + r, bright);
		graphics->setPixel(first + count - 1, y + r, dark);
	}
}

void SampleEditorControl::formatOffset(char* buffer, ux_int32 value) const
{
	switch (offsetFormat)
	{
	case OffsetFormatDec:
		snprintf(buffer, OFFSET_TEXT_SIZE, "%d", (int)value);
		break;
	case OffsetFormatMillis:
		formatMillis(buffer, sampleEditor->convertSmpPosToMillis((qb_uint32)value, relativeNote));
		break;
	default:
		snprintf(buffer, OFFSET_TEXT_SIZE, "%x", (unsigned)value);
		break;
	}
}

// The first visible sample at the bottom left, the last at the top right,
// each in magenta over a black shadow one pixel right and down.
void SampleEditorControl::paintOffsets(UxGraphicsAbstract* graphics) const
{
	UxFont* font = UxFont::getFont(UxFont::FONT_TINY);
	if (!font)
		return;
	graphics->setFont(font);
	const ux_int32 x = location.x, y = location.y, height = (ux_int32)font->getCharHeight();
	const auto shadowed = [&](const char* text, ux_int32 at, ux_int32 row) {
		graphics->setColor(BLACK);
		graphics->drawString(text, at + 1, row + 1);
		graphics->setColor(OFFSET_COLOR);
		graphics->drawString(text, at, row);
	};
	char text[OFFSET_TEXT_SIZE];
	formatOffset(text, toInt(std::ceil((double)startPos * xScale)));
	shadowed(text, x + 2, y + visibleHeight - height);
	const double last = std::ceil(((double)visibleWidth + startPos) * xScale);
	formatOffset(text, toInt(std::min(last, (double)sampleLength())));
	shadowed(text, x + visibleWidth - (ux_int32)font->getStrWidth(text) + 2, y + 2);
}
