/*
 * Builds and drives the quick options panel. init lays out the controls from fixed offsets and
 * makes the panning dialog once. update copies the player controller's play mode and the three
 * option flags into the radio group and the boxes, and handleEvent sends the user's choices back
 * into the controller. OPTION_ROWS ties each label, box and controller option together, so init,
 * update and setOption all walk the same list. The panning dialog changes the controller at once,
 * and its Cancel puts back the panning saved when it was opened.
 */
#include "app/sections/SectionQuickOptions.h"

#include "app/dialogs/DialogPanning.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PlayerController.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

namespace
{
	// The panel keeps the handheld's width whatever the screen's.
	const UxSize PANEL_SIZE(320, 118);
	const UxSize EXIT_BUTTON(36, 11);
	const UxSize SET_BUTTON(32, 11);
	const UxSize RADIO_GROUP(136, 42);
	constexpr ux_uint32 RADIO_ROW_SPACING = 5;
	// Exit sits this far in from the panel's right and bottom edges.
	constexpr ux_int32 EXIT_FROM_RIGHT = 40;
	constexpr ux_int32 EXIT_FROM_BOTTOM = 15;
	// The bottom row's separators: above it, and down beside "Exit".
	constexpr ux_int32 BOTTOM_ROW_FROM_BOTTOM = 19;
	constexpr ux_int32 BOTTOM_DOWN_X = 274;
	constexpr ux_uint32 BOTTOM_DOWN_LENGTH = 18;
	constexpr ux_int32 ACROSS_SHORTER = 4;
	// The separator right of the radio group runs down to the bottom row.
	constexpr ux_int32 MODES_SEPARATOR_X = 142;
	constexpr ux_int32 MODES_SEPARATOR_TOP = 14;
	constexpr ux_int32 MODES_SEPARATOR_SHORTER = 33;

	const char* const NOTICE =
		"Play mode auto-switching is now OFF\nRemember, these settings will now\napply to all loaded modules.";
	constexpr ux_int32 AUTOMATIC_SIZE = -1;

	// One row of the advanced options: its label, the label's text, its box and the controller
	// option that the box shows and writes.
	struct OptionRow
	{
		ux_int32 labelID;
		const char* text;
		ux_int32 boxID;
		PlayerController::PlayModeOptions option;
	};
	// The rows are laid out top to bottom in this order.
	const OptionRow OPTION_ROWS[] = {
		{SectionQuickOptions::STATICTEXT_ALLOW_8XX, "Allow 8xx panning", SectionQuickOptions::CHECKBOX_ALLOW_8XX,
		 PlayerController::PlayModeOptionPanning8xx},
		{SectionQuickOptions::STATICTEXT_ALLOW_E8X, "Allow E8x panning", SectionQuickOptions::CHECKBOX_ALLOW_E8X,
		 PlayerController::PlayModeOptionPanningE8x},
		{SectionQuickOptions::STATICTEXT_PITCH_LIMIT, "PT 3 octaves limit", SectionQuickOptions::CHECKBOX_PITCH_LIMIT,
		 PlayerController::PlayModeOptionForcePTPitchLimit},
	};
	constexpr ux_int32 OPTIONS_TOP = 31;
	constexpr ux_int32 OPTION_STEP = 13;
	constexpr ux_int32 OPTION_LABEL_X = 148;
	constexpr ux_int32 OPTION_BOX_X = 304;

	// The controls only the Protracker modes use.
	const ux_int32 PROTRACKER_ONLY[] = {SectionQuickOptions::STATICTEXT_PITCH_LIMIT,
	                                    SectionQuickOptions::CHECKBOX_PITCH_LIMIT,
	                                    SectionQuickOptions::STATICTEXT_DEFAULT_PANNING,
	                                    SectionQuickOptions::BUTTON_DEFAULT_PANNING};

	// The radio group's choices in play-mode order.
	const PlayerController::PlayModes CHOICE_MODES[] = {PlayerController::PlayModeFastTracker2,
	                                                    PlayerController::PlayModeProTracker2,
	                                                    PlayerController::PlayModeProTracker3};

	// The radio choice of a play mode is its index in CHOICE_MODES, so the group's items, this
	// array and the Choices enum must keep the same order.
	ux_int32 choiceOfMode(PlayerController::PlayModes mode)
	{
		// The bound 3 is the length of CHOICE_MODES.
		for (ux_int32 choice = 0; choice < 3; choice++)
		{
			if (CHOICE_MODES[choice] == mode)
				return choice;
		}
		// A play mode other than 1, 2 and 4.
		QB_ASSERT(false);
		// An unknown mode falls back to the first choice, so callers always get an index the radio
		// group accepts.
		return SectionQuickOptions::ChoiceFastTracker2;
	}
}

// The box pointer stays null until init builds the panel; keepSettings and setKeepSettings check
// for that.
SectionQuickOptions::SectionQuickOptions(Tracker& tracker) :
	SectionUpperLeft(tracker),
	keepSettingsBox(nullptr)
{
}

SectionQuickOptions::~SectionQuickOptions() = default;

void SectionQuickOptions::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	MainScreenBuilder build(screen, this);
	UxContainer* container = build.beginContainer(CONTAINER_ID, UxPoint(x, y), PANEL_SIZE);
	const ux_int32 width = PANEL_SIZE.width, height = PANEL_SIZE.height;
	// Every control is placed relative to the panel's corner (x, y).
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	const UxColor& colour = *container->getColor();
	// The bottom row's separators sit at 118 - 19 = 99 below the panel's top.
	const ux_int32 bottomRow = height - BOTTOM_ROW_FROM_BOTTOM;

	build.add(new UxStaticText(0, screen, nullptr, at(2, 2), "Quick Options (experts only)", true, true));
	build.add(new UxSeperator(0, screen, at(BOTTOM_DOWN_X, bottomRow), BOTTOM_DOWN_LENGTH, colour, false));
	// The line across runs from x+2 and is 320 - 4 = 316 long, so it ends at x+318.
	build.add(new UxSeperator(0, screen, at(2, bottomRow), (ux_uint32)(width - ACROSS_SHORTER), colour, true));
	// For the 320 by 118 panel, Exit lands at (x+280, y+103).
	build.button(BUTTON_EXIT, at(width - EXIT_FROM_RIGHT, height - EXIT_FROM_BOTTOM), EXIT_BUTTON, "Exit");
	build.label(STATICTEXT_KEEP_SETTINGS, at(6, 105), "Keep settings (auto-adjust OFF)");
	// Made ticked, then cleared: the setting ticks it again if it is on.
	keepSettingsBox = build.add(new UxCheckBox(CHECKBOX_KEEP_SETTINGS, screen, this, at(258, 104), true));
	keepSettingsBox->checkIt(false);

	build.label(0, at(4, 16), "Playback mode:");
	UxRadioGroup* modes = build.add(new UxRadioGroup(RADIOGROUP_PLAYMODE, screen, this, at(6, 26), RADIO_GROUP,
	                                                 RADIO_ROW_SPACING));
	modes->setColor(&TrackerConfig::colorThemeMain);
	// Item order must match CHOICE_MODES, because the group reports its choice as an index into
	// that array.
	for (const char* item : {"Fasttracker 2.x", "Protracker 2.x", "Protracker 3.x"})
		modes->addItem(item);
	// It starts 14 down and is 118 - 33 = 85 long, so it ends at 99, where the bottom row's
	// separator runs.
	build.add(new UxSeperator(0, screen, at(MODES_SEPARATOR_X, MODES_SEPARATOR_TOP),
	                          (ux_uint32)(height - MODES_SEPARATOR_SHORTER), colour, false));

	build.label(0, at(OPTION_LABEL_X, 16), "Advanced:");
	ux_int32 row = OPTIONS_TOP;
	// Each label sits at rows y+31, y+44 and y+57, with its box one pixel higher so the two line
	// up.
	for (const OptionRow& option : OPTION_ROWS)
	{
		build.label(option.labelID, at(OPTION_LABEL_X, row), option.text);
		build.add(new UxCheckBox(option.boxID, screen, this, at(OPTION_BOX_X, row - 1), false));
		row += OPTION_STEP;
	}
	// After three steps the row is 31 + 3 * 13 = 70.
	build.label(STATICTEXT_DEFAULT_PANNING, at(OPTION_LABEL_X, row), "Default panning");
	build.button(BUTTON_DEFAULT_PANNING, at(282, row - 1), SET_BUTTON, "Set");

	screen->addControl(container);
	sectionContainer = container;
	// A second init keeps the existing dialog and the channel count it was made with.
	if (!dialogPanning)
		dialogPanning.reset(new DialogPanning(screen, this, (ux_uint32)TrackerConfig::numPlayerChannels));
	initialised = true;
	// The panel starts hidden; show brings it up.
	showSection(false);
}

UxContainer& SectionQuickOptions::panel() const
{
	QB_ASSERT(sectionContainer != nullptr);
	// sectionContainer is set only by init, so each control lookup needs init to have run.
	return *static_cast<UxContainer*>(sectionContainer);
}

UxRadioGroup& SectionQuickOptions::playModeGroup() const
{
	UxControl* group = panel().getControlByID(RADIOGROUP_PLAYMODE);
	QB_ASSERT(group != nullptr);
	return *static_cast<UxRadioGroup*>(group);
}

UxCheckBox& SectionQuickOptions::checkBox(ux_int32 id) const
{
	UxControl* box = panel().getControlByID(id);
	QB_ASSERT(box != nullptr);
	return *static_cast<UxCheckBox*>(box);
}

void SectionQuickOptions::show(bool shown)
{
	// Enable states are refreshed only once the controls exist.
	if (shown && initialised)
		updateControlStates();
	SectionUpperLeft::show(shown);
}

void SectionQuickOptions::update(bool repaint)
{
	const PlayerController& controller = *tracker.getPlayerController();
	// The enable states and the keep-settings box are not touched here; updateControlStates and
	// the box's own clicks handle them.
	playModeGroup().setChoice(choiceOfMode(controller.getPlayMode()));
	for (const OptionRow& option : OPTION_ROWS)
		checkBox(option.boxID).checkIt(controller.isPlayModeOptionEnabled(option.option));
	if (repaint)
		tracker.getScreen()->paintControl(sectionContainer);
}

void SectionQuickOptions::updateControlStates()
{
	const PlayerController::PlayModes mode = tracker.getPlayerController()->getPlayMode();
	// Both Protracker choices enable the Protracker-only controls.
	enableProTrackerControls(choiceOfMode(mode) != ChoiceFastTracker2);
}

void SectionQuickOptions::enableProTrackerControls(bool enabled)
{
	for (ux_int32 id : PROTRACKER_ONLY)
	{
		UxControl* control = panel().getControlByID(id);
		QB_ASSERT(control != nullptr);
		control->enable(enabled);
	}
}

bool SectionQuickOptions::keepSettings() const
{
	return initialised && keepSettingsBox && keepSettingsBox->isChecked();
}

bool SectionQuickOptions::setKeepSettings(bool keep)
{
	if (!initialised || !keepSettingsBox)
		return false;
	keepSettingsBox->checkIt(keep);
	return true;
}

void SectionQuickOptions::saveOldPanning()
{
	const PlayerController& controller = *tracker.getPlayerController();
	// The saved list is sized by the configured channel count, which can differ from the dialog's
	// count if the configuration changed after the dialog was made.
	savedPanning.resize((size_t)TrackerConfig::numPlayerChannels);
	for (size_t c = 0; c < savedPanning.size(); c++)
		savedPanning[c] = controller.getPanning((qb_ubyte)c);
}

void SectionQuickOptions::restoreOldPanning()
{
	PlayerController& controller = *tracker.getPlayerController();
	// Only the saved channels are restored, so with nothing saved this does nothing.
	for (size_t c = 0; c < savedPanning.size(); c++)
		controller.setPanning((qb_ubyte)c, savedPanning[c]);
}

int SectionQuickOptions::handleEvent(UxObject* sender, UxEvent* event)
{
	if (!sender)
		return 0;
	// Dialog events are matched before the cast to UxControl below, because the dialog is not one
	// of the panel's controls.
	if (dialogPanning && sender == static_cast<UxObject*>(dialogPanning.get()))
	{
		handlePanningDialogEvent(*event);
		return 0;
	}
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	// The radio group reports the chosen index in the event's integer.
	if (event->getID() == EventSelectionMade && id == RADIOGROUP_PLAYMODE)
	{
		choosePlayMode(event->getInt());
		return 0;
	}
	// Any other event, including a held button's repeats, stops here.
	if (event->getID() != EventAction)
		return 0;
	switch (id)
	{
		case BUTTON_EXIT:
			show(false);
			break;
		case CHECKBOX_ALLOW_8XX:
		case CHECKBOX_ALLOW_E8X:
		case CHECKBOX_PITCH_LIMIT:
			setOption(id);
			break;
		case BUTTON_DEFAULT_PANNING:
			openPanningDialog();
			break;
		case CHECKBOX_KEEP_SETTINGS:
			// The notice appears only when the box becomes ticked; unticking is silent.
			if (keepSettingsBox->isChecked())
				tracker.showMessageBoxSized(Tracker::MESSAGEBOX_NOTICE, NOTICE, Tracker::MessageBox_OK, AUTOMATIC_SIZE,
				                            AUTOMATIC_SIZE);
			break;
		default:
			break;
	}
	return 0;
}

// The option follows the box, not the controller's inverse: a release
// outside a box toggles it without a command, and the two would then
// disagree for good.
void SectionQuickOptions::setOption(ux_int32 boxID)
{
	for (const OptionRow& option : OPTION_ROWS)
	{
		// The box's state at the moment of the event is what the controller receives.
		if (option.boxID == boxID)
			tracker.getPlayerController()->enablePlayModeOption(option.option, checkBox(boxID).isChecked());
	}
}

// Without "Keep settings" the mode brings its own options.
void SectionQuickOptions::choosePlayMode(ux_int32 choice)
{
	QB_ASSERT(choice >= ChoiceFastTracker2 && choice <= ChoiceProTracker3);
	// The bound is checked again so that an out-of-range choice never indexes CHOICE_MODES.
	if (choice < ChoiceFastTracker2 || choice > ChoiceProTracker3)
		return;
	tracker.getPlayerController()->switchPlayMode(CHOICE_MODES[choice], !keepSettings());
	enableProTrackerControls(choice != ChoiceFastTracker2);
	// The whole panel is read back, because the switch may have changed the options.
	update(true);
}

void SectionQuickOptions::openPanningDialog()
{
	// Saved before the dialog shows, so that a Cancel restores the state as it was when the dialog
	// opened.
	saveOldPanning();
	const PlayerController& controller = *tracker.getPlayerController();
	// The dialog gets one value per channel of its own count, which can differ from the saved
	// count.
	for (ux_uint32 c = 0; c < dialogPanning->getNumChannels(); c++)
		dialogPanning->setPanning(c, controller.getPanning((qb_ubyte)c), false);
	dialogPanning->show(true);
}

// A channel's change is heard at once; Okay keeps what the controller
// already holds.
void SectionQuickOptions::handlePanningDialogEvent(const UxEvent& event)
{
	switch (event.getID())
	{
		case EventValueEdited:
		{
			// The event carries the channel index; a channel outside the dialog is ignored.
			const ux_int32 channel = event.getInt();
			if (channel >= 0 && (ux_uint32)channel < dialogPanning->getNumChannels())
				tracker.getPlayerController()->setPanning((qb_ubyte)channel, dialogPanning->getPanning((ux_uint32)channel));
			break;
		}
		// Only Cancel does anything here; Okay and other events leave the controller as already
		// edited.
		case EventCancel:
			restoreOldPanning();
			break;
		default:
			break;
	}
}
