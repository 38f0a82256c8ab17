// A container without a background: the screen's root and groups of
// controls laid over other painting.
#ifndef UI_UXTRANSPARENTCONTAINER_H
#define UI_UXTRANSPARENTCONTAINER_H

#include "ui/UxContainer.h"

class UxTransparentContainer : public UxContainer
{
public:
	UxTransparentContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
	                       const UxPoint& location, const UxSize& size);

	void paint(UxGraphicsAbstract* graphics) override;
};

#endif
