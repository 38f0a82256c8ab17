/*
 * Each user action runs one zap on its own copy of the Zapper and returns 0 to the dialog.
 */
#include "app/dialogs/ZapHandler.h"

ux_int32 ZapHandler::ActionUser1(UxObject*)
{
	zapper->zapAll();
	return 0;
}

ux_int32 ZapHandler::ActionUser2(UxObject*)
{
	zapper->zapSong();
	return 0;
}

ux_int32 ZapHandler::ActionUser3(UxObject*)
{
	zapper->zapPattern();
	return 0;
}

ux_int32 ZapHandler::ActionUser4(UxObject*)
{
	zapper->zapInstruments();
	return 0;
}
