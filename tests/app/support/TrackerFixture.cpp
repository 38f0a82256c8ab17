/*
 * Builds a Tracker on a memory display with scripted questions and a temporary HOME. A song is
 * opened before the screen exists, then the screen is attached and the program started. SharedLook
 * is the first member, so it snapshots the process-wide colours, fonts and channel counts before
 * the Tracker is made. It also restores them after everything else is destroyed. The helpers drive
 * controls through their listeners, send keys through the screen, and answer message boxes.
 */
#include "TrackerFixture.h"

#include "quibbplay/audio/AudioDriverInterface.h"

#include "app/settings/GlobalColorConfig.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxStaticText.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

namespace
{
	constexpr ux_uint32 FONT_FAMILIES = UxFont::NUM_FAMILIES;
}

// Copies each colour number from 0 through ColorLast, inclusive, and each font family's current
// face, alongside the channel settings.
TrackerFixture::SharedLook::SharedLook() :
	numPlayerChannels(TrackerConfig::numPlayerChannels),
	numVirtualChannels(TrackerConfig::numVirtualChannels),
	totalPlayerChannels(TrackerConfig::totalPlayerChannels),
	useVirtualChannels(TrackerConfig::useVirtualChannels)
{
	const GlobalColorConfig& config = *GlobalColorConfig::getInstance();
	for (int number = 0; number <= GlobalColorConfig::ColorLast; number++)
		colors.push_back(config.getColor(number));
	for (ux_uint32 id = 0; id < FONT_FAMILIES; id++)
		fontFaces.push_back(UxFont::getCurrentFontFace(id));
}

TrackerFixture::SharedLook::~SharedLook()
{
	GlobalColorConfig& config = *GlobalColorConfig::getInstance();
	// Writes the same ranges back in the same order, so the vectors' indices match the numbers
	// they were read from.
	for (int number = 0; number <= GlobalColorConfig::ColorLast; number++)
		config.setColor(number, colors[(size_t)number]);
	for (ux_uint32 id = 0; id < FONT_FAMILIES; id++)
		UxFont::selectFontFace(id, fontFaces[id].c_str());
	TrackerConfig::numPlayerChannels = numPlayerChannels;
	TrackerConfig::numVirtualChannels = numVirtualChannels;
	TrackerConfig::totalPlayerChannels = totalPlayerChannels;
	TrackerConfig::useVirtualChannels = useVirtualChannels;
}

TrackerFixture::TrackerFixture(ux_int32 width, ux_int32 height, const std::string& songPath, ux_int32 bpp,
                               AudioDriverInterface* audioDriver) :
	display(width, height, bpp),
	application(new Tracker(audioDriver)),
	scripted(new ScriptedQuestions())
{
	// The Tracker takes ownership of the questions object; scripted stays a non-owning pointer,
	// valid only while application lives.
	application->setQuestions(std::unique_ptr<TrackerQuestions>(scripted));
	// The settings name the given driver, so that start-up keeps it.
	if (audioDriver)
		application->getSettingsDatabase()->store("AUDIODRIVER", UxString(audioDriver->getDriverID()));
	// The song is opened before the screen is created and before startUp runs.
	if (!songPath.empty())
	{
		EXPECT_TRUE(application->getModuleEditor()->openSong(songPath.c_str())) << songPath;
	}
	// The screen must be handed to the application before startUp(true) runs.
	trackerScreen.reset(new UxScreen(&display, application.get()));
	application->setScreen(trackerScreen.get());
	application->startUp(true);
}

// In the program's teardown order: the documents outlive the screen, whose
// pattern view leaves its editor's listener list when it goes.
TrackerFixture::~TrackerFixture()
{
	// Held in a local, the tab manager is destroyed at the end of the body, after both the
	// application and the screen.
	std::unique_ptr<TabManager> documents = application->takeTabManager();
	application.reset();
	trackerScreen.reset();
}

UxControl* TrackerFixture::control(ux_int32 id)
{
	UxControl* found = trackerScreen->getControlByID(id);
	EXPECT_NE(nullptr, found) << "no control " << id;
	return found;
}

void TrackerFixture::press(ux_int32 id, bool repeat)
{
	press(control(id), repeat);
}

void TrackerFixture::press(UxControl* pressed, bool repeat)
{
	// A missing control, or one without a listener, is skipped silently; control() has already
	// reported the missing case.
	if (!pressed || !pressed->getListener())
		return;
	UxEvent event(repeat ? EventActionRepeat : EventAction);
	pressed->getListener()->handleEvent(pressed, &event);
}

bool TrackerFixture::key(ux_uint16 virtualKey, ux_uint32 modifiers)
{
	// The modifiers are forced for both the press and the release, then all three are cleared,
	// whichever were given.
	setForceKeyModifier(modifiers);
	UxEvent press = UxEvent::key(EventKeyPress, virtualKey, 0, 0);
	trackerScreen->raiseEvent(&press);
	UxEvent release = UxEvent::key(EventKeyRelease, virtualKey, 0, 0);
	trackerScreen->raiseEvent(&release);
	clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
	// The result checks whether the press event's id became EventInvalid while it was raised.
	return press.getID() == EventInvalid;
}

std::string TrackerFixture::answerBox()
{
	UxControl* modal = trackerScreen->getModalControl();
	// With no modal control, nothing is pressed and the result is empty.
	if (!modal)
		return "";
	// Every box's message is its control 1.
	UxMessageBoxContainer& box = *static_cast<UxMessageBoxContainer*>(modal);
	const UxControl* message = box.getControlByID(1);
	// The message is copied before the button press, which may dismiss the box.
	const std::string text = message ? static_cast<const UxStaticText*>(message)->getText().getStrBuffer() : "";
	press(box.getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	return text;
}

UxControl& panelChild(const UxContainer& outer, ux_int32 id)
{
	UxControl* found = nullptr;
	const UxSimpleVector<UxControl>& containers = outer.getControls();
	// Each child of outer is treated as a container, and the search stops at the first one holding
	// the id.
	for (ux_int32 i = 0; i < containers.size() && !found; i++)
		found = static_cast<UxContainer*>(containers.get(i))->getControlByID(id);
	EXPECT_NE(nullptr, found) << id;
	return *found;
}

std::vector<std::string> listItems(const UxListBox& list)
{
	std::vector<std::string> texts;
	for (ux_int32 i = 0; i < list.getNumItems(); i++)
		texts.push_back(list.getItem(i)->getStrBuffer());
	return texts;
}

std::string messageLines(const UxContainer& box)
{
	std::string text;
	// Lines are taken from ids 1, 2 and so on until the first missing id; ids 1 and 2 reading "a"
	// and "b" give "a\nb".
	for (ux_int32 id = 1; const UxControl* line = box.getControlByID(id); id++)
	{
		if (id > 1)
			text += "\n";
		text += static_cast<const UxStaticText*>(line)->getText().getStrBuffer();
	}
	return text;
}
