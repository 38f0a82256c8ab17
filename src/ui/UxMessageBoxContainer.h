// The frame of every dialog: a bordered container with a caption bar over
// a body. A left press on any part of it that no child covers starts a
// drag that moves the whole frame, always keeping 8 pixels of it on the
// screen.
#ifndef UI_UXMESSAGEBOXCONTAINER_H
#define UI_UXMESSAGEBOXCONTAINER_H

#include "ui/UxContainer.h"
#include "base/UxString.h"

class UxButton;

class UxMessageBoxContainer : public UxContainer
{
public:
	// The part of the frame that always stays on the screen while dragging.
	static constexpr ux_int32 MIN_VISIBLE = 8;

	UxMessageBoxContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                      const UxSize& size, const UxString& caption);
	~UxMessageBoxContainer() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;

	// Inside the frame and on no child: where a drag may start.
	bool isPointInCaption(const UxPoint& point) const;
	// One drag step while a drag is on; whether it was one.
	bool handleMove(const UxPoint& point);

	const UxString& getCaption() const { return caption; }
	ux_int32 getCaptionHeight() const { return captionHeight; }

private:
	UxString caption;
	ux_int32 captionHeight;
	UxButton* body;
	bool captionPressed;
	UxPoint lastDragPoint;

	void placeBody();
	void paintBevel(UxGraphicsAbstract* graphics, const UxColor& light, const UxColor& dark) const;
	void paintCaption(UxGraphicsAbstract* graphics, const UxColor& light, const UxColor& dark) const;
	// The delta on one axis that the point allows, limited so that the
	// frame keeps MIN_VISIBLE pixels on a screen of that extent.
	static ux_int32 dragDelta(ux_int32 point, ux_int32& last, ux_int32 position, ux_int32 extent,
	                          ux_int32 screenExtent);
};

#endif
