/*
 * A container that paints nothing of its own and, while visible, only its children.
 */
#include "ui/UxTransparentContainer.h"

UxTransparentContainer::UxTransparentContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                               const UxPoint& location, const UxSize& size) :
	UxContainer(id, screen, listener, location, size, true)
{
}

void UxTransparentContainer::paint(UxGraphicsAbstract* graphics)
{
	if (isVisible())
		paintChildren(graphics);
}
