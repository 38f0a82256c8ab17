#include "app/sections/SectionDiskMenu.h"

#include "app/screen/Tracker.h"
#include "ui/UxContainer.h"
#include "ui/UxPath.h"
#include "ui/UxPathFactory.h"
#include "ui/UxScreen.h"

namespace
{
	constexpr ux_uint32 CONFIG_FLAG_BITS = 0x1F;
	constexpr int CONFIG_SORT_KEY_SHIFT = 24;
	constexpr ux_uint32 CONFIG_LAST_SORT_KEY = 2;
}

SectionDiskMenu::SectionDiskMenu(Tracker& tracker) :
	SectionUpperLeft(tracker),
	shown(false),
	config(DEFAULT_CONFIG),
	path(UxPathFactory::createPath()),
	fileBrowserShowFocus(true),
	cycleFilenames(true)
{
}

SectionDiskMenu::~SectionDiskMenu() = default;

int SectionDiskMenu::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionDiskMenu::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionDiskMenu::update(bool)
{
}

void SectionDiskMenu::setConfigUInt32(ux_uint32 word)
{
	ux_uint32 sortKey = word >> CONFIG_SORT_KEY_SHIFT;
	if (sortKey > CONFIG_LAST_SORT_KEY)
		sortKey = 0;
	config = (word & CONFIG_FLAG_BITS) | (sortKey << CONFIG_SORT_KEY_SHIFT);
}

UxString SectionDiskMenu::getCurrentPath() const
{
	return path->getCurrent();
}

bool SectionDiskMenu::setCurrentPath(const UxString& newPath, bool)
{
	return path->change(newPath);
}

void SectionDiskMenu::resizeInstrumentContainer()
{
	const UxContainer* keyboard = tracker.getInputControlDefault();
	if (!keyboard || keyboard->isHidden())
		keyboard = tracker.getInputControlExtended();
	if (!keyboard)
		return;
	replaceAndResizeInstrumentListContainer(keyboard->getLocation().y);
	tracker.getScreen()->paint(false, false);
}
