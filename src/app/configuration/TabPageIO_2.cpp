/*
 * Builds and runs the second I/O page. init lays out one radio group with an item for each entry
 * of TrackerConfig's mixing rate table, and a two-item group for the frequency table. update sets
 * both choices, the first from the settings database and the second from the current song's
 * header. handleControl turns a selection into a stored rate, or into a switch of the song's table
 * made through the module editor while the song is stopped.
 */
#include "app/configuration/TabPageIO_2.h"

#include "app/configuration/SectionSettings.h"
#include "app/screen/Tracker.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxRadioGroup.h"

#include <cstdio>

namespace
{
	// The header's frequency table field is read and compared through this one bit only; its other
	// bits are masked away.
	constexpr qb_uword LINEAR_FREQUENCIES = 1;

	ux_int32 frequencyTableOf(const ModuleEditor& editor)
	{
		return (ux_int32)(editor.getModule()->header.frequencyTable & LINEAR_FREQUENCIES);
	}
}

void TabPageIO_2::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Mixer Resolution");
	// The items are added in the rate table's order, so a choice index is also an index into
	// mixFrequencies; update and handleControl both rely on this.
	UxRadioGroup* rates = radioGroup(build, RADIOGROUP_MIXING_RATE, UxPoint(0, 13), UxSize(160, 56), {});
	for (ux_int32 i = 0; i < TrackerConfig::numMixFrequencies; i++)
	{
		char item[32];
		std::snprintf(item, sizeof(item), "%i Hz", TrackerConfig::mixFrequencies[i]);
		rates->addItem(item);
	}
	separator(build, UxPoint(0, 70), 158);
	heading(build, UxPoint(2, 76), "Frequency Table");
	radioGroup(build, RADIOGROUP_FREQUENCY_TABLE, UxPoint(0, 87), UxSize(160, 30),
	           {"Amiga frequencies", "Linear frequencies"});
}

// A rate the table does not offer leaves the choice as it was.
void TabPageIO_2::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor& editor)
{
	const ux_int32 rate = valueOf(*database, SettingsKeys::MIXERFREQ);
	UxRadioGroup& rates = *find<UxRadioGroup>(RADIOGROUP_MIXING_RATE);
	for (ux_int32 i = 0; i < TrackerConfig::numMixFrequencies; i++)
	{
		if (TrackerConfig::mixFrequencies[i] == rate)
			rates.setChoice(i);
	}
	find<UxRadioGroup>(RADIOGROUP_FREQUENCY_TABLE)->setChoice(frequencyTableOf(editor));
}

TabPage::Outcome TabPageIO_2::handleControl(UxControl& control, const UxEvent& event)
{
	const ux_int32 controlID = control.getID();
	if (controlID != RADIOGROUP_MIXING_RATE && controlID != RADIOGROUP_FREQUENCY_TABLE)
		return NotOnPage;
	// Other events on these groups still belong to this page, so they get NoRefresh rather than
	// NotOnPage.
	if (event.getID() != EventSelectionMade)
		return NoRefresh;
	const ux_int32 choice = event.getInt();
	if (controlID == RADIOGROUP_FREQUENCY_TABLE)
	{
		// setFrequencyTable calls screen.update itself, so the page asks for no further refresh
		// here.
		setFrequencyTable(choice);
		return NoRefresh;
	}
	// The choice indexes mixFrequencies directly, so it must lie within the table the items were
	// built from.
	QB_ASSERT(choice >= 0 && choice < TrackerConfig::numMixFrequencies);
	store(SettingsKeys::MIXERFREQ, TrackerConfig::mixFrequencies[choice]);
	return RefreshPages;
}

void TabPageIO_2::setFrequencyTable(ux_int32 table)
{
	Tracker& tracker = screen.getTracker();
	ModuleEditor& editor = *tracker.getModuleEditor();
	// The song is stopped before the table changes and started again by ensureSongPlaying at the
	// end.
	tracker.ensureSongStopped(false, false);
	// This is compared before setFrequency, because afterwards the header already holds the new
	// bit. For example, choosing 1 on a song whose bit is 0 gives true, and choosing 0 gives
	// false.
	const bool changes = frequencyTableOf(editor) != (table & (ux_int32)LINEAR_FREQUENCIES);
	editor.setFrequency((ModuleEditor::Frequencies)(table & (ux_int32)LINEAR_FREQUENCIES));
	// The song is saved with its table: a changed table is a change to
	// keep, which quitting asks about.
	if (changes)
		tracker.setChanged();
	screen.update(true);
	tracker.ensureSongPlaying(true);
}
