#include "tracker/Tracker.h"

#include "tracker/InputControlListener.h"
#include "tracker/MainScreenIDs.h"
#include "tracker/PianoControl.h"
#include "tracker/TrackerConfig.h"

#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"
#include "ui/base/UxUIConfig.h"

#include <cassert>

namespace
{
typedef InputControlListener Keys;

constexpr ux_int32 DEFAULT_HEIGHT = 39;
constexpr ux_int32 EXTENDED_HEIGHT = 52;
constexpr ux_uint8 PIANO_KEYS = 96;
constexpr ux_int32 PIANO_HEIGHT = 37;
constexpr ux_int32 PIANO_VISIBLE_NOTE = 48;
constexpr ux_int32 HEX_KEYS = 16;
constexpr ux_int32 HEX_KEYS_PER_ROW = 8;
constexpr ux_int32 KEY_WIDTH = 11;
constexpr ux_int32 KEY_HEIGHT = 12;

enum KeyLook
{
	Plain,
	Tiny,
	// Tiny, drawn on the theme face with the static text colour: the keys
	// that switch keyboards.
	TinySwitch,
	// Tiny, painted with the next screen update instead of at once: the
	// toggles, which the listener repaints with their new labels.
	TinyToggle
};

// One key of a table: its place relative to the container.
struct Key
{
	ux_int32 id;
	const char* label;
	ux_int32 x, y, width, height;
	KeyLook look;
};

// The keys of the default keyboard but the digits, the piano, Off and Exp.
const Key DEFAULT_KEYS[] = {
	{Keys::BUTTON_DEL, "Del", 90, 2, 22, 12, Tiny},
	{Keys::BUTTON_INS, "Ins", 90, 14, 22, 12, Tiny},
	{Keys::BUTTON_BACK, "Back", 90, 26, 22, 12, Tiny},
	{Keys::BUTTON_INSLINE, "Insline", 2, 26, 44, 12, Tiny},
	{Keys::BUTTON_BACKLINE, "Backline", 46, 26, 44, 12, Tiny},
};

// The extended keyboard's keys left of and below its piano, outside the
// four character rows.
const Key EXTENDED_LEFT_KEYS[] = {
	{Keys::BUTTON_TAB, "->", 2, 14, 15, 12, Tiny},
	{Keys::BUTTON_CAPSLOCK, "Cap", 2, 26, 18, 13, TinyToggle},
	{Keys::BUTTON_LSHIFT, "Sh", 2, 39, 14, 12, TinyToggle},
	{Keys::BUTTON_BACK, "Back", 145, 2, 23, 12, Tiny},
	{Keys::BUTTON_ENTER, "Ret", 152, 14, 16, 25, Tiny},
	{Keys::BUTTON_SPACE, "Space", 137, 39, 31, 12, Tiny},
};

const Key EXTENDED_BOTTOM_KEYS[] = {
	{Keys::BUTTON_DEL, "Del", 170, 39, 18, 12, Tiny},
	{Keys::BUTTON_INS, "Ins", 188, 39, 18, 12, Tiny},
	{Keys::BUTTON_INSLINE, "Insline", 206, 39, 37, 12, Tiny},
	{Keys::BUTTON_BACKLINE, "Backline", 243, 39, 41, 12, Tiny},
	{Keys::BUTTON_SHRINK, "Shrink", 285, 39, 33, 12, TinySwitch},
};

// One character row of the extended keyboard: the keys follow each other
// without gaps, each as wide as its entry in the width table or the
// standard key.
struct KeyRow
{
	const ux_int32* ids;
	const char* labels;
	ux_int32 count;
	ux_int32 x, y, height;
	const ux_int32* widths;
};

const ux_int32 ROW_2_WIDTHS[12] = {11, 11, 11, 11, 11, 11, 12, 11, 11, 11, 12, 12};

const KeyRow EXTENDED_ROWS[Keys::KEY_LINES] = {
	{Keys::keyLineIDs_0, Keys::keyLine_0_lowerCase, 13, 2, 2, 12, nullptr},
	{Keys::keyLineIDs_1, Keys::keyLine_1_lowerCase, 12, 17, 14, 12, ROW_2_WIDTHS},
	{Keys::keyLineIDs_2, Keys::keyLine_2_lowerCase, 12, 20, 26, 13, nullptr},
	{Keys::keyLineIDs_3, Keys::keyLine_3_lowerCase, 11, 16, 39, 12, nullptr},
};

// Fills one keyboard container with keys that report to the listener.
class KeyboardBuilder
{
public:
	KeyboardBuilder(UxContainer* container, InputControlListener* listener) :
		container(container), screen(container->getScreen()), listener(listener)
	{
	}

	void add(const Key& key)
	{
		const UxPoint origin = container->getLocation();
		add(key.id, key.label, UxPoint(origin.x + key.x, origin.y + key.y), UxSize(key.width, key.height),
		    key.look);
	}

	void add(ux_int32 id, const char* label, const UxPoint& location, const UxSize& size, KeyLook look)
	{
		UxButton* button = new UxButton(id, screen, listener, location, size, false, true, look != TinyToggle);
		if (look != Plain)
			button->setFont(UxFont::getFont(UxFont::FONT_TINY));
		if (look == TinySwitch)
		{
			button->setColor(&TrackerConfig::colorThemeMain);
			button->setTextColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
		}
		button->setText(label);
		container->addControl(button);
	}

	void addRow(const KeyRow& row)
	{
		const UxPoint origin = container->getLocation();
		ux_int32 x = origin.x + row.x;
		for (ux_int32 i = 0; i < row.count; i++)
		{
			const ux_int32 width = row.widths ? row.widths[i] : KEY_WIDTH;
			const char label[2] = {row.labels[i], 0};
			add(row.ids[i], label, UxPoint(x, origin.y + row.y), UxSize(width, row.height), Plain);
			x += width;
		}
	}

	// The small piano that plays into the focused view, middle octaves in
	// sight.
	void addPiano(const UxPoint& location, ux_int32 width)
	{
		PianoControl* piano = new PianoControl(Keys::PIANO_ID, screen, listener, location,
		                                       UxSize(width, PIANO_HEIGHT), PIANO_KEYS, true);
		piano->setBorderColor(TrackerConfig::colorThemeMain);
		piano->setMode(PianoControl::ModePlay);
		piano->assureNoteVisible(PIANO_VISIBLE_NOTE);
		container->addControl(piano);
	}

private:
	UxContainer* container;
	UxScreen* screen;
	InputControlListener* listener;
};

UxContainer* newKeyboardContainer(ux_int32 id, UxScreen* screen, Tracker* tracker, ux_int32 x, ux_int32 y,
                                  ux_int32 height)
{
	UxContainer* container = new UxContainer(id, screen, tracker, UxPoint(x, y), UxSize(screen->getWidth(), height),
	                                         false);
	container->setColor(&TrackerConfig::colorThemeMain);
	return container;
}
}

void Tracker::initInputContainerDefault(ux_int32 x, ux_int32 y)
{
	const ux_int32 width = trackerScreen->getWidth();
	UxContainer* container =
		newKeyboardContainer(MainScreenIDs::CONTAINER_INPUTDEFAULT, trackerScreen, this, x, y, DEFAULT_HEIGHT);
	KeyboardBuilder keys(container, inputControlListener.get());
	static const char HEX_DIGITS[] = "0123456789ABCDEF";
	for (ux_int32 i = 0; i < HEX_KEYS; i++)
	{
		const char label[2] = {HEX_DIGITS[i], 0};
		const UxPoint location(x + 2 + KEY_WIDTH * (i % HEX_KEYS_PER_ROW), y + 2 + KEY_HEIGHT * (i / HEX_KEYS_PER_ROW));
		keys.add(Keys::BUTTON_0 + i, label, location, UxSize(KEY_WIDTH, KEY_HEIGHT), Plain);
	}
	for (const Key& key : DEFAULT_KEYS)
		keys.add(key);
	keys.addPiano(UxPoint(x + 113, y + 1), width - 138);
	keys.add(Keys::BUTTON_OFF, "Off", UxPoint(width - 24, y + 2), UxSize(22, 18), Tiny);
	keys.add(Keys::BUTTON_EXPAND, "Exp.", UxPoint(width - 24, y + 20), UxSize(22, 17), TinySwitch);
	trackerScreen->addControl(container);
	inputControl = inputControlDefault = container;
}

void Tracker::initInputContainerExtended(ux_int32 x, ux_int32 y)
{
	UxContainer* container =
		newKeyboardContainer(MainScreenIDs::CONTAINER_INPUTEXTENDED, trackerScreen, this, x, y, EXTENDED_HEIGHT);
	KeyboardBuilder keys(container, inputControlListener.get());
	for (const KeyRow& row : EXTENDED_ROWS)
		keys.addRow(row);
	for (const Key& key : EXTENDED_LEFT_KEYS)
		keys.add(key);
	keys.addPiano(UxPoint(x + 170, y + 1), trackerScreen->getWidth() - x - 171);
	for (const Key& key : EXTENDED_BOTTOM_KEYS)
		keys.add(key);
	container->hide(true);
	trackerScreen->addControl(container);
	inputControlExtended = container;
}

void Tracker::hideInputControl(bool hide)
{
	if (inputControl)
		inputControl->hide(hide);
}

// The amount is signed, carried in an unsigned word: moving by its
// negation undoes a move.
void Tracker::moveInputControls(ux_uint32 dy)
{
	assert(inputControlDefault && inputControlExtended && "both on-screen keyboards must exist to be moved");
	if (!inputControlDefault || !inputControlExtended)
		return;
	const UxPoint delta(0, (ux_int32)dy);
	inputControlDefault->move(delta);
	inputControlExtended->move(delta);
	rearrangePatternEditorControlOrInstrumentContainer();
}
