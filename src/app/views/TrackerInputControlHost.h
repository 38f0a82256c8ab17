// What the on-screen keyboards' listener needs of the Tracker, passed on to
// it: the Tracker's own edit mode and keyboard switch keep their types, so
// it does not take the listener's narrower interface itself.
#ifndef TRACKER_TRACKERINPUTCONTROLHOST_H
#define TRACKER_TRACKERINPUTCONTROLHOST_H

#include "app/views/InputControlListener.h"

class Tracker;

class TrackerInputControlHost final : public InputControlListener::Host
{
public:
	explicit TrackerInputControlHost(Tracker& tracker) : tracker(tracker) {}
	~TrackerInputControlHost() = default;

	TrackerInputControlHost(const TrackerInputControlHost&) = delete;
	TrackerInputControlHost& operator=(const TrackerInputControlHost&) = delete;

	UxScreen* getScreen() const override;
	UxContainer* getExtendedInputContainer() const override;
	PatternEditor* getPatternEditor() const override;
	ux_int32 getEditMode() const override;
	void setInputControl(bool extended) override;

private:
	Tracker& tracker;
};

#endif
