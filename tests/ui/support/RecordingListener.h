// A listener that writes down every event it gets (sender, id, the event's
// first int and point) and may consume chosen ids.
#ifndef QUIBBTEST_UI_RECORDINGLISTENER_H
#define QUIBBTEST_UI_RECORDINGLISTENER_H

#include "base/EventListenerInterface.h"

#include <set>
#include <vector>

struct RecordedEvent
{
	UxObject* sender;
	EEventDescriptor id;
	UxEvent event;
};

class RecordingListener : public EventListenerInterface
{
public:
	int handleEvent(UxObject* sender, UxEvent* event) override;

	// Events with this id are consumed (set to 0) after being recorded.
	void consume(EEventDescriptor id) { consumed.insert(id); }
	const std::vector<RecordedEvent>& events() const { return log; }
	std::vector<EEventDescriptor> ids() const;
	// The ids sent by one sender, in order.
	std::vector<EEventDescriptor> idsFrom(const UxObject* sender) const;
	void clear() { log.clear(); }

private:
	std::vector<RecordedEvent> log;
	std::set<EEventDescriptor> consumed;
};

#endif
