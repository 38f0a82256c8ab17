/*
 * Builds the window title from a fixed prefix, the shown file's name and a modified mark, and
 * keeps the tab titles of the current document in step with it. updateWindowTitle(path) stores the
 * name part of the path and inverts shownChangedFlag, so the no-argument updateWindowTitle is
 * forced to rebuild. On later calls it redraws only when the editor's changed state differs from
 * the one last shown. Each rebuild also refreshes the tab titles. updateAboutToggleButton sets a
 * title-area button's pressed state independently of the title.
 */
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/screen/TabManager.h"
#include "app/screen/TabTitleProvider.h"
#include "app/views/TabHeaderControl.h"
#include "editing/ModuleEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"

#include <cassert>

namespace
{
	const char* const TITLE_PREFIX = "QuibbTracker - ";
	const char* const MODIFIED_SUFFIX = " (modified)";
}

// Returns a pointer into path just past the last '/' or '\\', or path itself when there is none:
// "a/b\\c.xm" gives "c.xm", and "dir/" gives the empty tail. path must not be null.
const char* Tracker::fileNameOf(const char* path)
{
	const char* name = path;
	for (const char* at = path; *at; at++)
	{
		if (*at == '/' || *at == '\\')
			name = at + 1;
	}
	return name;
}

UxString Tracker::folderOf(const UxString& path)
{
	const char* text = path.getStrBuffer();
	// The folder's length is the name's offset: "songs/x.xm" gives subString(0, 6), "songs/" with
	// its separator kept; a bare name gives an empty folder.
	return path.subString(0, (ux_uint32)(fileNameOf(text) - text));
}

void Tracker::updateWindowTitle()
{
	const bool changed = moduleEditor->hasChanged();
	// A call with an unchanged flag does nothing, even when windowTitleName was changed meanwhile;
	// the path overload forces the rebuild instead.
	if (shownChangedFlag == changed)
		return;
	UxString title(TITLE_PREFIX);
	title.append(windowTitleName);
	if (changed)
		title.append(MODIFIED_SUFFIX);
	trackerScreen->setTitle(title);
	updateTabTitle();
	shownChangedFlag = changed;
}

void Tracker::updateWindowTitle(const UxString& path)
{
	// The inverted flag makes the comparison in the no-argument overload fail, so the new name is
	// always shown.
	shownChangedFlag = !moduleEditor->hasChanged();
	windowTitleName = fileNameOf(path);
	updateWindowTitle();
}

void Tracker::updateAboutToggleButton(ux_int32 id, bool pressed, bool repaint)
{
	UxContainer* titleArea = getContainer(MainScreenIDs::CONTAINER_TITLEAREA);
	assert(titleArea && "TrackerWindowTitle.cpp: the title area 3005 is built");
	// The assert vanishes in release builds, hence the null check; the control found under id is
	// assumed to be a UxButton.
	UxButton* button = titleArea ? static_cast<UxButton*>(titleArea->getControlByID(id)) : nullptr;
	if (!button)
		return;
	button->setPressed(pressed);
	if (repaint)
		trackerScreen->paintControl(button);
}

// The main screen builds no tab strip; on a screen that holds one, every
// tab of the current document shows its title, "*" at the end while it is
// changed.
void Tracker::updateTabTitle()
{
	UxControl* control = trackerScreen->getControlByID(TabHeaderControl::TAB_HEADER_ID);
	if (!control)
		return;
	TabHeaderControl& strip = *static_cast<TabHeaderControl*>(control);
	UxString title = TabTitleProvider(*moduleEditor).getTabTitle();
	if (moduleEditor->hasChanged())
		title.append("*");
	bool retitled = false;
	for (ux_int32 i = 0; i < strip.getNumTabs(); i++)
	{
		const TabHeaderControl::TabHeader& tab = *strip.getTab(i);
		// Tabs of other editors and tabs already showing the title are skipped; tab.id is what is
		// passed to the tab manager as the tab index.
		if (tabManager->getModuleEditorFromTabIndex(tab.id) != moduleEditor || tab.text == title)
			continue;
		strip.setTabHeaderText(i, title);
		retitled = true;
	}
	// One repaint covers all retitled tabs, and none is made when nothing changed.
	if (retitled)
		trackerScreen->paintControl(&strip);
}
