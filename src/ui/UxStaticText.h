// A text label, optionally shadowed, underlined, or shortened with an
// ellipsis to a fixed extent. Its size follows the text (calcExtent), so
// that its clip and its press test cover what it shows.
#ifndef UI_UXSTATICTEXT_H
#define UI_UXSTATICTEXT_H

#include "ui/UxControl.h"
#include "base/UxString.h"

class UxFont;

class UxStaticText : public UxControl
{
public:
	// The ellipsis glyph of the built-in fonts.
	static constexpr unsigned char ELLIPSIS = 239;

	UxStaticText(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	             const UxString& text, bool drawShadow = false, bool underlined = false, bool autoShrink = false);

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;

	void setText(const UxString& newText);
	const UxString& getText() const { return text; }
	void calcExtent();
	void setIntValue(ux_int32 value, ux_uint32 numDigits, bool withSign);
	void setHexValue(ux_int32 value, ux_uint32 numDigits);
	void setValue(ux_int32 value, bool hex, ux_uint32 numDigits, bool withSign);

	void setColor(UxColor* newColor) { textColor = newColor; }
	const UxColor* getColor() const { return textColor; }
	void setShadowColor(const UxColor& color) { shadowColor = color; }
	void setFont(UxFont* newFont) { font = newFont; }
	UxFont* getFont() const { return font; }
	void setExtent(const UxSize& extent);
	// The text as painted: shortened when autoShrink asks for it.
	UxString getShownText() const;

private:
	UxColor* textColor;
	bool drawShadow;
	bool underlined;
	bool autoShrink;
	UxColor shadowColor;
	UxString text;
	UxFont* font;
	ux_int32 extentWidth;
	ux_int32 extentHeight;

	ux_int32 countLines() const;
};

#endif
