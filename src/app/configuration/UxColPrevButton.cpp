/*
 * Paints the preview in two layers: UxButton draws the face first, then one hex line per colour
 * component is written over it. Each component is inverted against 255 so that the text contrasts
 * with the face.
 */
#include "app/configuration/UxColPrevButton.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"

#include <cstdio>

namespace
{
	constexpr ux_int32 TEXT_LEFT = 1;
	constexpr ux_int32 TEXT_TOP = 2;
	constexpr ux_int32 FULL = 255;
}

UxColPrevButton::UxColPrevButton(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                 const UxPoint& location, const UxSize& size, UxColor* shown) :
	UxButton(id, screen, listener, location, size, false, false, false)
{
	setColor(shown);
	setFlat(true);
}

void UxColPrevButton::paint(UxGraphicsAbstract* graphics)
{
	// A hidden button draws nothing, not even its face.
	if (!isVisible())
		return;
	UxButton::paint(graphics);
	const UxColor& shown = *getColor();
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	graphics->setFont(tiny);
	graphics->setColor(FULL - shown.r, FULL - shown.g, FULL - shown.b);
	const ux_int32 components[] = {shown.r, shown.g, shown.b};
	const char names[] = {'R', 'G', 'B'};
	// The lines stack by the font's height: with a height of 6 they sit at y + 2, y + 8 and y +
	// 14.
	const ux_int32 lineHeight = (ux_int32)tiny->getCharHeight();
	for (int i = 0; i < 3; i++)
	{
		char line[16];
		std::snprintf(line, sizeof(line), "%c:%02X", names[i], (unsigned)components[i]);
		graphics->drawString(line, location.x + TEXT_LEFT, location.y + TEXT_TOP + i * lineHeight);
	}
}
