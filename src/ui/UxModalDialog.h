// The base of the panels that ask in a nested event loop and return only
// once answered: 0 for Okay or Yes, 1 for Cancel (or a loop that ended
// otherwise), 2 for No.
#ifndef UI_UXMODALDIALOG_H
#define UI_UXMODALDIALOG_H

#include "base/UxTypes.h"

class UxScreen;

class UxModalDialog
{
public:
	enum ReturnCodes
	{
		ReturnCodeOK = 0,
		ReturnCodeCANCEL = 1,
		ReturnCodeNO = 2
	};

	explicit UxModalDialog(UxScreen* screen) : screen(screen) {}
	virtual ~UxModalDialog() {}

	UxModalDialog(const UxModalDialog&) = delete;
	UxModalDialog& operator=(const UxModalDialog&) = delete;

	virtual ux_int32 runModal() = 0;

protected:
	UxScreen* screen;
};

#endif
