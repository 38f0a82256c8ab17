#include "tracker/Tracker.h"

#include "tracker/editing/ModuleEditor.h"
#include "tracker/TrackerConfig.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/base/KeyModifiers.h"

namespace
{
	constexpr ux_int32 SONG_LINE_ID = 1;
	const UxPoint SONG_LINE_PLACE(8, 8);
	constexpr ux_uint16 VK_F4 = 115;

	// The quit keys of the system's own key table: Alt+F4 and Ctrl+Q.
	struct QuitKey
	{
		ux_uint16 virtualKey;
		ux_uint32 modifiers;
	};
	const QuitKey QUIT_KEYS[] = {
		{ VK_F4, KeyModifierAlt },
		{ 'Q', KeyModifierCtrl },
	};

	const char* const TITLE_PREFIX = "QuibbTracker - ";
	const char* const MODIFIED_SUFFIX = " (modified)";

	// The part of a path after its last '/' or '\\'.
	const char* fileNameOf(const char* path)
	{
		const char* name = path;
		for (const char* at = path; *at; at++)
		{
			if (*at == '/' || *at == '\\')
				name = at + 1;
		}
		return name;
	}
}

Tracker::Tracker() :
	trackerScreen(nullptr),
	moduleEditor(new ModuleEditor()),
	windowTitleName(TrackerConfig::untitledSong),
	shownChangedFlag(false),
	fullScreenRequested(false),
	songLine(nullptr)
{
}

Tracker::~Tracker() = default;

int Tracker::handleEvent(UxObject*, UxEvent* event)
{
	switch (event->getID())
	{
		case EventKeyPress:
			if (handleKeyDown(*event))
				event->cancel();
			break;
		case EventOpenFile:
			if (trackerScreen->getModalControl())
				break;
			openFile(*event->getPointer<UxString>());
			event->cancel();
			break;
		default:
			break;
	}
	return 0;
}

bool Tracker::handleKeyDown(const UxEvent& event)
{
	const ux_uint16 virtualKey = event.getWord(0);
	const ux_uint32 modifiers = getKeyModifier();
	for (const QuitKey& key : QUIT_KEYS)
	{
		if (key.virtualKey == virtualKey && key.modifiers == modifiers)
		{
			handleQuit();
			return true;
		}
	}
	return false;
}

void Tracker::openFile(const UxString& path)
{
	// A failed open keeps the song that was open.
	if (!moduleEditor->openSong(path))
		return;
	// The screen first, the caption last: once the caption names the song,
	// the screen shows it.
	songLine->setText(fileNameOf(path));
	trackerScreen->paint(true, true);
	updateWindowTitle(path);
}

void Tracker::startUp(bool)
{
	songLine = new UxStaticText(SONG_LINE_ID, trackerScreen, nullptr, SONG_LINE_PLACE, windowTitleName);
	trackerScreen->addControl(songLine);
	trackerScreen->paint(true, true);
}

bool Tracker::shutDown()
{
	return true;
}

void Tracker::handleQuit()
{
	trackerScreen->shutDown();
}

int Tracker::saveModule(const char* path)
{
	return moduleEditor->saveBackup(path);
}

bool Tracker::getFullScreenFlagFromDatabase() const
{
	return false;
}

ux_int32 Tracker::getScreenScaleFactorFromDatabase() const
{
	return 1;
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
	shownChangedFlag = changed;
}

void Tracker::updateWindowTitle(const UxString& path)
{
	shownChangedFlag = !moduleEditor->hasChanged();
	windowTitleName = fileNameOf(path);
	updateWindowTitle();
}
