/*
 * Holds the predefined colour palettes in a palette container that the constructor fills by
 * decoding the configuration's palette texts. Reads encode a stored palette back to text, and
 * writes decode text into the same slot. Event handling, `showSection` and `update` do nothing;
 * `show` records visibility, and cancelling only hides the panel.
 */
#include "app/sections/SectionSettings.h"

#include "app/settings/ColorPaletteContainer.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxScreen.h"

SectionSettings::SectionSettings(Tracker& tracker) :
	SectionAbstract(tracker),
	visible(false),
	predefinedPalettes(new ColorPaletteContainer(TrackerConfig::numPredefinedColorPalettes))
{
	// Slot i receives the decoded text at index i of the configuration's list.
	for (ux_int32 index = 0; index < TrackerConfig::numPredefinedColorPalettes; index++)
		setEncodedPalette(index, TrackerConfig::predefinedColorPalettes[index]);
}

SectionSettings::~SectionSettings() = default;

int SectionSettings::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionSettings::showSection(bool)
{
}

void SectionSettings::init()
{
	// Anchors the panel to the bottom of the screen, `PANEL_HEIGHT` above its lower edge.
	init(0, tracker.getScreen()->getHeight() - PANEL_HEIGHT);
}

void SectionSettings::init(ux_int32, ux_int32)
{
	initialised = true;
	showSection(false);
}

void SectionSettings::show(bool shown)
{
	SectionAbstract::show(shown);
	visible = shown;
	showSection(shown);
}

void SectionSettings::update(bool)
{
}

ux_int32 SectionSettings::getNumPredefinedColorPalettes()
{
	return TrackerConfig::numPredefinedColorPalettes;
}

UxString SectionSettings::getEncodedPalette(ux_int32 index) const
{
	const TColorPalette* palette = predefinedPalettes->restore(index);
	// When `restore` gives no palette, a default-constructed one is encoded, so a text is still
	// returned.
	return ColorPaletteContainer::encodePalette(palette ? *palette : TColorPalette());
}

void SectionSettings::setEncodedPalette(ux_int32 index, const UxString& text)
{
	predefinedPalettes->store(index, ColorPaletteContainer::decodePalette(text));
}

void SectionSettings::cancelSettings()
{
	show(false);
}
