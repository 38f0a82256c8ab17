/*
 * Rearranges the main tracker screen at run time. It shows and hides whole containers, swaps the
 * tempo container's two faces, switches the order list and jam piano between two sizes, swaps the
 * instrument and sample lists, and keeps the pattern editor sized to the input control. Every
 * method finds controls by ID on trackerScreen. The helpers assert when a required container or
 * control is absent, and optional ones are skipped when not found. The speed, piano and list
 * toggles keep no flag; they read their current state back from the controls, so each call undoes
 * the previous one only if nothing else touched those controls.
 */
#include "app/screen/Tracker.h"

#include "quibbplay/core/BasicTypes.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PianoControl.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSwitcher.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

using namespace MainScreenIDs;

namespace
{
	// The tempo container's two faces: the first is shown normally, the
	// second when flipped; the row-add group moves up one row when flipped.
	constexpr ux_int32 SPEED_FACE_NORMAL[] = {STATICTEXT_BPM,   LABEL_BPM,          BUTTON_BPM_PLUS,
	                                          BUTTON_BPM_MINUS, BUTTON_SPEED_PLUS,  BUTTON_SPEED_MINUS,
	                                          STATICTEXT_SPEED, LABEL_SPEED};
	constexpr ux_int32 SPEED_FACE_FLIPPED[] = {STATICTEXT_OCTAVE,  LABEL_OCTAVE,         BUTTON_OCTAVE_PLUS,
	                                           BUTTON_OCTAVE_MINUS, STATICTEXT_MAINVOLUME, LABEL_MAINVOLUME};
	// These stay visible in both faces and move by one row's height instead. That height is
	// measured from the live controls, so two flips return them to where they started.
	constexpr ux_int32 SPEED_ROWADD_GROUP[] = {STATICTEXT_ROWADD, LABEL_ROWADD, BUTTON_ROWADD_PLUS,
	                                           BUTTON_ROWADD_MINUS};
	// The order list's normal-form controls that the tall form hides.
	constexpr ux_int32 ORDERLIST_NORMAL_ONLY[] = {BUTTON_REPEAT_PLUS, BUTTON_REPEAT_MINUS, STATICTEXT_REPEAT,
	                                              LABEL_LENGTH, LABEL_REPEAT};
	// Heights of LISTBOX_ORDERLIST in each form. Expanding adds 60 - 36 = 24 px and keeps the
	// list's width.
	constexpr ux_int32 ORDERLIST_HEIGHT_NORMAL = 36;
	constexpr ux_int32 ORDERLIST_HEIGHT_TALL = 60;
	// The jam piano: its two key scales and heights.
	constexpr ux_int32 PIANO_LARGE_XSCALE = 6;
	constexpr ux_int32 PIANO_LARGE_YSCALE = 3;
	constexpr ux_int32 PIANO_SMALL_XSCALE = 3;
	constexpr ux_int32 PIANO_SMALL_YSCALE = 1;
	constexpr ux_int32 PIANO_LARGE_HEIGHT = 87;
	constexpr ux_int32 PIANO_SMALL_HEIGHT = 37;
	// 87 - 37 = 50 px: the jam container and the piano move by this much, and the container is
	// resized by its opposite.
	constexpr ux_int32 PIANO_HEIGHT_CHANGE = PIANO_LARGE_HEIGHT - PIANO_SMALL_HEIGHT;
	// The piano is as wide as the screen but for a 2-px margin each side.
	constexpr ux_int32 PIANO_MARGINS = 4;
	// Indexed by click mode: updateScopesControlButtons presses entry i when the mode is i. The
	// order here must therefore match the modes that selectScopesControl derives from the button
	// IDs.
	constexpr ux_int32 SCOPE_MODE_BUTTONS[] = {BUTTON_SCOPES_MUTE, BUTTON_SCOPES_SOLO, BUTTON_SCOPES_REC};

	// Gives the element count of a fixed array at compile time, for showAll's count and loop
	// bounds.
	template<size_t N>
	constexpr size_t countOf(const ux_int32 (&)[N])
	{
		return N;
	}

	// For optional controls: a null control is ignored.
	void showIfExists(UxControl* control, bool shown)
	{
		if (control)
			control->show(shown);
	}

	// Returns null both when the ID is missing and when the control is not a container, so the
	// static_cast is done only after isContainer confirms it.
	UxContainer* findContainer(const UxScreen& screen, ux_int32 id)
	{
		UxControl* control = screen.getControlByID(id);
		return control && control->isContainer() ? static_cast<UxContainer*>(control) : nullptr;
	}

	// For containers the layout cannot work without; QB_ASSERT checks that the lookup found one.
	UxContainer& requiredContainer(const UxScreen& screen, ux_int32 id)
	{
		UxContainer* container = findContainer(screen, id);
		QB_ASSERT(container != nullptr);
		return *container;
	}

	// Searches only within the given container, not the whole screen.
	UxControl& required(const UxContainer& container, ux_int32 id)
	{
		UxControl* control = container.getControlByID(id);
		QB_ASSERT(control != nullptr);
		return *control;
	}

	void showAll(const UxContainer& container, const ux_int32* ids, size_t count, bool shown)
	{
		for (size_t i = 0; i < count; i++)
			required(container, ids[i]).show(shown);
	}

	// Builds the new point from the current one, so offsets accumulate over repeated calls.
	void moveBy(UxControl& control, ux_int32 dx, ux_int32 dy)
	{
		const UxPoint& place = control.getLocation();
		control.setLocation(UxPoint(place.x + dx, place.y + dy));
	}

	void resizeBy(UxControl& control, ux_int32 dw, ux_int32 dh)
	{
		const UxSize& size = control.getSize();
		control.setSize(UxSize(size.width + dw, size.height + dh));
	}

	// Casts without a type check; callers pass only button IDs.
	UxButton& requiredButton(const UxContainer& container, ux_int32 id)
	{
		return static_cast<UxButton&>(required(container, id));
	}
}

void Tracker::showMainOptions(bool show)
{
	showIfExists(trackerScreen->getControlByID(CONTAINER_MAINOPTIONS), show);
}

// Each of the four containers that is missing is skipped on its own.
void Tracker::showSongSettings(bool show)
{
	for (ux_int32 id : {CONTAINER_TITLEAREA, CONTAINER_ORDERLIST, CONTAINER_SPEED, CONTAINER_PATTERN})
		showIfExists(trackerScreen->getControlByID(id), show);
}

// Hidden, every page goes with the bottom bar, so that nothing of a page
// is painted over the upper panel that takes its place; shown, the
// switcher's current page comes back.
void Tracker::showMainMenu(bool show, bool)
{
	if (show)
	{
		// Only the current page and the bottom bar come back; the song settings and main options
		// hidden below are not restored here.
		sectionSwitcher->showSubMenu(sectionSwitcher->getCurrentPage(), false);
		showIfExists(trackerScreen->getControlByID(CONTAINER_BOTTOMBAR), true);
		return;
	}
	showSongSettings(false);
	showMainOptions(false);
	for (ux_int32 id : {CONTAINER_BOTTOMBAR, CONTAINER_LISTS, CONTAINER_LISTBUTTONS, CONTAINER_JAM, CONTROL_SCOPES,
	                    CONTAINER_SCOPEBAR})
		showIfExists(trackerScreen->getControlByID(id), false);
}

void Tracker::flipSpeedSection()
{
	const UxContainer& speed = requiredContainer(*trackerScreen, CONTAINER_SPEED);
	// A hidden octave text means the normal face is showing, so this call switches to the flipped
	// face.
	const bool flipping = required(speed, STATICTEXT_OCTAVE).isHidden();
	// Row height is the BPM-to-speed text distance. For example, BPM text at y 10 and speed text
	// at y 22 give 12, so flipping moves the row-add group up 12 and flipping back moves it down
	// 12.
	const ux_int32 rowHeight =
		required(speed, STATICTEXT_SPEED).getLocation().y - required(speed, STATICTEXT_BPM).getLocation().y;
	showAll(speed, SPEED_FACE_FLIPPED, countOf(SPEED_FACE_FLIPPED), flipping);
	showAll(speed, SPEED_FACE_NORMAL, countOf(SPEED_FACE_NORMAL), !flipping);
	for (ux_int32 id : SPEED_ROWADD_GROUP)
		moveBy(required(speed, id), 0, flipping ? -rowHeight : rowHeight);
}

void Tracker::expandOrderlist(bool expand)
{
	// Set before the lookup, so the requested form is remembered even when the container is
	// absent.
	orderListExpanded = expand;
	UxContainer* orders = findContainer(*trackerScreen, CONTAINER_ORDERLIST);
	if (!orders)
		return;
	const UxPoint& origin = orders->getLocation();
	// All positions are offsets from the container's origin. The song-length buttons take the same
	// place in both forms.
	required(*orders, BUTTON_SONGLENGTH_PLUS).setLocation(UxPoint(origin.x + 78, origin.y + 38));
	required(*orders, BUTTON_SONGLENGTH_MINUS).setLocation(UxPoint(origin.x + 95, origin.y + 38));
	showAll(*orders, ORDERLIST_NORMAL_ONLY, countOf(ORDERLIST_NORMAL_ONLY), !expand);
	required(*orders, LABEL_LENGTH_SHORT).show(expand);
	// The length text sits at (96, 52) in the tall form and at (58, 40) in the normal form,
	// relative to the container.
	required(*orders, STATICTEXT_SONGLENGTH)
		.setLocation(expand ? UxPoint(origin.x + 96, origin.y + 52) : UxPoint(origin.x + 58, origin.y + 40));
	requiredButton(*orders, BUTTON_ORDERLIST_EXPAND)
		.setText(expand ? TrackerConfig::stringButtonExtended : TrackerConfig::stringButtonCollapsed);
	UxControl& list = required(*orders, LISTBOX_ORDERLIST);
	list.setSize(UxSize(list.getSize().width, expand ? ORDERLIST_HEIGHT_TALL : ORDERLIST_HEIGHT_NORMAL));
}

void Tracker::toggleJamMenuPianoSize()
{
	UxContainer& jam = requiredContainer(*trackerScreen, CONTAINER_JAM);
	PianoControl& piano = static_cast<PianoControl&>(required(jam, PIANO_JAM));
	UxButton& toggle = requiredButton(jam, BUTTON_JAM_PIANO_SIZE);
	// Only both scales at their large values count as large; any other pair is treated as small
	// and is enlarged.
	const bool large = piano.getxScale() == PIANO_LARGE_XSCALE && piano.getyScale() == PIANO_LARGE_YSCALE;
	// Growing moves the tops up by as much as the piano grows.
	const ux_int32 down = large ? PIANO_HEIGHT_CHANGE : -PIANO_HEIGHT_CHANGE;
	toggle.setText(large ? TrackerConfig::stringButtonCollapsed : TrackerConfig::stringButtonExtended);
	moveBy(jam, 0, down);
	resizeBy(jam, 0, -down);
	moveBy(piano, 0, down);
	piano.setxScale(large ? PIANO_SMALL_XSCALE : PIANO_LARGE_XSCALE);
	piano.setyScale(large ? PIANO_SMALL_YSCALE : PIANO_LARGE_YSCALE);
	// Width is the screen width minus 4.
	piano.setSize(UxSize(trackerScreen->getWidth() - PIANO_MARGINS, large ? PIANO_SMALL_HEIGHT : PIANO_LARGE_HEIGHT));
	// Resized by the same amount the jam container's top moves, so the editor's height follows
	// that edge.
	if (patternEditorControl)
		resizeBy(*patternEditorControl, 0, down);
	trackerScreen->paint(true, false);
}

void Tracker::flipInstrumentListBoxes()
{
	UxContainer& lists = requiredContainer(*trackerScreen, CONTAINER_LISTS);
	UxControl& instruments = required(lists, LISTBOX_INSTRUMENTS);
	UxControl& samples = required(lists, LISTBOX_SAMPLES);
	// Copied by value before the instruments list is overwritten, because the samples list takes
	// these old values afterwards.
	const UxPoint instrumentsPlace = instruments.getLocation();
	const UxSize instrumentsSize = instruments.getSize();
	instruments.setLocation(samples.getLocation());
	instruments.setSize(samples.getSize());
	samples.setLocation(instrumentsPlace);
	samples.setSize(instrumentsSize);
	// If the instruments list was hidden, it is shown and the samples list hidden. The two header
	// texts follow the samples list, and the four instrument controls follow the instruments list.
	const bool instrumentsWereHidden = instruments.isHidden();
	instruments.hide(!instrumentsWereHidden);
	samples.hide(instrumentsWereHidden);
	for (ux_int32 id : {STATICTEXT_SAMPLEHEADER, STATICTEXT_SAMPLEHEADER_INSTRUMENT})
		required(lists, id).hide(instrumentsWereHidden);
	for (ux_int32 id : {BUTTON_INSTRUMENTS, LABEL_SAMPLES, BUTTON_INSTRUMENT_PLUS, BUTTON_INSTRUMENT_MINUS})
		required(lists, id).hide(!instrumentsWereHidden);
	trackerScreen->paintControl(&lists);
}

void Tracker::enableInstrument(bool enable)
{
	UxContainer& lists = requiredContainer(*trackerScreen, CONTAINER_LISTS);
	UxButton& button = requiredButton(lists, BUTTON_INSTRUMENTS);
	// The editor flag, the button's pressed state and the list box mode change together. When
	// disabled, the list box only selects an index.
	getPatternEditor()->instrumentEnabled = enable;
	button.setPressed(enable);
	trackerScreen->paintControl(&button);
	if (listBoxInstruments)
	{
		listBoxInstruments->setSelectIndexOnly(!enable);
		trackerScreen->paintControl(listBoxInstruments);
	}
}

void Tracker::setInputControl(SIPs which)
{
	// Any other value changes no visibility and leaves inputControl as it was, but the layout is
	// still rearranged.
	if (which == SIPDefault)
	{
		inputControl = inputControlDefault;
		showIfExists(inputControlExtended, false);
		showIfExists(inputControlDefault, true);
	}
	else if (which == SIPExtended)
	{
		showIfExists(inputControlDefault, false);
		inputControl = inputControlExtended;
		showIfExists(inputControlExtended, true);
	}
	// Runs after inputControl is set, because the pattern editor's height is measured against it.
	rearrangePatternEditorControlOrInstrumentContainer();
	trackerScreen->update();
}

void Tracker::rearrangePatternEditorControl()
{
	if (!patternEditorControl || !inputControl)
		return;
	// Height fills the gap down to the input control. For example, an editor at y 100 and an input
	// control at y 300 give 200 px.
	patternEditorControl->setSize(UxSize(trackerScreen->getWidth(),
	                                     inputControl->getLocation().y - patternEditorControl->getLocation().y));
	inputControl->show(true);
}

void Tracker::rearrangePatternEditorControlOrInstrumentContainer()
{
	// While the disk menu shows the lists beside the pattern, it resizes the instrument container
	// instead of the editor being resized here.
	if (sectionDiskMenu && sectionDiskMenu->isShowingListsBeside())
		sectionDiskMenu->resizeInstrumentContainer();
	else
		rearrangePatternEditorControl();
}

void Tracker::showScopes(bool, ux_uint32 style)
{
	if (!scopesControl)
		return;
	scopesControl->setAppearance((ux_int32)style);
	trackerScreen->paint(true, false);
}

void Tracker::selectScopesControl(ux_int32 mode)
{
	if (scopesControl)
		scopesControl->setClickMode(mode);
	updateScopesControlButtons();
	// The bar is repainted even without a scopes control, in which case the buttons keep their
	// state.
	trackerScreen->paintControl(&requiredContainer(*trackerScreen, CONTAINER_SCOPEBAR));
}

void Tracker::updateScopesControlButtons()
{
	const UxContainer& bar = requiredContainer(*trackerScreen, CONTAINER_SCOPEBAR);
	// Skips a hidden bar. A mode outside 0 to 2 leaves all three buttons unpressed.
	if (!bar.isVisible() || !scopesControl)
		return;
	const ux_int32 mode = scopesControl->getClickMode();
	for (ux_int32 i = 0; i < (ux_int32)countOf(SCOPE_MODE_BUTTONS); i++)
		requiredButton(bar, SCOPE_MODE_BUTTONS[i]).setPressed(i == mode);
}

void Tracker::estimateSongLength(bool signalWait)
{
	// The wait state wraps the estimate, and the screen update happens only when the wait was
	// signalled.
	if (signalWait)
		signalWaitState(true);
	moduleEditor->getModuleServices()->estimateSongLength();
	if (signalWait)
	{
		signalWaitState(false);
		trackerScreen->update();
	}
}
