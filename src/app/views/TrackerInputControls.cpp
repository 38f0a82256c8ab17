#include "app/screen/Tracker.h"

#include "app/views/InputControlListener.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PianoControl.h"
#include "app/settings/TrackerConfig.h"

#include "ui/UxContainer.h"
#include "ui/UxScreen.h"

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

typedef MainScreenBuilder Build;

// The keys' looks: no frame, clickable; tiny, the theme face for the keys
// that switch keyboards, and no repaint at once for the toggles, which the
// listener repaints with their new labels.
constexpr ux_uint32 PLAIN = Build::CLICK | Build::REPAINT;
constexpr ux_uint32 TINY = PLAIN | Build::TINY;
constexpr ux_uint32 TINY_SWITCH = TINY | Build::THEMED;
constexpr ux_uint32 TINY_TOGGLE = Build::CLICK | Build::TINY;

// One key of a table: its place relative to the container.
struct Key
{
	ux_int32 id;
	const char* label;
	ux_int32 x, y, width, height;
	ux_uint32 look;
};

// The keys of the default keyboard but the digits, the piano, Off and Exp.
const Key DEFAULT_KEYS[] = {
	{Keys::BUTTON_DEL, "Del", 90, 2, 22, 12, TINY},
	{Keys::BUTTON_INS, "Ins", 90, 14, 22, 12, TINY},
	{Keys::BUTTON_BACK, "Back", 90, 26, 22, 12, TINY},
	{Keys::BUTTON_INSLINE, "Insline", 2, 26, 44, 12, TINY},
	{Keys::BUTTON_BACKLINE, "Backline", 46, 26, 44, 12, TINY},
};

// The extended keyboard's keys left of and below its piano, outside the
// four character rows.
const Key EXTENDED_LEFT_KEYS[] = {
	{Keys::BUTTON_TAB, "->", 2, 14, 15, 12, TINY},
	{Keys::BUTTON_CAPSLOCK, "Cap", 2, 26, 18, 13, TINY_TOGGLE},
	{Keys::BUTTON_LSHIFT, "Sh", 2, 39, 14, 12, TINY_TOGGLE},
	{Keys::BUTTON_BACK, "Back", 145, 2, 23, 12, TINY},
	{Keys::BUTTON_ENTER, "Ret", 152, 14, 16, 25, TINY},
	{Keys::BUTTON_SPACE, "Space", 137, 39, 31, 12, TINY},
};

const Key EXTENDED_BOTTOM_KEYS[] = {
	{Keys::BUTTON_DEL, "Del", 170, 39, 18, 12, TINY},
	{Keys::BUTTON_INS, "Ins", 188, 39, 18, 12, TINY},
	{Keys::BUTTON_INSLINE, "Insline", 206, 39, 37, 12, TINY},
	{Keys::BUTTON_BACKLINE, "Backline", 243, 39, 41, 12, TINY},
	{Keys::BUTTON_SHRINK, "Shrink", 285, 39, 33, 12, TINY_SWITCH},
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

// Fills one keyboard container with keys that report to the listener;
// the container itself reports to the Tracker.
class KeyboardBuilder
{
public:
	KeyboardBuilder(UxScreen* screen, Tracker* tracker, InputControlListener* listener, ux_int32 id,
	                const UxPoint& origin, ux_int32 height) :
		build(screen, listener),
		container(build.beginContainer(id, origin, UxSize(screen->getWidth(), height))),
		origin(origin)
	{
		container->setListener(tracker);
	}

	UxContainer* getContainer() const { return container; }

	void add(const Key& key)
	{
		add(key.id, key.label, UxPoint(origin.x + key.x, origin.y + key.y), UxSize(key.width, key.height),
		    key.look);
	}

	void add(ux_int32 id, const char* label, const UxPoint& location, const UxSize& size, ux_uint32 look)
	{
		build.button(id, location, size, label, look);
	}

	void addRow(const KeyRow& row)
	{
		ux_int32 x = origin.x + row.x;
		for (ux_int32 i = 0; i < row.count; i++)
		{
			const ux_int32 width = row.widths ? row.widths[i] : KEY_WIDTH;
			const char label[2] = {row.labels[i], 0};
			add(row.ids[i], label, UxPoint(x, origin.y + row.y), UxSize(width, row.height), PLAIN);
			x += width;
		}
	}

	// The small piano that plays into the focused view, middle octaves in
	// sight.
	void addPiano(const UxPoint& location, ux_int32 width)
	{
		PianoControl* piano = build.add(new PianoControl(Keys::PIANO_ID, build.getScreen(), build.getListener(),
		                                                 location, UxSize(width, PIANO_HEIGHT), PIANO_KEYS, true));
		piano->setBorderColor(TrackerConfig::colorThemeMain);
		piano->setMode(PianoControl::ModePlay);
		piano->assureNoteVisible(PIANO_VISIBLE_NOTE);
	}

private:
	MainScreenBuilder build;
	UxContainer* container;
	UxPoint origin;
};
}

void Tracker::initInputContainerDefault(ux_int32 x, ux_int32 y)
{
	const ux_int32 width = trackerScreen->getWidth();
	KeyboardBuilder keys(trackerScreen, this, inputControlListener.get(), MainScreenIDs::CONTAINER_INPUTDEFAULT,
	                     UxPoint(x, y), DEFAULT_HEIGHT);
	static const char HEX_DIGITS[] = "0123456789ABCDEF";
	for (ux_int32 i = 0; i < HEX_KEYS; i++)
	{
		const char label[2] = {HEX_DIGITS[i], 0};
		const UxPoint location(x + 2 + KEY_WIDTH * (i % HEX_KEYS_PER_ROW), y + 2 + KEY_HEIGHT * (i / HEX_KEYS_PER_ROW));
		keys.add(Keys::BUTTON_0 + i, label, location, UxSize(KEY_WIDTH, KEY_HEIGHT), PLAIN);
	}
	for (const Key& key : DEFAULT_KEYS)
		keys.add(key);
	keys.addPiano(UxPoint(x + 113, y + 1), width - 138);
	keys.add(Keys::BUTTON_OFF, "Off", UxPoint(width - 24, y + 2), UxSize(22, 18), TINY);
	keys.add(Keys::BUTTON_EXPAND, "Exp.", UxPoint(width - 24, y + 20), UxSize(22, 17), TINY_SWITCH);
	trackerScreen->addControl(keys.getContainer());
	inputControl = inputControlDefault = keys.getContainer();
}

void Tracker::initInputContainerExtended(ux_int32 x, ux_int32 y)
{
	KeyboardBuilder keys(trackerScreen, this, inputControlListener.get(), MainScreenIDs::CONTAINER_INPUTEXTENDED,
	                     UxPoint(x, y), EXTENDED_HEIGHT);
	for (const KeyRow& row : EXTENDED_ROWS)
		keys.addRow(row);
	for (const Key& key : EXTENDED_LEFT_KEYS)
		keys.add(key);
	keys.addPiano(UxPoint(x + 170, y + 1), trackerScreen->getWidth() - x - 171);
	for (const Key& key : EXTENDED_BOTTOM_KEYS)
		keys.add(key);
	keys.getContainer()->hide(true);
	trackerScreen->addControl(keys.getContainer());
	inputControlExtended = keys.getContainer();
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
