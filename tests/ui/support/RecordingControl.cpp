/*
 * Writes each event routed to the control into the journal under its name, optionally cancels one
 * id, and paints a filled rectangle clipped to its own bounds.
 */
#include "RecordingControl.h"

#include "ui/UxGraphicsAbstract.h"

RecordingControl::RecordingControl(const std::string& name, Journal& journal, UxScreen* screen, const UxRect& bounds,
                                   ux_int32 id) :
	UxControl(id, screen, nullptr, UxPoint(bounds.x1, bounds.y1), UxSize(bounds.width(), bounds.height())),
	name(name),
	journal(journal),
	focusable(false),
	wantsTicks(false),
	dismissNotice(false),
	color(255, 0, 255),
	consumes(EventInvalid),
	paints(0)
{
}

int RecordingControl::dispatchEvent(UxEvent* event)
{
	// The base class's focus handling runs before the event is journalled or cancelled.
	trackFocus(event);
	journal.push_back(JournalEntry{name, event->getID(), event->getPoint()});
	// EventInvalid, the default, means that nothing is consumed.
	if (consumes != EventInvalid && event->getID() == consumes)
		event->cancel();
	return 0;
}

void RecordingControl::paint(UxGraphicsAbstract* graphics)
{
	paints++;
	graphics->setClipRect(getBounds());
	graphics->setColor(color);
	graphics->fill();
}

std::vector<EEventDescriptor> RecordingControl::ids() const
{
	std::vector<EEventDescriptor> result;
	// Entries are matched by name, so two controls that share a name also share their ids.
	for (const JournalEntry& entry : journal)
	{
		if (entry.name == name)
			result.push_back(entry.id);
	}
	return result;
}
