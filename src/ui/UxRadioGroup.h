// One-of-n choices, each a diamond button followed by its text, stacked or
// in one row. A left press on a choice selects it and reports its index
// (also when it was selected already).
#ifndef UI_UXRADIOGROUP_H
#define UI_UXRADIOGROUP_H

#include "ui/UxControl.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

class UxFont;

class UxRadioGroup : public UxControl
{
public:
	// Diamond, gap and margin before and after a text.
	static constexpr ux_int32 ITEM_EXTRA = 14;
	static constexpr ux_int32 TEXT_REACH = 12;
	static constexpr ux_int32 INSET = 2;

	UxRadioGroup(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	             const UxSize& size, ux_uint32 spacing);

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;

	void addItem(const UxString& text);
	void fitSize();
	// Out of range: the first item; null when there is none.
	const char* getItem(ux_int32 index) const;
	ux_int32 getNumItems() const { return items.size(); }

	void setChoice(ux_int32 value) { choice = value; }
	ux_int32 getChoice() const { return choice; }
	void setHorizontal(bool value) { horizontal = value; }
	void setFont(UxFont* newFont) { font = newFont; }
	void setColor(UxColor* newColor) { color = newColor; }
	void setTextColor(UxColor* newColor) { textColor = newColor; }

private:
	UxColor* color;
	UxColor* textColor;
	UxSimpleVector<UxString> items;
	ux_uint32 spacing;
	ux_int32 choice;
	UxFont* font;
	bool horizontal;
	ux_int32 maxWidth;

	ux_int32 rowPitch() const;
	ux_int32 itemPitch() const { return maxWidth + ITEM_EXTRA; }
	ux_int32 textWidth(ux_int32 index) const;
	ux_int32 indexAt(const UxPoint& point) const;
	void paintItem(UxGraphicsAbstract* graphics, ux_int32 index, const UxColor* shades, const UxColor& text) const;
};

#endif
