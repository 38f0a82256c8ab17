// An owner of a view: records every event like RecordingListener and
// answers the view's notices (event 34) with values chosen per code (0
// where none was chosen), optionally running a hook first, as an owner
// that looks at the view's state would.
#ifndef QUIBBTEST_UI_ANSWERINGLISTENER_H
#define QUIBBTEST_UI_ANSWERINGLISTENER_H

#include "RecordingListener.h"

#include <functional>
#include <map>

class AnsweringListener : public RecordingListener
{
public:
	int handleEvent(UxObject* sender, UxEvent* event) override;

	void answer(ux_int32 code, int value) { answers[code] = value; }
	void onNotice(std::function<void(ux_int32 code)> hook) { noticeHook = std::move(hook); }
	// The codes of the notices received, in order.
	std::vector<ux_int32> notices() const;

private:
	std::map<ux_int32, int> answers;
	std::function<void(ux_int32)> noticeHook;
};

#endif
