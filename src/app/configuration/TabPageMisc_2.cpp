/*
 * Runs the second Misc. page: seven on/off settings, each tied to one settings key through BOXES.
 * update and handleControl work from that table alone. init places the five pattern editor boxes
 * in a loop and the two sample editor boxes one by one, so the two must list the same ids.
 */
#include "app/configuration/TabPageMisc_2.h"

#include "app/settings/SettingsKeys.h"

namespace
{
	// Each id listed here must also be placed by init, or update would look for a box the page
	// never built.
	const std::initializer_list<TabPage::CheckBoxKey> BOXES = {
		{TabPageMisc_2::CHECKBOX_PASTE_AUTORESIZE, SettingsKeys::PATTERNAUTORESIZE},
		{TabPageMisc_2::CHECKBOX_INSTRUMENT_BACKTRACE, SettingsKeys::INSTRUMENTBACKTRACE},
		{TabPageMisc_2::CHECKBOX_TAB_TO_NOTE, SettingsKeys::TABTONOTE},
		{TabPageMisc_2::CHECKBOX_CLICK_TO_CURSOR, SettingsKeys::CLICKTOCURSOR},
		{TabPageMisc_2::CHECKBOX_WRAP_CURSOR, SettingsKeys::WRAPAROUND},
		{TabPageMisc_2::CHECKBOX_SAMPLE_UNDO, SettingsKeys::SAMPLEEDITORUNDOBUFFER},
		{TabPageMisc_2::CHECKBOX_AUTO_MIXDOWN, SettingsKeys::AUTOMIXDOWNSAMPLES},
	};
}

void TabPageMisc_2::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Pattern Editor");
	const char* const labels[] = {"Paste autoresize:", "Instr. backtrace:", "TAB to note:", "Click to cursor:",
	                              "Wrap cursor:"};
	// This must keep the order of labels above, and both must have as many entries as the loop's
	// count of 5.
	const ux_int32 boxIDs[] = {CHECKBOX_PASTE_AUTORESIZE, CHECKBOX_INSTRUMENT_BACKTRACE, CHECKBOX_TAB_TO_NOTE,
	                           CHECKBOX_CLICK_TO_CURSOR, CHECKBOX_WRAP_CURSOR};
	// The rows are 12 pixels apart, and each box sits one pixel above its label's line.
	for (int row = 0; row < 5; row++)
	{
		build.label(0, UxPoint(2, 15 + 12 * row), labels[row]);
		checkBox(build, boxIDs[row], UxPoint(144, 14 + 12 * row));
	}
	separator(build, UxPoint(0, 74), 158);
	heading(build, UxPoint(2, 77), "Sample Editor");
	build.label(0, UxPoint(2, 92), "Enable undo buff:");
	checkBox(build, CHECKBOX_SAMPLE_UNDO, UxPoint(144, 91));
	tinyLabel(build, 0, UxPoint(2, 106), "Auto-mixdown stereo samples:");
	// This box sits at 103 while its label is at 106, three pixels higher rather than the one used
	// elsewhere.
	checkBox(build, CHECKBOX_AUTO_MIXDOWN, UxPoint(144, 103));
}

// "WRAPAROUND" holds the pattern view's mode as the screen opened.
void TabPageMisc_2::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	updateCheckBoxes(*database, BOXES);
}

TabPage::Outcome TabPageMisc_2::handleControl(UxControl& control, const UxEvent& event)
{
	// The page holds only boxes, so every event goes to the shared box helper with this table, and
	// its outcome is returned unchanged.
	return storeCheckBox(control, event.getID(), BOXES);
}
