/*
 * Holds what the screen's panels share: focus bookkeeping on show and hide, ownership of one modal
 * message box at a time, and the widening of the instrument and sample lists for bottom panels.
 * Widening saves the list container's geometry and hidden states into the section's fields, lays
 * both lists side by side and places a Render button; restoring writes the saved values back. A
 * restore only acts after this section's own widening, which listsWidened tracks. Controls are
 * looked up by id in the list container, and a missing one trips the assertion in required.
 */
#include "app/sections/SectionAbstract.h"

#include "quibbplay/core/BasicTypes.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/Tracker.h"
#include "ui/DialogResponder.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"

using namespace MainScreenIDs;

namespace
{
	// The controls whose places and hidden states the widening saves, in
	// the order of the saved fields.
	constexpr ux_int32 SAVED_LOCATION_IDS[] = {BUTTON_INSTRUMENTS, LABEL_SAMPLES, BUTTON_INSTRUMENT_PLUS,
	                                           BUTTON_INSTRUMENT_MINUS};
	constexpr ux_int32 SAVED_HIDDEN_IDS[] = {LISTBOX_INSTRUMENTS,     LISTBOX_SAMPLES,
	                                         BUTTON_INSTRUMENTS,      LABEL_SAMPLES,
	                                         BUTTON_INSTRUMENT_PLUS,  BUTTON_INSTRUMENT_MINUS,
	                                         STATICTEXT_SAMPLEHEADER, STATICTEXT_SAMPLEHEADER_INSTRUMENT,
	                                         BUTTON_INSTRUMENT_NEXT,  BUTTON_INSTRUMENT_PREVIOUS};
	// What the widened layout hides and shows.
	constexpr ux_int32 WIDE_HIDDEN_IDS[] = {BUTTON_FLIP_LISTS, STATICTEXT_SAMPLEHEADER,
	                                        STATICTEXT_SAMPLEHEADER_INSTRUMENT, BUTTON_INSTRUMENT_NEXT,
	                                        BUTTON_INSTRUMENT_PREVIOUS};
	constexpr ux_int32 WIDE_SHOWN_IDS[] = {BUTTON_INSTRUMENTS, LABEL_SAMPLES, BUTTON_INSTRUMENT_PLUS,
	                                       BUTTON_INSTRUMENT_MINUS, LISTBOX_INSTRUMENTS};

	// The widened layout: the titles' places, the lists below them.
	const UxPoint WIDE_INSTRUMENTS_TITLE(3, 1);
	const UxPoint WIDE_SAMPLES_TITLE(163, 3);
	const UxPoint WIDE_INSTRUMENT_PLUS(97, 2);
	constexpr ux_int32 WIDE_BUTTON_Y = 2;
	constexpr ux_int32 WIDE_LIST_TOP = 13;
	constexpr ux_int32 WIDE_LIST_LEFT = 2;
	// Height and width taken off for the titles and the frame.
	constexpr ux_int32 WIDE_LIST_HEIGHT_LESS = 15;
	constexpr ux_int32 WIDE_LIST_WIDTH_LESS = 4;
	constexpr ux_int32 RENDER_BUTTON_WIDTH = 35;
	constexpr ux_int32 RENDER_BUTTON_GAP = 2;

	// Every id the layout touches must exist in the container; the assertion stops on a missing
	// one before it is dereferenced.
	UxControl& required(UxContainer& container, ux_int32 id)
	{
		UxControl* control = container.getControlByID(id);
		QB_ASSERT(control != nullptr);
		return *control;
	}

	// Count comes from sizeof of the arrays at each call; for WIDE_HIDDEN_IDS it is five.
	void showAll(UxContainer& container, const ux_int32* ids, size_t count, bool shown)
	{
		for (size_t i = 0; i < count; i++)
			required(container, ids[i]).show(shown);
	}

	// The list container is found on the screen by id at each call and must be a container for the
	// cast below.
	UxContainer& listContainer(Tracker& tracker)
	{
		UxControl* lists = tracker.getScreen()->getControlByID(CONTAINER_LISTS);
		QB_ASSERT(lists != nullptr && lists->isContainer());
		return *static_cast<UxContainer*>(lists);
	}
}

// savedHidden() value-initialises the array to all false before any save.
SectionAbstract::SectionAbstract(Tracker& tracker, UxDialogBase* messageBox, DialogResponder* responder) :
	tracker(tracker),
	initialised(false),
	lastFocusedControl(nullptr),
	messageBox(messageBox),
	responder(responder),
	savedHidden(),
	listsWidened(false)
{
}

// Null by default, so a destruction tells nobody until a test sets an observer.
SectionAbstract::DestructionObserver SectionAbstract::destructionObserver = nullptr;

SectionAbstract::~SectionAbstract()
{
	// The destructor body runs before the members are destroyed, so the observer sees the section
	// with its message box and responder still alive.
	if (destructionObserver)
		destructionObserver(this);
}

void SectionAbstract::show(bool shown)
{
	UxScreen& screen = *tracker.getScreen();
	// Showing records the focus to give back later; hiding before any showing passes the
	// constructor's null.
	if (shown)
		lastFocusedControl = screen.getFocusedControl();
	else
		screen.setFocus(lastFocusedControl, true);
}

void SectionAbstract::showMessageBox(ux_int32 id, const UxString& text, bool yesNoCancel)
{
	// The buttons are Yes/No/Cancel or Yes/No; the section's responder answers and stays owned by
	// the section.
	showOwnDialog(new UxDialogBase(tracker.getScreen(), responder.get(), id, text,
	                               yesNoCancel ? UxDialogBase::MessageBox_YESNOCANCEL
	                                           : UxDialogBase::MessageBox_YESNO));
}

void SectionAbstract::showOwnDialog(UxDialogBase* dialog)
{
	// The new box replaces the old one, even one still shown; the old goes
	// only once the new has taken the modal place, which the screen leaves
	// by telling the old one.
	const std::unique_ptr<UxDialogBase> previous = std::move(messageBox);
	messageBox.reset(dialog);
	messageBox->show(true);
}

// The jam page is shown once more, now taking the view's size from the
// keyboard's top.
void SectionAbstract::refitJamPage()
{
	SectionSwitcher& switcher = *tracker.getSectionSwitcher();
	if (switcher.getCurrentPage() == SectionSwitcher::ActiveLowerSectionPageJam)
		switcher.showSubMenu(SectionSwitcher::ActiveLowerSectionPageJam, false);
}

void SectionAbstract::replaceInstrumentListBoxes(bool widen, ux_int32 height)
{
	// Restoring with no widening pending returns at once, so the saved fields are never written
	// back unfilled.
	if (!widen && !listsWidened)
		return;
	UxContainer& lists = listContainer(tracker);
	// Set before the branches, so a restore clears the pending flag and a widening sets it.
	listsWidened = widen;
	if (!widen)
	{
		tracker.showMainMenu(true, true);
		restoreListLayout(lists);
		return;
	}
	tracker.showMainMenu(false, true);
	// Switches the lower area to the instruments page before the lists are saved and rearranged.
	tracker.getSectionSwitcher()->showSubMenu(SectionSwitcher::ActiveLowerSectionPageInstruments, false);
	// The list buttons container may be absent; it is hidden only when found.
	UxControl* listButtons = tracker.getScreen()->getControlByID(CONTAINER_LISTBUTTONS);
	if (listButtons)
		listButtons->show(false);
	// Saved before any move, so that after a first widening the restore gets the narrow layout
	// back.
	saveListLayout(lists);
	replaceAndResizeInstrumentListContainer(height);
	showAll(lists, WIDE_HIDDEN_IDS, sizeof(WIDE_HIDDEN_IDS) / sizeof(WIDE_HIDDEN_IDS[0]), false);
	showAll(lists, WIDE_SHOWN_IDS, sizeof(WIDE_SHOWN_IDS) / sizeof(WIDE_SHOWN_IDS[0]), true);
	placeRenderButton(lists);
}

void SectionAbstract::arrangeBottomPanel(bool shown, ux_int32 listHeight)
{
	// The pattern view may be null; when present it is shown exactly when the panel is not.
	PatternEditorControl* view = tracker.getPatternEditorControl();
	if (view)
		view->show(!shown);
	replaceInstrumentListBoxes(shown, listHeight);
	// Only a shown panel hides the input control; hiding does not bring it back here.
	if (shown)
		tracker.hideInputControl(true);
}

void SectionAbstract::endBottomPanelShow(bool shown)
{
	UxScreen& screen = *tracker.getScreen();
	if (shown)
		screen.setFocus(screen.getControlByID(MainScreenIDs::CONTAINER_LISTS), false);
	// Updates resume before the repaint, so the hidden case's update can actually paint.
	screen.pauseUpdate(false);
	if (!shown)
		screen.update();
}

void SectionAbstract::saveListLayout(UxContainer& lists)
{
	const UxControl& instrumentList = required(lists, LISTBOX_INSTRUMENTS);
	const UxControl& sampleList = required(lists, LISTBOX_SAMPLES);
	savedInstrumentListSize = instrumentList.getSize();
	savedInstrumentListLocation = instrumentList.getLocation();
	savedSampleListSize = sampleList.getSize();
	savedSampleListLocation = sampleList.getLocation();
	savedListContainerSize = lists.getSize();
	savedListContainerLocation = lists.getLocation();
	// The loops index SAVED_LOCATION_IDS and SAVED_HIDDEN_IDS by NUM_SAVED_LOCATIONS (4) and
	// NUM_SAVED_HIDDEN (10), which must match those arrays' lengths.
	for (int i = 0; i < NUM_SAVED_LOCATIONS; i++)
		savedLocations[i] = required(lists, SAVED_LOCATION_IDS[i]).getLocation();
	for (int i = 0; i < NUM_SAVED_HIDDEN; i++)
		savedHidden[i] = required(lists, SAVED_HIDDEN_IDS[i]).isHidden();
}

void SectionAbstract::restoreListLayout(UxContainer& lists)
{
	UxControl& instrumentList = required(lists, LISTBOX_INSTRUMENTS);
	UxControl& sampleList = required(lists, LISTBOX_SAMPLES);
	instrumentList.setSize(savedInstrumentListSize);
	instrumentList.setLocation(savedInstrumentListLocation);
	sampleList.setSize(savedSampleListSize);
	sampleList.setLocation(savedSampleListLocation);
	lists.setSize(savedListContainerSize);
	lists.setLocation(savedListContainerLocation);
	for (int i = 0; i < NUM_SAVED_LOCATIONS; i++)
		required(lists, SAVED_LOCATION_IDS[i]).setLocation(savedLocations[i]);
	// BUTTON_FLIP_LISTS is not among the saved hidden states, so it is shown outright; the
	// widening always hides it.
	required(lists, BUTTON_FLIP_LISTS).show(true);
	// hide takes each saved isHidden value, so every control returns to exactly the hidden or
	// shown state it had before widening.
	for (int i = 0; i < NUM_SAVED_HIDDEN; i++)
		required(lists, SAVED_HIDDEN_IDS[i]).hide(savedHidden[i]);
	// The Render button exists only once a widening placed it; it is hidden rather than removed,
	// so the next widening reuses it.
	UxControl* render = lists.getControlByID(BUTTON_RENDER);
	if (render)
		render->show(false);
}

// Beside the "Samples" title, as high as the "+" button; made once and
// kept in the list container, whose controls the screen owns.
void SectionAbstract::placeRenderButton(UxContainer& lists)
{
	const UxControl& samplesTitle = required(lists, LABEL_SAMPLES);
	const UxControl& plus = required(lists, BUTTON_INSTRUMENT_PLUS);
	// X is the samples title's right edge plus a 2-pixel gap, e.g. the title at 163 and 40 wide
	// puts the button at 205; y and height follow the plus button.
	const UxPoint place(samplesTitle.getLocation().x + samplesTitle.getSize().width + RENDER_BUTTON_GAP,
	                    plus.getLocation().y);
	const UxSize size(RENDER_BUTTON_WIDTH, plus.getSize().height);
	UxControl* render = lists.getControlByID(BUTTON_RENDER);
	// Created on the first widening only; later widenings find it by id and just place it again.
	if (!render)
	{
		UxButton* button = new UxButton(BUTTON_RENDER, tracker.getScreen(), &tracker, place, size, true, true, true);
		button->setFont(UxFont::getFont(UxFont::FONT_TINY));
		button->setText("Render");
		lists.addControl(button);
		render = button;
	}
	render->setLocation(place);
	render->setSize(size);
	render->show(true);
}

void SectionAbstract::replaceAndResizeInstrumentListContainer(ux_int32 height)
{
	UxContainer& lists = listContainer(tracker);
	// Each list is half the screen width less 4: on a 320-pixel screen half is 160, so both lists
	// are 156 wide, at x 2 and 162; with height 100 they are 85 high from y 13.
	const ux_int32 half = tracker.getScreen()->getWidth() / 2;
	UxControl& plus = required(lists, BUTTON_INSTRUMENT_PLUS);
	required(lists, BUTTON_INSTRUMENTS).setLocation(WIDE_INSTRUMENTS_TITLE);
	required(lists, LABEL_SAMPLES).setLocation(WIDE_SAMPLES_TITLE);
	plus.setLocation(WIDE_INSTRUMENT_PLUS);
	required(lists, BUTTON_INSTRUMENT_MINUS)
		.setLocation(UxPoint(WIDE_INSTRUMENT_PLUS.x + 1 + plus.getSize().width, WIDE_BUTTON_Y));
	const UxSize listSize(half - WIDE_LIST_WIDTH_LESS, height - WIDE_LIST_HEIGHT_LESS);
	UxControl& instrumentList = required(lists, LISTBOX_INSTRUMENTS);
	instrumentList.setSize(listSize);
	instrumentList.setLocation(UxPoint(WIDE_LIST_LEFT, WIDE_LIST_TOP));
	UxControl& sampleList = required(lists, LISTBOX_SAMPLES);
	sampleList.setSize(listSize);
	sampleList.setLocation(UxPoint(half + WIDE_LIST_LEFT, WIDE_LIST_TOP));
	// The sample list is shown here because the widened layout needs both lists; the instrument
	// list comes through WIDE_SHOWN_IDS.
	sampleList.show(true);
	// The container spans the full screen width from the top-left corner, height pixels high.
	lists.setSize(UxSize(tracker.getScreen()->getWidth(), height));
	lists.setLocation(UxPoint(0, 0));
}
