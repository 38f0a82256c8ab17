/*
 * Implements the shared parts of the drawing interface: the constructor, clip validation and the
 * vertical gradient. The gradient is drawn through the subclasses' drawHLine and setColor, so it
 * obeys the current clip.
 */
#include "ui/UxGraphicsAbstract.h"

UxGraphicsAbstract::UxGraphicsAbstract(ux_int32 width, ux_int32 height) :
	width(width),
	height(height),
	lockable(false),
	colorR(0),
	colorG(0),
	colorB(0),
	color16(0),
	clip(0, 0, width, height),
	requestedClip(0, 0, width, height),
	font(nullptr)
{
}

// Example: a clip of (-10, 5, 20, 30) on a 100 x 100 buffer passes the test, and x1 becomes 0.
void UxGraphicsAbstract::validateRect()
{
	bool onBuffer = (clip.x1 >= 0 || clip.x2 >= 0) && (clip.y1 >= 0 || clip.y2 >= 0) &&
	                (width >= clip.x1 || width >= clip.x2) && (height >= clip.y1 || height >= clip.y2);
	if (!onBuffer)
	{
		clip = UxRect(0, 0, 0, 0);
		return;
	}
	if (clip.x1 < 0)
		clip.x1 = 0;
	if (clip.y1 < 0)
		clip.y1 = 0;
	if (clip.x2 > width)
		clip.x2 = width;
	if (clip.y2 > height)
		clip.y2 = height;
}

void UxGraphicsAbstract::fillVerticalShaded(UxRect rect, const UxColor& from, const UxColor& to, bool invertShading)
{
	ux_int32 rows = rect.y2 - rect.y1;
	// An empty rectangle returns early; this also keeps the step divisions below from dividing by
	// zero.
	if (rows == 0)
		return;
	const UxColor& start = invertShading ? to : from;
	const UxColor& end = invertShading ? from : to;
	// 16.16 components; the step is computed by multiplication so that a
	// falling gradient (a negative difference) is defined.
	ux_int32 r = start.r * 65536, g = start.g * 65536, b = start.b * 65536;
	// Example: red from 0 to 255 over 4 rows gives a step of 4177920, so the rows get red 0, 63,
	// 127 and 191. The last row never reaches the end colour.
	ux_int32 stepR = (end.r - start.r) * 65536 / rows;
	ux_int32 stepG = (end.g - start.g) * 65536 / rows;
	ux_int32 stepB = (end.b - start.b) * 65536 / rows;
	for (ux_int32 y = rect.y1; y < rect.y2; y++)
	{
		setColor(r >> 16, g >> 16, b >> 16);
		drawHLine(rect.x1, rect.x2, y);
		r += stepR;
		g += stepG;
		b += stepB;
	}
}

void UxGraphicsAbstract::fillVerticalShaded(const UxColor& from, const UxColor& to, bool invertShading)
{
	// Shades the whole current clip.
	fillVerticalShaded(clip, from, to, invertShading);
}
