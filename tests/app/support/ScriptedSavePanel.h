// A save panel that answers at once with the path it was given (an empty
// path: Cancel), to stand in the Tracker's held save slot.
#ifndef QUIBBTEST_TRACKER_SCRIPTEDSAVEPANEL_H
#define QUIBBTEST_TRACKER_SCRIPTEDSAVEPANEL_H

#include "ui/sdl/UxSavePanel.h"

#include <string>

class ScriptedSavePanel : public UxSavePanel
{
public:
	explicit ScriptedSavePanel(const std::string& path) : UxSavePanel(nullptr, "", ""), path(path) {}

	ux_int32 runModal() override;

private:
	std::string path;
};

#endif
