// A control that writes down the events routed to it into a shared journal
// (so that the order across controls shows), paints its rectangle in a
// solid colour and counts its paints. Focus and timer wishes are settable.
#ifndef QUIBBTEST_UI_RECORDINGCONTROL_H
#define QUIBBTEST_UI_RECORDINGCONTROL_H

#include "ui/UxControl.h"

#include <string>
#include <vector>

struct JournalEntry
{
	std::string name;
	EEventDescriptor id;
	UxPoint point;

	bool operator==(const JournalEntry& other) const
	{
		return name == other.name && id == other.id && point == other.point;
	}
};

typedef std::vector<JournalEntry> Journal;

class RecordingControl : public UxControl
{
public:
	RecordingControl(const std::string& name, Journal& journal, UxScreen* screen, const UxRect& bounds,
	                 ux_int32 id = 1);

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	bool gainsFocus() const override { return focusable; }
	bool receiveTimerEvent() const override { return wantsTicks; }
	bool wantsDismissNotice() const override { return dismissNotice; }

	void setFocusable(bool value) { focusable = value; }
	void setWantsTicks(bool value) { wantsTicks = value; }
	void setWantsDismissNotice(bool value) { dismissNotice = value; }
	void setColor(const UxColor& value) { color = value; }
	// Events with this id are consumed (set to 0) after being recorded.
	void setConsumes(EEventDescriptor id) { consumes = id; }
	int paintCount() const { return paints; }
	std::vector<EEventDescriptor> ids() const;

private:
	std::string name;
	Journal& journal;
	bool focusable;
	bool wantsTicks;
	bool dismissNotice;
	UxColor color;
	EEventDescriptor consumes;
	int paints;
};

#endif
