// The disk operations panel: loads and saves every kind of file, with a
// grid of load and save buttons and a built-in file browser. Its controls
// come with the panel itself; what the settings and the edit modes hand
// it is held here: the browser's packed settings word, its directory, the
// browser's focus mark and name cycling.
#ifndef TRACKER_SECTIONDISKMENU_H
#define TRACKER_SECTIONDISKMENU_H

#include "app/sections/SectionUpperLeft.h"
#include "base/UxString.h"

#include <memory>

class UxPath;

class SectionDiskMenu : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3041;
	// Normal view, full height and width, ascending, filter on, by name.
	static constexpr ux_uint32 DEFAULT_CONFIG = 30;

	explicit SectionDiskMenu(Tracker& tracker);
	~SectionDiskMenu() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;
	// The kind of file (FileTypes) the panel is opened on; its kind
	// choice comes with the panel's controls.
	void selectSaveType(ux_int32 /*type*/) {}

	// The packed browser state: bit 0 classic view, 1 full height, 2 full
	// width, 3 ascending, 4 type filter, bits 24-31 the sort key (0 name,
	// 1 size, 2 extension). The unused bits read back 0, a sort key above
	// 2 as 0.
	ux_uint32 getConfigUInt32() const { return config; }
	void setConfigUInt32(ux_uint32 word);
	static ux_uint32 getDefaultConfigUInt32() { return DEFAULT_CONFIG; }

	// The browser's directory, ending in the separator.
	UxString getCurrentPath() const;
	// Whether the browser could go there; it stays where it was if not.
	bool setCurrentPath(const UxString& path, bool repaint);

	void setFileBrowserShowFocus(bool show) { fileBrowserShowFocus = show; }
	bool getFileBrowserShowFocus() const { return fileBrowserShowFocus; }
	void setCycleFilenames(bool cycle) { cycleFilenames = cycle; }
	bool getCycleFilenames() const { return cycleFilenames; }
	// No file name is being edited while the panel has no name field.
	bool isActiveEditing() const { return false; }
	// The panel is shown with the instrument lists widened beside it, so
	// that re-fitting the editor area re-fits those lists.
	bool isShowingListsBeside() const { return shown; }
	// The widened lists end at the top of the keyboard in use.
	void resizeInstrumentContainer();

private:
	// Set while the panel is shown; the panel's own show keeps it.
	bool shown;
	ux_uint32 config;
	std::unique_ptr<UxPath> path;
	bool fileBrowserShowFocus;
	bool cycleFilenames;
};

#endif
