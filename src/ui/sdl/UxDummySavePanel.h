// A save panel that asks nothing: it answers Okay at once with the path it
// was made with, so that a save road writes there without showing the
// file selector.
#ifndef UI_SDL_UXDUMMYSAVEPANEL_H
#define UI_SDL_UXDUMMYSAVEPANEL_H

#include "ui/sdl/UxSavePanel.h"

class UxDummySavePanel : public UxSavePanel
{
public:
	explicit UxDummySavePanel(const UxString& path);

	ux_int32 runModal() override;
	const UxString& getFileName() const override { return path; }

private:
	UxString path;
};

#endif
