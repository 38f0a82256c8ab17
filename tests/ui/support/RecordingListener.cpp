/*
 * Logs a copy of each event with its sender and cancels those whose id was marked for consumption;
 * ids and idsFrom read back from that log.
 */
#include "RecordingListener.h"

int RecordingListener::handleEvent(UxObject* sender, UxEvent* event)
{
	// The copy is taken before cancel, so the log holds the event as it was received.
	log.push_back(RecordedEvent{sender, event->getID(), *event});
	if (consumed.count(event->getID()))
		event->cancel();
	return 0;
}

std::vector<EEventDescriptor> RecordingListener::ids() const
{
	std::vector<EEventDescriptor> result;
	for (const RecordedEvent& entry : log)
		result.push_back(entry.id);
	return result;
}

std::vector<EEventDescriptor> RecordingListener::idsFrom(const UxObject* sender) const
{
	std::vector<EEventDescriptor> result;
	for (const RecordedEvent& entry : log)
	{
		if (entry.sender == sender)
			result.push_back(entry.id);
	}
	return result;
}
