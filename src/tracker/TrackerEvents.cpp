#include "tracker/Tracker.h"

#include "tracker/editing/ModuleEditor.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/base/KeyModifiers.h"

namespace
{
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
}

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


ux_int32 Tracker::getOrderListBoxIndex() const
{
	return 0;
}

void Tracker::setFollowSong(bool follow, bool)
{
	followSong = follow;
}

void Tracker::setLiveSwitch(bool, bool)
{
}

void Tracker::setProspectiveMode(bool, bool)
{
}

bool Tracker::getProspectiveMode() const
{
	return false;
}

void Tracker::setCursorWrapAround(bool, bool)
{
}

bool Tracker::getCursorWrapAround() const
{
	return true;
}

void Tracker::setNumChannels(ux_int32, bool)
{
}

void Tracker::setModuleNumChannels(ux_int32)
{
}
