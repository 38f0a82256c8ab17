/*
 * Builds a colour ramp of LUT_SIZE entries once, in the constructor. Each paint then draws both
 * levels as columns spreading from the centre, whose count scales with the level and whose colour
 * is taken from the ramp by distance from the centre.
 */
#include "app/views/PeakLevelControl.h"

#include "ui/UxGraphicsAbstract.h"

PeakLevelControl::PeakLevelControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                   const UxPoint& location, const UxSize& size, bool border) :
	UxControl(id, screen, listener, location, size),
	backgroundColor(0, 0, 0),
	border(border),
	borderColor(192, 192, 192),
	borderColorInUse(&borderColor),
	visibleWidth(size.width - 2),
	visibleHeight(size.height - 2),
	leftPeak(0),
	rightPeak(0)
{
	// The keys are fixed, so resizing never needs the table rebuilt.
	buildColorLUT();
}

void PeakLevelControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	visibleWidth = newSize.width - 2;
	visibleHeight = newSize.height - 2;
}

void PeakLevelControl::buildColorLUT()
{
	struct TColorKey
	{
		ux_int32 r, g, b;
		ux_uint32 position;
		TColorKey() {}
		TColorKey(ux_int32 r, ux_int32 g, ux_int32 b, ux_uint32 position) : r(r), g(g), b(b), position(position) {}
	};
	const TColorKey keys[] = {TColorKey(0, 255, 0, 0), TColorKey(255, 255, 0, 192), TColorKey(255, 0, 0, 224)};
	const size_t keyCount = sizeof(keys) / sizeof(keys[0]);
	// Each pair of neighbouring keys gets a straight blend. Halfway from green (0) to yellow
	// (192), index 96 gives (127, 255, 0).
	for (size_t k = 0; k + 1 < keyCount; k++)
	{
		const TColorKey& a = keys[k];
		const TColorKey& b = keys[k + 1];
		for (ux_uint32 i = a.position; i < b.position; i++)
		{
			const double x = (double)(i - a.position) / (double)(b.position - a.position);
			colorLUT[i] = UxColor((ux_int32)((1.0 - x) * a.r + x * b.r), (ux_int32)((1.0 - x) * a.g + x * b.g),
			                      (ux_int32)((1.0 - x) * a.b + x * b.b));
		}
	}
	const TColorKey& last = keys[keyCount - 1];
	// Indexes from the last key to the end stay pure red.
	for (ux_int32 i = (ux_int32)last.position; i < LUT_SIZE; i++)
		colorLUT[i] = UxColor(last.r, last.g, last.b);
}

void PeakLevelControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	graphics->setColor(backgroundColor);
	graphics->fill();
	if (border)
		drawBorder(graphics, *borderColorInUse);
	// The bars paint only inside the one-pixel border.
	graphics->setClipRect(UxRect(location.x + 1, location.y + 1, location.x + size.width - 1,
	                             location.y + size.height - 1));
	paintBar(graphics, leftPeak, -1);
	paintBar(graphics, rightPeak, 1);
}

void PeakLevelControl::paintBar(UxGraphicsAbstract* graphics, ux_int32 peak, ux_int32 direction) const
{
	const ux_int32 half = visibleWidth / 2;
	if (half <= 0)
		return;
	const ux_int32 centre = location.x + 1 + half;
	// peak is a 16.16 fraction, so half 50 and peak 32768 give 25 columns.
	const ux_int32 columns = (ux_int32)(((int64_t)peak * half) >> 16);
	const ux_int32 top = location.y + 2;
	for (ux_int32 i = 0; i < columns; i += 2)
	{
		// Because i < columns <= half, the index stays below LUT_SIZE. With half 50, column 40
		// maps to index 204, between yellow and red.
		graphics->setColor(colorLUT[(i * LUT_SIZE) / half]);
		graphics->drawVLine(top, top + visibleHeight, centre + direction * i);
	}
}
