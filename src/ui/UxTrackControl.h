// What scrollbars and sliders share: a track button under two end buttons
// and a bar, the routing of presses to these parts, the bar's geometry in
// 16.16 fractions (65536 = the whole track), dragging and paging. The
// control is also the listener of its end buttons and its bar.
#ifndef UI_UXTRACKCONTROL_H
#define UI_UXTRACKCONTROL_H

#include "ui/UxControl.h"

class UxButton;

class UxTrackControl : public UxControl, public EventListenerInterface
{
public:
	static constexpr ux_int32 ONE = 65536;
	static constexpr ux_int32 MIN_BAR_LENGTH = 8;

	~UxTrackControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Rebuilds every part from the stored length, bar size and position;
	// colours set on the parts are lost.
	void setLocation(const UxPoint& newLocation) override;
	int handleEvent(UxObject* sender, UxEvent* event) override;
	using UxControl::setSize;
	// The control and its track and end buttons take the new length; the
	// bar stays until the owner sets its size and position again.
	virtual void setSize(ux_uint32 newLength);

	void setBarSize(ux_int32 newSize, bool repaint);
	void setBarPosition(ux_int32 newPosition, bool repaint);
	ux_int32 getBarSize() const { return barSize; }
	ux_int32 getBarPosition() const { return barPosition; }

	UxButton* getTrack() const { return track; }
	UxButton* getFirstButton() const { return firstButton; }
	UxButton* getSecondButton() const { return secondButton; }
	UxButton* getBar() const { return bar; }

protected:
	UxTrackControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	               ux_int32 length, bool horizontal, const UxColor& trackColor, const UxSize& endButtonSize);

	UxColor trackColor;
	ux_int32 length;
	bool horizontal;

	// Builds the parts; called by the constructors of the concrete controls
	// (the parts are theirs to make) and by setLocation.
	void initButtons();
	virtual UxButton* makeEndButton(bool first, const UxPoint& at, const UxSize& buttonSize) = 0;
	virtual UxButton* makeBar(const UxPoint& at, const UxSize& barSize) = 0;
	// An end button reported a release or a repeat.
	virtual void stepped(bool first) = 0;
	virtual void barDragged() = 0;
	// A press or repeat on the track; moved is false when the point lay
	// within the bar's extent.
	virtual void paged(bool moved) = 0;

	void send(EEventDescriptor id);
	// The free track length for the bar (T).
	ux_int32 trackLength() const;

private:
	UxSize endButtonSize;
	UxButton* track;
	UxButton* firstButton;
	UxButton* secondButton;
	UxButton* bar;
	UxButton* caught;
	bool leftDown;
	bool rightDown;
	UxPoint dragStart;
	UxPoint barStart;
	ux_int32 barSize;
	ux_int32 barPosition;

	ux_int32 along(const UxPoint& point) const { return horizontal ? point.x : point.y; }
	ux_int32 endLength() const { return horizontal ? endButtonSize.width : endButtonSize.height; }
	ux_int32 thickness() const { return horizontal ? endButtonSize.height : endButtonSize.width; }
	ux_int32 barOrigin() const { return along(location) + endLength(); }
	ux_int32 barLength() const;
	UxSize alongSize(ux_int32 alongLength) const;
	UxPoint farEnd() const;
	void deleteParts();
	void press(UxEvent* event, bool& down);
	void release(UxEvent* event, bool& down, bool otherDown);
	void repeat(UxEvent* event);
	void startDrag(UxEvent* event);
	void drag(const UxEvent* event);
	void page(const UxPoint& point);
};

#endif
