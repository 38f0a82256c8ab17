// Makes the controls of the main screen's containers with the looks they
// share: containers in the theme colour without a border, buttons with
// their frame, click and repaint flags, the tiny font or the theme face
// with the static-text colour, shadowed labels and plain value fields.
// Every control goes into the container begun last.
#ifndef TRACKER_MAINSCREENBUILDER_H
#define TRACKER_MAINSCREENBUILDER_H

#include "base/UxPoint.h"
#include "base/UxSize.h"
#include "base/UxString.h"
#include "base/UxTypes.h"

class EventListenerInterface;
class UxButton;
class UxContainer;
class UxControl;
class UxScreen;
class UxStaticText;

class MainScreenBuilder
{
public:
	enum ButtonFlags : ux_uint32
	{
		// A black outer frame.
		FRAME = 1,
		// Reports presses.
		CLICK = 2,
		// Repaints itself at once when pressed.
		REPAINT = 4,
		// The toolkit's tiny font.
		TINY = 8,
		// The theme colour's face with the static-text colour, so that the
		// button reads like a label on the container.
		THEMED = 16,
		STANDARD = FRAME | CLICK | REPAINT
	};

	MainScreenBuilder(UxScreen* screen, EventListenerInterface* listener);

	// The container the next controls go into; the caller adds it to the
	// screen.
	UxContainer* beginContainer(ux_int32 id, const UxPoint& location, const UxSize& size);
	// The same without a background of its own: a group of controls laid
	// over another container.
	UxContainer* beginTransparentContainer(ux_int32 id, const UxPoint& location, const UxSize& size);
	UxButton* button(ux_int32 id, const UxPoint& location, const UxSize& size, const UxString& text,
	                 ux_uint32 flags = STANDARD);
	// A label with a 1-px shadow and no listener.
	UxStaticText* label(ux_int32 id, const UxPoint& location, const UxString& text);
	// A value field: no shadow, no listener.
	UxStaticText* value(ux_int32 id, const UxPoint& location, const UxString& text = UxString());
	// Any other control, with the container's ownership.
	template<class Control>
	Control* add(Control* control)
	{
		addToContainer(control);
		return control;
	}

	UxScreen* getScreen() const { return screen; }
	EventListenerInterface* getListener() const { return listener; }

private:
	UxScreen* screen;
	EventListenerInterface* listener;
	UxContainer* container;

	void addToContainer(UxControl* control);
};

#endif
