// The zap question: what to clear, the whole song ("All"), its patterns
// and orders ("Song"), the current pattern ("Pattern") or its instruments
// ("Instr."), or nothing ("Cancel"). The four answer as the responder's
// user actions 1 to 4.
#ifndef TRACKER_DIALOGZAP_H
#define TRACKER_DIALOGZAP_H

#include "ui/UxDialogBase.h"

class DialogZap : public UxDialogBase
{
public:
	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 74;

	DialogZap(UxScreen* screen, DialogResponder* responder, ux_int32 id);

private:
	void addButton(ux_int32 id, const UxPoint& at, const char* text);
};

#endif
