/*
 * Draws one channel scope one column per fetchSampleData call. rowOf turns each sample value into
 * a row, and drawColumn draws that row as a dot, as a bar from the centre row, or as an
 * antialiased line through every other column. After each column, x and the column count advance,
 * and so does a 16.16 fixed-point colour: it starts at the edge colour, steps toward the centre
 * colour over half the gradient columns, then steps back.
 */
#include "app/views/ScopePainter.h"

#include "ui/UxGraphicsAbstract.h"

#include <algorithm>

namespace
{
const UxColor BLACK(0, 0, 0);

// Components are kept in 16.16 fixed point; the integer part is clamped to 0..255.
ux_int32 clampComponent(ux_int32 fixed)
{
	return std::min(255, std::max(0, fixed >> 16));
}
}

ScopePainter::ScopePainter(UxGraphicsAbstract* graphics, ux_int32 columns, ux_int32 rowHeight,
                           const UxColor& centreColor, const UxColor& edgeColor, ux_int32 x, ux_int32 centreRow,
                           ux_int32 style) :
	graphics(graphics),
	columns(columns),
	rowHeight(rowHeight),
	x(x),
	centreRow(centreRow),
	style(style),
	turned(false),
	column(0),
	stepCount(0),
	gradientColumns(std::max(2, columns - 3)),
	lastX(-1),
	lastY(0)
{
	const ux_int32 centre[3] = {centreColor.r, centreColor.g, centreColor.b};
	const ux_int32 edge[3] = {edgeColor.r, edgeColor.g, edgeColor.b};
	// gradientColumns is at least 2, so half is at least 1 and the division below is defined. With
	// 40 columns, gradientColumns is 37 and half is 18.
	const ux_int32 half = gradientColumns / 2;
	for (int k = 0; k < 3; k++)
	{
		current[k] = edge[k] << 16;
		step[k] = (centre[k] - edge[k]) * 65536 / half;
	}
}

ux_int32 ScopePainter::rowOf(ux_int32 centreRow, ux_int32 rowHeight, int value)
{
	// With a row height of 64 and a value of 32767: -32767 >> 10 is -32, times 64 is -2048, and >>
	// 6 gives -32, so the row is 32 above the centre. Positive values go up.
	return centreRow + (ux_int32)(((int64_t)rowHeight * (-value >> 10)) >> 6);
}

UxColor ScopePainter::columnColor() const
{
	return UxColor(clampComponent(current[0]), clampComponent(current[1]), clampComponent(current[2]));
}

// Towards the centre colour for half the gradient columns, then back.
void ScopePainter::advanceGradient()
{
	for (int k = 0; k < 3; k++)
		current[k] += step[k];
	// The step is negated only once, after gradientColumns/2 steps, so the colour returns toward
	// the edge colour afterwards.
	if (!turned && stepCount == gradientColumns / 2 - 1)
	{
		turned = true;
		for (int k = 0; k < 3; k++)
			step[k] = -step[k];
	}
	stepCount++;
}

void ScopePainter::fetchSampleData(int value)
{
	drawColumn(rowOf(centreRow, rowHeight, value));
	advanceGradient();
	column++;
	x++;
}

void ScopePainter::drawColumn(ux_int32 y)
{
	const UxColor color = columnColor();
	switch (style)
	{
	case StyleDots:
		graphics->setPixel(x, y, color);
		graphics->setPixel(x, y + 1, BLACK);
		break;
	case StyleBars:
		graphics->setColor(color);
		if (y < centreRow)
		{
			graphics->drawVLine(y, centreRow, x);
			graphics->setPixel(x, centreRow, BLACK);
		}
		else if (y > centreRow)
		{
			graphics->drawVLine(centreRow, y, x);
			graphics->setPixel(x, y, BLACK);
		}
		else
		{
			graphics->setPixel(x, y, color);
			graphics->setPixel(x, y + 1, BLACK);
		}
		break;
	case StyleLines:
		// Lines join only even columns and the last column; the first point drawn is a single dot
		// because lastX starts at -1.
		if (column % 2 != 0 && column != columns - 1)
			break;
		if (lastX < 0)
		{
			graphics->setPixel(x, y, color);
			graphics->setPixel(x, y + 1, BLACK);
		}
		else
		{
			graphics->setColor(color);
			graphics->drawAntialiasedLine(lastX, lastY, x, y);
		}
		lastX = x;
		lastY = y;
		break;
	default:
		break;
	}
}
