/*
 * Builds and runs the advanced editing panel in the upper left area. init lays out every control
 * once in one container, keeps pointers to the two check boxes and leaves the panel hidden. update
 * clamps the split count to the current song and rewrites the count label. handleEvent sends each
 * button to the pattern editor, the module editor or the tool invoker, and results come back as
 * notice boxes. The split count lives only in this object and is clamped again each time update
 * runs, including just before a split.
 */
#include "app/sections/SectionAdvancedEdit.h"

#include "app/keys/ToolInvokeHelper.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include <algorithm>
#include <cstdio>

namespace
{
	const UxSize PANEL_SIZE(320, 118);
	const UxSize RADIO_GROUP(80, 14);
	constexpr ux_uint32 RADIO_SPACING = 5;
	// No tool has a preset value: its dialog starts from the last one.
	constexpr ux_int16 NO_PRESET = -1;

	// %02i pads to two digits, so a count of 3 shows as "Use subsequent 03 channels"; the 64-byte
	// buffer in update holds it with room to spare.
	const char* const SPLIT_COUNT_FORMAT = "Use subsequent %02i channels";
	const char* const NOTHING_TO_DO = "Nothing to do";

	// The radio groups' choices.
	constexpr ux_int32 CHOICE_E8X = 0;
	// convertPanning casts the choice itself to ModuleEditor::PanConversionTypes, so 0 and 1 are
	// also that enum's values.
	constexpr ux_int32 CHOICE_OTHER = 1;

	struct Separator
	{
		ux_int32 x, y;
		ux_uint32 length;
		bool horizontal;
	};
	// Offsets from the panel origin, turned into screen points by at() in init: three full-width
	// rules at y 30, 69 and 98, and three short vertical dividers.
	const Separator SEPARATORS[] = {
		{2, 30, 315, true},   {2, 69, 315, true},  {2, 98, 315, true},
		{151, 0, 30, false}, {240, 31, 38, false}, {274, 98, 19, false},
	};
}

// Starts at 1, the smallest count limitSplitChannelCount allows; the box pointers stay null until
// init, and split reads them without a check.
SectionAdvancedEdit::SectionAdvancedEdit(Tracker& tracker) :
	SectionUpperLeft(tracker),
	splitChannelCount(1),
	blockOnlyBox(nullptr),
	noteOffBox(nullptr)
{
}

void SectionAdvancedEdit::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	MainScreenBuilder build(screen, this);
	UxContainer* panel = build.beginContainer(CONTAINER_ID, UxPoint(x, y), PANEL_SIZE);
	// Every position below is relative to the panel's top left corner.
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	// Both radio groups sit at row 82, run horizontally, list "E8x" first and start on it; only
	// the ID, x offset and second item differ.
	const auto radioGroup = [&](ux_int32 id, ux_int32 dx, const char* other) {
		UxRadioGroup* group = build.add(new UxRadioGroup(id, screen, this, at(dx, 82), RADIO_GROUP, RADIO_SPACING));
		group->setColor(&TrackerConfig::colorThemeMain);
		group->setHorizontal(true);
		group->addItem("E8x");
		group->addItem(other);
		group->setChoice(CHOICE_E8X);
	};

	build.add(new UxStaticText(0, screen, nullptr, at(2, 2), "Advanced editing", true, true));
	build.button(BUTTON_EXIT, at(280, 103), UxSize(36, 11), "Exit");
	build.button(BUTTON_REMAP, at(4, 16), UxSize(76, 11), "Remap Ins");
	build.button(BUTTON_INTERPOLATE, at(81, 16), UxSize(68, 11), "Interpol");

	build.add(new UxStaticText(0, screen, nullptr, at(155, 2), "Volume scale", true, true));
	build.button(BUTTON_VOLUME_TRACK, at(156, 16), UxSize(53, 11), "Track");
	build.button(BUTTON_VOLUME_PATTERN, at(210, 16), UxSize(52, 11), "Patt");
	build.button(BUTTON_VOLUME_BLOCK, at(263, 16), UxSize(53, 11), "Block");

	build.label(0, at(2, 35), "Split track options:");
	// Placeholder text; update overwrites it with the real count.
	build.label(STATICTEXT_SPLIT_COUNT, at(2, 47), "Use subsequent 00 channels");
	build.button(BUTTON_SPLIT_PLUS, at(214, 45), UxSize(11, 9), TrackerConfig::stringButtonPlus);
	build.button(BUTTON_SPLIT_MINUS, at(226, 45), UxSize(11, 9), TrackerConfig::stringButtonMinus);
	build.label(0, at(2, 59), "Block only");
	// The pointer is kept because split reads the box state when it runs.
	blockOnlyBox = build.add(new UxCheckBox(CHECKBOX_BLOCK_ONLY, screen, this, at(88, 57), false));
	build.label(0, at(102, 59), "Insert note off");
	noteOffBox = build.add(new UxCheckBox(CHECKBOX_NOTE_OFF, screen, this, at(227, 57), false));
	build.button(BUTTON_SPLIT, at(253, 41), UxSize(54, 20), "Split");

	build.label(0, at(2, 74), "Panning conversion (entire song only)");
	radioGroup(RADIOGROUP_CONVERSION, 0, "80x");
	build.button(BUTTON_CONVERT, at(84, 85), UxSize(68, 11), "Convert");
	radioGroup(RADIOGROUP_REMOVAL, 164, "8xx");
	build.button(BUTTON_REMOVE, at(248, 85), UxSize(68, 11), "Remove");

	for (const Separator& line : SEPARATORS)
		build.add(new UxSeperator(0, screen, at(line.x, line.y), line.length, *panel->getColor(), line.horizontal));

	// sectionContainer must be set before update or radioChoice run, since both look controls up
	// in it by ID.
	screen->addControl(panel);
	sectionContainer = panel;
	initialised = true;
	// The panel is built hidden and appears only when it is shown.
	showSection(false);
}

void SectionAdvancedEdit::limitSplitChannelCount()
{
	const ux_int32 channels = (ux_int32)tracker.getModuleEditor()->getModule()->header.channelCount;
	// With 8 channels and a count of 12: min(12, 7) = 7, then max(7, 1) = 7. With one channel:
	// min(n, 0) = 0, then max(0, 1) = 1. A count driven to 0 by "-" also becomes 1.
	splitChannelCount = std::max(std::min(splitChannelCount, channels - 1), 1);
}

void SectionAdvancedEdit::update(bool repaint)
{
	QB_ASSERT(sectionContainer != nullptr);
	// Clamping comes first, so the label never shows a count the song cannot use.
	limitSplitChannelCount();
	char text[64];
	std::snprintf(text, sizeof(text), SPLIT_COUNT_FORMAT, (int)splitChannelCount);
	UxControl* count = static_cast<UxContainer*>(sectionContainer)->getControlByID(STATICTEXT_SPLIT_COUNT);
	QB_ASSERT(count != nullptr);
	static_cast<UxStaticText*>(count)->setText(text);
	paintPanel(repaint);
}

int SectionAdvancedEdit::handleEvent(UxObject* sender, UxEvent* event)
{
	const bool command = event->getID() == EventAction;
	// Events that are neither an action nor a held-button repeat, and events without a sender, are
	// ignored.
	if (!sender || (!command && event->getID() != EventActionRepeat))
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	// Only the count follows a held button.
	if (id == BUTTON_SPLIT_PLUS || id == BUTTON_SPLIT_MINUS)
	{
		// No bound is checked here; the update call just after clamps the count and redraws the
		// label at once.
		splitChannelCount += id == BUTTON_SPLIT_PLUS ? 1 : -1;
		update(true);
		return 0;
	}
	// Repeats from any other button are dropped, so holding "Split" or "Convert" runs it only
	// once.
	if (!command)
		return 0;
	ToolInvokeHelper& tools = *tracker.getToolInvokeHelper();
	switch (id)
	{
		case BUTTON_EXIT: show(false); break;
		case BUTTON_REMAP: tracker.initAdvEdit(); break;
		case BUTTON_INTERPOLATE: interpolate(); break;
		// NO_PRESET makes each volume dialog open with its last value.
		case BUTTON_VOLUME_TRACK: tools.invokeTool(ToolInvokeHelper::ToolTypeTrackVolumeScale, NO_PRESET); break;
		case BUTTON_VOLUME_PATTERN: tools.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, NO_PRESET); break;
		case BUTTON_VOLUME_BLOCK: tools.invokeTool(ToolInvokeHelper::ToolTypeSelectionVolumeScale, NO_PRESET); break;
		case BUTTON_SPLIT: split(); break;
		case BUTTON_CONVERT: convertPanning(); break;
		case BUTTON_REMOVE: removePanning(); break;
		default: break;
	}
	return 0;
}

void SectionAdvancedEdit::interpolate()
{
	// A result of 0 means nothing was interpolated; otherwise the whole screen is repainted to
	// show the changed pattern.
	if (tracker.getPatternEditor()->interpolateValuesInSelection() == 0)
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Please select at least 2 values.", Tracker::MessageBox_OK);
	else
		tracker.getScreen()->paint(true, false);
}

// A count kept from a wider song is never used on a narrower one.
void SectionAdvancedEdit::split()
{
	// Clamps the count and refreshes the label text without painting the panel.
	update(false);
	// A negative result means the selection spans more than one track.
	if (tracker.getPatternEditor()->splitTrack(splitChannelCount, blockOnlyBox->isChecked(), noteOffBox->isChecked()) < 0)
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Please select only within one track.", Tracker::MessageBox_OK);
	else
		tracker.getScreen()->paint(true, false);
}

ux_int32 SectionAdvancedEdit::radioChoice(ux_int32 id) const
{
	// Needs init to have run, since the group is found by ID in sectionContainer.
	UxControl* group = static_cast<UxContainer*>(sectionContainer)->getControlByID(id);
	QB_ASSERT(group != nullptr);
	return static_cast<UxRadioGroup*>(group)->getChoice();
}

void SectionAdvancedEdit::convertPanning()
{
	const ux_int32 choice = radioChoice(RADIOGROUP_CONVERSION);
	// A choice outside 0 and 1 reports "Nothing to do"; the null format is never used because the
	// count is 0.
	if (choice != CHOICE_E8X && choice != CHOICE_OTHER)
	{
		report(nullptr, 0);
		return;
	}
	report("%i commands have been converted",
	       tracker.getModuleEditor()->panConvertSong((ModuleEditor::PanConversionTypes)choice));
}

void SectionAdvancedEdit::removePanning()
{
	const ux_int32 choice = radioChoice(RADIOGROUP_REMOVAL);
	if (choice != CHOICE_E8X && choice != CHOICE_OTHER)
	{
		report(nullptr, 0);
		return;
	}
	const ModuleEditor::PanConversionTypes type =
		choice == CHOICE_E8X ? ModuleEditor::PanConversionTypeRemoveE8x : ModuleEditor::PanConversionTypeRemove8xx;
	report("%i commands have been erased", tracker.getModuleEditor()->panConvertSong(type));
}

// A count of 0 is "Nothing to do".
void SectionAdvancedEdit::report(const char* format, ux_int32 count)
{
	char text[64];
	// Any zero count shows "Nothing to do" whatever the format; otherwise the count is put into
	// the format, so 5 erased gives "5 commands have been erased".
	if (count == 0)
		std::snprintf(text, sizeof(text), "%s", NOTHING_TO_DO);
	else
		std::snprintf(text, sizeof(text), format, (int)count);
	tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, text, Tracker::MessageBox_OK);
}
