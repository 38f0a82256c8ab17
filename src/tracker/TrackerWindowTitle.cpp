/*
 * Keeps the window caption in step with the document: the file's base name after a fixed prefix,
 * plus a modified marker while the song has unsaved changes. shownChangedFlag remembers what the
 * caption shows, so a refresh rewrites it only when the changed state differs.
 */
#include "tracker/Tracker.h"

#include "tracker/editing/ModuleEditor.h"
#include "ui/UxScreen.h"

namespace
{
	const char* const TITLE_PREFIX = "QuibbTracker - ";
	const char* const MODIFIED_SUFFIX = " (modified)";
}

// Returns a pointer into path just past its last '/' or '\\'. For example, "songs/demo.xm" gives
// "demo.xm", and a path with no separator is returned whole.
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
	// Skips the screen call when the caption already shows the current changed state.
	if (shownChangedFlag == changed)
		return;
	UxString title(TITLE_PREFIX);
	title.append(windowTitleName);
	if (changed)
		title.append(MODIFIED_SUFFIX);
	trackerScreen->setTitle(title);
	shownChangedFlag = changed;
}

void Tracker::updateWindowTitle(const UxString& path)
{
	// Inverting the shown flag forces the call below to rewrite the caption with the new name.
	shownChangedFlag = !moduleEditor->hasChanged();
	windowTitleName = fileNameOf(path);
	updateWindowTitle();
}

void Tracker::updateAboutToggleButton(ux_int32, bool, bool)
{
}

void Tracker::updateTabTitle()
{
}
