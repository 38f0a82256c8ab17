// A 10×10 check box: an inner button whose one-character text is the
// state (the check glyph or a blank). It toggles on every left release that
// reaches it, also outside the box, and reports EventAction only for a
// release inside.
#ifndef UI_UXCHECKBOX_H
#define UI_UXCHECKBOX_H

#include "ui/UxControl.h"

class UxButton;

class UxCheckBox : public UxControl, public EventListenerInterface
{
public:
	static constexpr ux_int32 BOX_SIZE = 10;

	UxCheckBox(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	           bool checked);
	~UxCheckBox() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	void enable(bool enabled) override;
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	int handleEvent(UxObject* sender, UxEvent* event) override;

	void checkIt(bool checked);
	bool isChecked() const;
	UxButton* getButton() const { return button; }

private:
	UxButton* button;
};

#endif
