// The quick options panel: play mode, play-mode options and default
// panning of the current player controller, and whether loading a module
// may switch the play mode. Its controls come with the panel itself; the
// keep-settings switch, which is a setting of its own, is held here.
#ifndef TRACKER_SECTIONQUICKOPTIONS_H
#define TRACKER_SECTIONQUICKOPTIONS_H

#include "app/sections/SectionUpperLeft.h"

class SectionQuickOptions : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 7000;

	explicit SectionQuickOptions(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;

	// Loading a module keeps the play mode; false until the panel is built.
	bool keepSettings() const;
	// False, changing nothing, until the panel is built.
	bool setKeepSettings(bool keep);

private:
	bool keep;
};

#endif
