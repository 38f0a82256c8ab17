/*
 * Each control is made with new and handed to the container begun last, which takes it. A begin
 * call only changes which container receives the next controls: the earlier container is left as
 * it was, and the builder deletes nothing itself.
 */
#include "app/screen/MainScreenBuilder.h"

#include "app/settings/TrackerConfig.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"
#include "base/UxUIConfig.h"

#include <cassert>

MainScreenBuilder::MainScreenBuilder(UxScreen* screen, EventListenerInterface* listener) :
	screen(screen),
	listener(listener),
	container(nullptr)
{
}

UxContainer* MainScreenBuilder::beginContainer(ux_int32 id, const UxPoint& location, const UxSize& size)
{
	// From here on, every button, label, value and add call goes into this container until the
	// next begin call.
	container = new UxContainer(id, screen, listener, location, size, false);
	container->setColor(&TrackerConfig::colorThemeMain);
	return container;
}

UxContainer* MainScreenBuilder::beginTransparentContainer(ux_int32 id, const UxPoint& location, const UxSize& size)
{
	container = new UxTransparentContainer(id, screen, listener, location, size);
	return container;
}

UxButton* MainScreenBuilder::button(ux_int32 id, const UxPoint& location, const UxSize& size,
                                    const UxString& text, ux_uint32 flags)
{
	// Each flag bit becomes one bool argument. STANDARD (1|2|4 = 7) makes all three true, while
	// TINY alone (8) makes all three false.
	UxButton* button = new UxButton(id, screen, listener, location, size, (flags & FRAME) != 0,
	                                (flags & CLICK) != 0, (flags & REPAINT) != 0);
	// TINY and THEMED are checked separately, so a button can have both the tiny font and the
	// theme face.
	if (flags & TINY)
		button->setFont(UxFont::getFont(UxFont::FONT_TINY));
	if (flags & THEMED)
	{
		button->setColor(&TrackerConfig::colorThemeMain);
		button->setTextColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	}
	button->setText(text);
	addToContainer(button);
	return button;
}

UxStaticText* MainScreenBuilder::label(ux_int32 id, const UxPoint& location, const UxString& text)
{
	// The listener is null, so a label reports no events. The final true is the only difference
	// from value.
	return add(new UxStaticText(id, screen, nullptr, location, text, true));
}

UxStaticText* MainScreenBuilder::value(ux_int32 id, const UxPoint& location, const UxString& text)
{
	return add(new UxStaticText(id, screen, nullptr, location, text, false));
}

void MainScreenBuilder::addToContainer(UxControl* control)
{
	// Precondition: beginContainer or beginTransparentContainer has run before any control is
	// made.
	assert(container);
	container->addControl(control);
}
