#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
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

void Tracker::updateWindowTitle()
{
	const bool changed = moduleEditor->hasChanged();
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
	shownChangedFlag = !moduleEditor->hasChanged();
	windowTitleName = fileNameOf(path);
	updateWindowTitle();
}

void Tracker::updateAboutToggleButton(ux_int32 id, bool pressed, bool repaint)
{
	UxContainer* titleArea = getContainer(MainScreenIDs::CONTAINER_TITLEAREA);
	assert(titleArea && "TrackerWindowTitle.cpp: the title area 3005 is built");
	UxButton* button = titleArea ? static_cast<UxButton*>(titleArea->getControlByID(id)) : nullptr;
	if (!button)
		return;
	button->setPressed(pressed);
	if (repaint)
		trackerScreen->paintControl(button);
}

// The main screen has no tab strip: there is no tab to retitle.
void Tracker::updateTabTitle()
{
}
