/*
 * Records every event through the base listener first, then, for view notices only, runs the hook
 * with the notice code and returns the answer set for that code, or 0 if none was set.
 */
#include "AnsweringListener.h"

int AnsweringListener::handleEvent(UxObject* sender, UxEvent* event)
{
	RecordingListener::handleEvent(sender, event);
	if (event->getID() != EventViewNotice)
		return 0;
	const ux_int32 code = event->getInt();
	if (noticeHook)
		noticeHook(code);
	const auto found = answers.find(code);
	return found == answers.end() ? 0 : found->second;
}

std::vector<ux_int32> AnsweringListener::notices() const
{
	std::vector<ux_int32> result;
	for (const RecordedEvent& entry : events())
	{
		if (entry.id == EventViewNotice)
			result.push_back(entry.event.getInt());
	}
	return result;
}
