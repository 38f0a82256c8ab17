#include "app/views/AnimatedFXControl.h"

#include "app/generated/LogoSmall.h"
#include "base/UxPlatformHooks.h"
#include "fx/Starfield.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScreen.h"

#include <algorithm>
#include <cstdio>

namespace
{
	constexpr ux_int32 BUFFER_BPP = 3;
	constexpr ux_int32 FULL_INTENSITY = 256;
	constexpr ux_uint32 OPAQUE = 255;
	// The effect's time is the frame time in 1/2048 ms.
	constexpr int EFFECT_TIME_SHIFT = 11;
	// The picture is copied inside the thick border, the version stands a
	// little further in, and the scroller's top is this far above the
	// buffer's bottom.
	constexpr ux_int32 BLIT_OFFSET = 2;
	constexpr ux_int32 VERSION_OFFSET = 4;
	constexpr ux_int32 SCROLLER_FROM_BOTTOM = 10;

	const UxColor BLACK(0, 0, 0);
	const UxColor WHITE(255, 255, 255);

	// A string drawn with a black shadow one pixel right and below.
	void drawShadowed(UxGraphicsAbstract* graphics, const char* text, ux_int32 x, ux_int32 y)
	{
		graphics->setColor(BLACK);
		graphics->drawString(text, x + 1, y + 1);
		graphics->setColor(WHITE);
		graphics->drawString(text, x, y);
	}
}

AnimatedFXControl::AnimatedFXControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                     const UxPoint& location, const UxSize& size, bool border, ux_int32 version) :
	UxControl(id, screen, listener, location, size),
	border(border),
	borderColor(192, 192, 192),
	borderColorInUse(&borderColor),
	bufferWidth(size.width - 2),
	bufferHeight(size.height - 2),
	timerCount(0),
	font(UxFont::getFont(UxFont::FONT_SYSTEM)),
	scrollX(bufferWidth * 256),
	textIndex(0),
	scrollerLength(std::max<ux_int32>(0, 2 * bufferWidth / charWidth())),
	lastTick(0),
	scrollerLine((size_t)scrollerLength + 1, '\0')
{
	fillScroller(0);
	std::snprintf(versionText, sizeof(versionText), "v%X.%02X.%02X", (version >> 16) & 0xF, (version >> 8) & 0xFF,
	              version & 0xFF);
}

AnimatedFXControl::~AnimatedFXControl() = default;

ux_int32 AnimatedFXControl::charWidth() const
{
	return (ux_int32)font->getCharWidth();
}

void AnimatedFXControl::show(bool visible)
{
	UxControl::show(visible);
	if (visible)
		createFX();
	else
	{
		effect.reset();
		buffer.reset();
		lastTick = 0;
	}
}

// A display too small for a buffer has no effect either: it draws its
// border alone.
void AnimatedFXControl::createFX()
{
	effect.reset();
	if (!hasBuffer())
		return;
	if (!buffer)
		buffer.reset(new ux_uint8[(size_t)bufferWidth * (size_t)bufferHeight * BUFFER_BPP]);
	effect.reset(new Starfield(bufferWidth, bufferHeight));
}

int AnimatedFXControl::dispatchEvent(UxEvent* event)
{
	if (!listener)
		return -1;
	switch (event->getID())
	{
		case EventLeftButtonUp:
		case EventRightButtonUp:
		{
			UxEvent action(EventAction);
			report(&action);
			break;
		}
		case EventTimerTick:
			// 25 frames a second from the 20 ms timer.
			if (timerCount % 2 == 0)
				screen->paintControl(this);
			timerCount++;
			break;
		default:
			break;
	}
	return 0;
}

void AnimatedFXControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	const ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	graphics->setFont(font);
	graphics->setClipRect(UxRect(x, y, x + w + 1, y + h + 1));
	if (border)
		drawThickBorder(graphics, *borderColorInUse);
	if (!buffer)
		return;
	graphics->setClipRect(UxRect(x + 1, y + 1, x + w - 1, y + h - 1));
	effect->render(buffer.get());
	blendLogo();
	if (bufferWidth > BLIT_OFFSET && bufferHeight > BLIT_OFFSET)
		graphics->blit(buffer.get(), UxPoint(x + BLIT_OFFSET, y + BLIT_OFFSET),
		               UxSize(bufferWidth - BLIT_OFFSET, bufferHeight - BLIT_OFFSET),
		               (unsigned)(bufferWidth * BUFFER_BPP), BUFFER_BPP, FULL_INTENSITY);
	graphics->setClipRect(UxRect(x + BLIT_OFFSET, y + BLIT_OFFSET, x + w - BLIT_OFFSET, y + h - BLIT_OFFSET));
	paintTexts(graphics);
	advance();
}

// The logo over the rectangle it shares with the buffer, each walked with
// its own row length: at 320 x 118 the two are the same size.
void AnimatedFXControl::blendLogo()
{
	const ux_int32 width = std::min<ux_int32>(bufferWidth, LogoSmall::width);
	const ux_int32 height = std::min<ux_int32>(bufferHeight, LogoSmall::height);
	for (ux_int32 row = 0; row < height; row++)
	{
		ux_uint8* pixel = buffer.get() + (size_t)row * (size_t)bufferWidth * BUFFER_BPP;
		const ux_uint8* logo = LogoSmall::rawData + (size_t)row * LogoSmall::pitch;
		for (ux_int32 column = 0; column < width; column++, pixel += BUFFER_BPP, logo += LogoSmall::bpp)
		{
			const ux_uint32 alpha = logo[3];
			if (alpha == 0)
				continue;
			// The logo is blue first, the buffer red first.
			for (int component = 0; component < 3; component++)
			{
				const ux_uint32 over = logo[2 - component];
				pixel[component] = alpha == OPAQUE ? (ux_uint8)over
				                                    : (ux_uint8)((alpha * over + pixel[component] * (OPAQUE - alpha)) >> 8);
			}
		}
	}
}

void AnimatedFXControl::paintTexts(UxGraphicsAbstract* graphics) const
{
	drawShadowed(graphics, versionText, location.x + VERSION_OFFSET, location.y + VERSION_OFFSET);
	drawShadowed(graphics, scrollerLine.data(), location.x + (scrollX >> 8),
	             location.y + bufferHeight - SCROLLER_FROM_BOTTOM);
}

void AnimatedFXControl::advance()
{
	const ux_uint32 now = UxGetTickCount();
	const ux_uint32 elapsed = lastTick ? std::min(now - lastTick, LONGEST_FRAME_TIME) : FIRST_FRAME_TIME;
	scrollX -= (ux_int32)elapsed * SCROLL_SPEED;
	const ux_int32 cell = charWidth() * 256;
	bool scrolledOut = false;
	while (scrollX < -cell)
	{
		scrollX += cell;
		textIndex++;
		scrolledOut = true;
	}
	if (scrolledOut)
		fillScroller(textIndex % getScrollTextLength());
	effect->update(elapsed << EFFECT_TIME_SHIFT);
	lastTick = now;
}

// Reads the text from position on, starting over at its beginning.
void AnimatedFXControl::fillScroller(ux_int32 position)
{
	const char* text = getScrollText();
	const ux_int32 length = getScrollTextLength();
	for (ux_int32 i = 0; i < scrollerLength; i++)
	{
		if (position >= length)
		{
			scrollerLine[i] = text[0];
			position = 1;
		}
		else
			scrollerLine[i] = text[position++];
	}
	scrollerLine[scrollerLength] = '\0';
}
