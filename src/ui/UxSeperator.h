// A two-pixel engraved line, horizontal or vertical, in shades of a colour
// the creator keeps alive.
#ifndef UI_UXSEPERATOR_H
#define UI_UXSEPERATOR_H

#include "ui/UxControl.h"

class UxSeperator : public UxControl
{
public:
	static constexpr ux_int32 THICKNESS = 2;

	UxSeperator(ux_int32 id, UxScreen* screen, const UxPoint& location, ux_uint32 length, const UxColor& color,
	            bool horizontal);

	void paint(UxGraphicsAbstract* graphics) override;

private:
	bool horizontal;
	const UxColor* color;
};

#endif
