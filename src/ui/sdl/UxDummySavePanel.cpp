#include "ui/sdl/UxDummySavePanel.h"

UxDummySavePanel::UxDummySavePanel(const UxString& path) :
	UxSavePanel(nullptr, UxString(""), UxString("")),
	path(path)
{
}

ux_int32 UxDummySavePanel::runModal()
{
	return ReturnCodeOK;
}
