// The push button, also the face of the toolkit's other widgets (arrows,
// bars, check boxes, container backgrounds). Reports presses to its
// listener and, on a release inside after a press, EventAction (left) or
// EventActionRight (right).
#ifndef UI_UXBUTTON_H
#define UI_UXBUTTON_H

#include "ui/UxControl.h"
#include "base/UxString.h"

class UxFont;

class UxButton : public UxControl
{
public:
	static constexpr ux_int32 MIN_SIZE = 8;

	UxButton(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	         const UxSize& size, bool border = true, bool clickable = true, bool update = true);

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	void setSize(const UxSize& newSize) override;

	// Falls back to the tiny font when the text does not fit; never back.
	void setText(const UxString& newText);
	const UxString& getText() const { return text; }

	void setColor(UxColor* newColor) { faceColor = newColor; }
	UxColor* getColor() const { return faceColor; }
	void setTextColor(const UxColor* newColor) { textColor = newColor; }
	const UxColor* getTextColor() const { return textColor; }
	void setFont(UxFont* newFont) { font = newFont; }
	UxFont* getFont() const { return font; }
	void setVerticalText(bool vertical) { verticalText = vertical; }
	void setFlat(bool value) { flat = value; }
	void setAutoSizeFont(bool value) { autoSizeFont = value; }
	void setXOffset(ux_int32 offset) { offsetX = offset; }
	void setYOffset(ux_int32 offset) { offsetY = offset; }
	void setInvertShading(bool value) { invertShading = value; }
	void setPressed(bool value) { pressed = value; }
	bool isPressed() const { return pressed; }
	// A button that is not clickable ignores presses and greys its text.
	void setClickable(bool value) { clickable = value; }
	bool isClickable() const { return clickable; }

	void handleButtonPress(bool& thisDown, bool& otherDown);
	void handleButtonRelease(bool& thisDown, bool& otherDown, UxEvent* event, EEventDescriptor commandId);

private:
	UxColor* faceColor;
	const UxColor* textColor;
	bool border;
	bool clickable;
	bool update;
	bool verticalText;
	bool flat;
	bool autoSizeFont;
	ux_int32 offsetX;
	ux_int32 offsetY;
	bool pressed;
	bool invertShading;
	bool leftDown;
	bool rightDown;
	UxFont* font;
	UxString text;

	void handleDrag(const UxEvent* event);
	void paintFace(UxGraphicsAbstract* graphics) const;
	void paintText(UxGraphicsAbstract* graphics) const;
	void paintBorder(UxGraphicsAbstract* graphics) const;
	void repaintIfUpdating();
};

#endif
