// A save panel that asks nothing: it answers Okay at once with the path it
// was made with, so that the save road writes there (the disk panel's
// name field, or the name typed into the other song format's panel, has
// chosen it already).
#ifndef UI_SDL_UXDUMMYSAVEPANEL_H
#define UI_SDL_UXDUMMYSAVEPANEL_H

#include "ui/sdl/UxSavePanel.h"

class UxDummySavePanel : public UxSavePanel
{
public:
	explicit UxDummySavePanel(const UxString& path);

	ux_int32 runModal() override { return ReturnCodeOK; }
	const UxString& getFileName() const override { return path; }

private:
	UxString path;
};

#endif
