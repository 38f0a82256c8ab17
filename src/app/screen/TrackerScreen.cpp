#include "app/screen/Tracker.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PeakLevelControl.h"
#include "app/play/RecorderLogic.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionAbstract.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/TabManager.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PlayerController.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"

#include <cassert>

using namespace MainScreenIDs;

namespace
{
	// The lower area: a band 64 px high above the 16-px bottom bar.
	constexpr ux_int32 LOWER_AREA_RISE = 80;
	constexpr ux_int32 LOWER_AREA_HEIGHT = 64;
	constexpr ux_int32 BOTTOM_BAR_HEIGHT = 16;
	// The pattern view ends this far above the bottom, where the default
	// keyboard begins; the extended one begins 13 px higher.
	constexpr ux_int32 PATTERN_VIEW_RISE = 119;
	constexpr ux_int32 EXTENDED_KEYBOARD_RISE = 132;
	// The song settings' tempo and pattern containers under the title area.
	constexpr ux_int32 SONG_SETTINGS_RISE = 56;
	constexpr ux_int32 SPEED_X = 114;
	constexpr ux_int32 PATTERN_X = 211;

	// The title area stays where the handheld has it whatever the width.
	constexpr ux_int32 TITLE_AREA_X = 114;
	const UxSize TITLE_AREA_SIZE(206, 24);
	const UxSize TITLE_FIELD_SIZE(202, 12);
	constexpr ux_int32 TITLE_LENGTH = 20;

	const UxSize SCOPES_SIZE(294, LOWER_AREA_HEIGHT);
	constexpr ux_int32 SCOPE_BAR_BUTTONS = 5;

	constexpr ux_int32 PAGE_BUTTONS = 5;
	const char* const PAGE_TEXTS[PAGE_BUTTONS] = { "Main", "Song", "Ins.", "Scopes", "Jam" };
	// The page buttons share the width left of "Exit" and the margins.
	constexpr ux_int32 PAGE_BUTTONS_MARGIN = 42;
	const UxSize EXIT_SIZE(35, 11);

	// The cursor row always centred, until the settings say otherwise.
	constexpr PatternEditorControl::ScrollModes INITIAL_SCROLL_MODE = PatternEditorControl::ScrollModeStayInCenter;
}

void Tracker::initUI()
{
	const ux_int32 height = trackerScreen->getHeight();
	const ux_int32 lowerArea = height - LOWER_AREA_RISE;
	for (std::unique_ptr<SectionAbstract>& section : sections)
		section->init();
	initTitleArea(lowerArea);
	initSectionOrderlist(0, lowerArea);
	initSectionSpeed(SPEED_X, height - SONG_SETTINGS_RISE);
	initSectionPattern(PATTERN_X, height - SONG_SETTINGS_RISE);
	initSectionMainOptions(0, lowerArea);
	initListboxesSection(0, lowerArea);
	initScopes(lowerArea);
	initBottomBar();
	sectionSwitcher->updateSubMenusButtons(false);
	sectionSwitcher->showSubMenu(sectionSwitcher->getCurrentPage(), false);

	patternEditorControl = new PatternEditorControl(CONTROL_PATTERN_VIEW, trackerScreen, this, UxPoint(0, 0),
	                                                UxSize(trackerScreen->getWidth(), height - PATTERN_VIEW_RISE));
	initInputContainerDefault(0, height - PATTERN_VIEW_RISE);
	initInputContainerExtended(0, height - EXTENDED_KEYBOARD_RISE);
	patternEditorControl->attachPatternEditor(getPatternEditor());
	patternEditorControl->backgroundColor = TrackerConfig::colorPatternEditorBackground;
	patternEditorControl->editedOrderIndex = getOrderListBoxIndex();
	trackerScreen->addControl(patternEditorControl);

	updateSamplesListBox(false);
	updateSongLength(false);
	updateSongRepeat(false);
	updateSpeed(false);
	updatePatternAddAndOctave(false);
	updatePatternIndex(false);
	updatePatternLength(false);
	updatePatternEditorControl(false, false);

	switchEditMode(EditModeDefault);
	trackerScreen->setFocus(patternEditorControl, false);
	setInputControl(SIPDefault);
	updateJamMenuOrder(false);
	TitlePageManager(*trackerScreen).showSongTitleEditField(false);
	setFollowSong(true, false);
	setProspectiveMode(false, false);
	setCursorWrapAround(true, false);
	for (ux_int32 channel = 0; channel < PatternEditorControl::MAX_CHANNELS; channel++)
	{
		const ux_uint8 recording = playerController->isChannelRecording(channel) ? 1 : 0;
		scopesControl->getRecordFlags()[channel] = recording;
		patternEditorControl->recordChannels[channel] = recording;
	}
	patternEditorControl->setScrollMode(INITIAL_SCROLL_MODE);
	scopesControl->attachSource(playerController);
	tabManager->openNewTab(playerController, moduleEditor);
}

// Song title, play time and peak meter share one place; the page buttons
// choose which shows.
void Tracker::initTitleArea(ux_int32 y)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_TITLEAREA, UxPoint(TITLE_AREA_X, y), TITLE_AREA_SIZE);
	UxListBox* title = build.add(new UxListBox(LISTBOX_SONGTITLE, trackerScreen, this, UxPoint(116, y + 10),
	                                           TITLE_FIELD_SIZE, true, true, false, false));
	title->setFrameColor(&TrackerConfig::colorThemeMain);
	title->setShowSelection(false);
	title->setClickSelects(false);
	title->setMaxEditSize(TITLE_LENGTH);

	songLengthText = build.value(STATICTEXT_PLAYTIME, UxPoint(118, y + 13));
	build.button(BUTTON_ESTIMATE, UxPoint(268, y + 12), UxSize(48, 9), "Estimate",
	             MainScreenBuilder::STANDARD | MainScreenBuilder::TINY);
	peakLevelControl = build.add(
		new PeakLevelControl(CONTROL_PEAK_METER, trackerScreen, this, UxPoint(116, y + 10), TITLE_FIELD_SIZE, true));
	peakLevelControl->setBorderColor(TrackerConfig::colorThemeMain);
	peakLevelControl->hide(true);

	const ux_uint32 pageFlags = MainScreenBuilder::CLICK | MainScreenBuilder::TINY | MainScreenBuilder::THEMED;
	build.button(BUTTON_TITLEPAGE_TITLE, UxPoint(144, y + 1), UxSize(29, 9), "Title", pageFlags);
	build.button(BUTTON_TITLEPAGE_TIME, UxPoint(173, y + 1), UxSize(24, 9), "Time", pageFlags);
	build.button(BUTTON_TITLEPAGE_PEAK, UxPoint(197, y + 1), UxSize(24, 9), "Peak", pageFlags);
	const ux_uint32 playFlags = MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::TINY;
	build.button(BUTTON_PLAY_SONG, UxPoint(223, y + 1), UxSize(23, 9), "Play", playFlags);
	build.button(BUTTON_PLAY_PATTERN, UxPoint(246, y + 1), UxSize(23, 9), "Pat", playFlags);
	build.button(BUTTON_STOP, UxPoint(269, y + 1), UxSize(23, 9), "Stop", playFlags);
	const ux_uint32 toggleFlags = MainScreenBuilder::CLICK | MainScreenBuilder::TINY;
	build.button(BUTTON_FOLLOW_SONG, UxPoint(292, y + 1), UxSize(12, 9), "F", toggleFlags);
	build.button(BUTTON_LIVE_SWITCH, UxPoint(304, y + 1), UxSize(12, 9), "L", toggleFlags);

	UxStaticText* heading =
		new UxStaticText(STATICTEXT_TITLE_HEADING, trackerScreen, this, UxPoint(116, y + 3), "Title:", true);
	heading->setFont(UxFont::getFont(UxFont::FONT_TINY));
	heading->calcExtent();
	build.add(heading);
	trackerScreen->addControl(container);
}

// The scopes and, beside them, the column of click-mode buttons; both show
// on the scopes page only.
void Tracker::initScopes(ux_int32 y)
{
	scopesControl = new ScopesControl(CONTROL_SCOPES, trackerScreen, this, UxPoint(0, y), SCOPES_SIZE, true);
	scopesControl->setBorderColor(TrackerConfig::colorThemeMain);
	scopesControl->hide(true);
	trackerScreen->addControl(scopesControl);

	const ux_int32 barX = SCOPES_SIZE.width;
	const UxSize barSize(trackerScreen->getWidth() - barX, LOWER_AREA_HEIGHT);
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* bar = build.beginContainer(CONTAINER_SCOPEBAR, UxPoint(barX, y), barSize);
	bar->hide(true);
	const struct
	{
		ux_int32 id;
		const char* text;
		ux_uint32 flags;
	} buttons[SCOPE_BAR_BUTTONS] = {
		{ BUTTON_SCOPES_MUTE, "Mute", MainScreenBuilder::CLICK | MainScreenBuilder::THEMED },
		{ BUTTON_SCOPES_SOLO, "Solo", MainScreenBuilder::CLICK | MainScreenBuilder::THEMED },
		{ BUTTON_SCOPES_REC, "Rec.", MainScreenBuilder::CLICK | MainScreenBuilder::THEMED },
		{ BUTTON_PLAY_SONG, "Play", MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::TINY },
		{ BUTTON_STOP, "Stop", MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::TINY },
	};
	const ux_int32 buttonHeight = (barSize.height - 2) / SCOPE_BAR_BUTTONS;
	for (ux_int32 i = 0; i < SCOPE_BAR_BUTTONS; i++)
	{
		build.button(buttons[i].id, UxPoint(barX + 1, y + 2 + buttonHeight * i),
		             UxSize(barSize.width - 3, buttonHeight), buttons[i].text, buttons[i].flags);
	}
	trackerScreen->addControl(bar);
}

// The page buttons share the width left of "Exit"; the switcher maps a
// pressed page button to page id - 100.
void Tracker::initBottomBar()
{
	const ux_int32 width = trackerScreen->getWidth();
	const ux_int32 y = trackerScreen->getHeight() - BOTTOM_BAR_HEIGHT;
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* bar = build.beginContainer(CONTAINER_BOTTOMBAR, UxPoint(0, y), UxSize(width, BOTTOM_BAR_HEIGHT));
	const ux_int32 buttonWidth = (width - PAGE_BUTTONS_MARGIN) / PAGE_BUTTONS;
	for (ux_int32 i = 0; i < PAGE_BUTTONS; i++)
	{
		build.button(BUTTON_PAGE_FIRST + i, UxPoint(2 + i * buttonWidth, y + 1), UxSize(buttonWidth, 13), PAGE_TEXTS[i],
		             MainScreenBuilder::CLICK | MainScreenBuilder::THEMED);
	}
	build.button(BUTTON_EXIT, UxPoint(PAGE_BUTTONS * buttonWidth + 6, y + 2), EXIT_SIZE, "Exit");
	trackerScreen->addControl(bar);
}

// Mode 0 shows where the focus is and gives it to the instrument list;
// mode 1's recorder flag and its editing toggle come with the play logic.
void Tracker::switchEditMode(EditModes mode)
{
	assert(trackerScreen->getControlByID(CONTAINER_MAINOPTIONS));
	UxContainer* titleArea = static_cast<UxContainer*>(trackerScreen->getControlByID(CONTAINER_TITLEAREA));
	assert(titleArea && titleArea->getControlByID(LISTBOX_SONGTITLE));
	// The lists show the focus by dimming their selection without it; the
	// pattern view draws no focus mark to switch.
	const bool showFocus = mode == EditModeDefault;
	for (UxListBox* list : { listBoxInstruments, listBoxSamples, listBoxOrderList,
	                         static_cast<UxListBox*>(titleArea->getControlByID(LISTBOX_SONGTITLE)) })
		list->setDimSelectionWithoutFocus(showFocus);
	sectionDiskMenu->setFileBrowserShowFocus(showFocus);
	sectionDiskMenu->setCycleFilenames(showFocus);
	if (mode == EditModeDefault)
	{
		currentKeyBindings = keyBindingsOwnMode.get();
		trackerScreen->setFocus(listBoxInstruments, false);
	}
	else
	{
		// Set first, so that the toggle starts the layout with editing off
		// and the Edit buttons drawn off.
		getRecorderLogic().recordMode = true;
		currentKeyBindings = keyBindingsFT2Mode.get();
		eventKeyDownBinding_ToggleFT2Edit();
	}
	patternEditorControl->switchEditMode(mode);
	editMode = mode;
}
