/*
 * Builds three of the main screen's containers: the order list with its edit, length and repeat
 * buttons, the speed block, and the pattern block. Each method makes a MainScreenBuilder for the
 * tracker screen with this tracker as handler and opens a container at the origin it is given. It
 * then places every control at absolute screen coordinates, written as that origin plus an offset,
 * and adds the container to the screen last. The value texts are created empty here; initUI fills
 * them afterwards through its update calls.
 */
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/MainScreenIDs.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"

using namespace MainScreenIDs;

namespace
{
	// The order list is 64 high at height - 80, and speed and pattern are 40 high at height - 56,
	// so all three end at height - 16, where the bottom bar begins.
	const UxSize ORDERLIST_SIZE(114, 64);
	const UxSize SPEED_SIZE(97, 40);
	const UxSize PATTERN_SIZE(109, 40);
	const UxSize ORDERLIST_BOX_SIZE(51, 36);
	const UxSize SMALL_BUTTON(16, 11);
	const UxSize WIDE_BUTTON(33, 11);
	const UxSize ORDERLIST_SEQ_BUTTON(18, 11);
	const UxSize SPEED_PLUS_BUTTON(14, 11);
	const UxSize SPEED_MINUS_BUTTON(13, 11);
	const UxSize PATTERN_MINUS_BUTTON(17, 11);
	const UxSize PATTERN_TOOL_BUTTON(51, 11);
	// Vertical pitch of the button rows: tops at y + 2, 14, 26, 38 and 50.
	constexpr ux_int32 ROW = 12;
	// The tiny captions of Seq and Cln sit 1 px left of the centre.
	constexpr ux_int32 SEQ_TEXT_OFFSET = -1;
}

// x and y are the container's top-left corner, and every child position is offset from them rather
// than from the container.
void Tracker::initSectionOrderlist(ux_int32 x, ux_int32 y)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_ORDERLIST, UxPoint(x, y), ORDERLIST_SIZE);
	// The expand button starts with the collapsed caption; expandOrderlist(false) runs at the end
	// of this method, after the container is on the screen.
	build.button(BUTTON_ORDERLIST_EXPAND, UxPoint(x + 56, y + 2), UxSize(19, 10),
	             TrackerConfig::stringButtonCollapsed,
	             MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::THEMED);
	const ux_int32 seqIDs[] = { BUTTON_ORDERLIST_SEQ, BUTTON_ORDERLIST_CLONE };
	const char* const seqTexts[] = { "Seq", "Cln" };
	// i = 0 puts Seq at y + 14 and i = 1 puts Cln at y + 26 (14 + ROW); setXOffset is applied to
	// the button the builder returns.
	for (int i = 0; i < 2; i++)
	{
		build.button(seqIDs[i], UxPoint(x + 56, y + 14 + ROW * i), ORDERLIST_SEQ_BUTTON, seqTexts[i],
		             MainScreenBuilder::STANDARD | MainScreenBuilder::TINY)
			->setXOffset(SEQ_TEXT_OFFSET);
	}
	// The right column starts at x + 78. Each 16-px plus button ends at x + 94, leaving 1 px
	// before its minus button at x + 95.
	build.button(BUTTON_ORDERLIST_INSERT, UxPoint(x + 78, y + 2), WIDE_BUTTON, "Ins.");
	build.button(BUTTON_ORDERLIST_NEXT_PATTERN, UxPoint(x + 78, y + 14), SMALL_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_ORDERLIST_PREVIOUS_PATTERN, UxPoint(x + 95, y + 14), SMALL_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.button(BUTTON_ORDERLIST_DELETE, UxPoint(x + 78, y + 26), WIDE_BUTTON, "Del");
	build.button(BUTTON_SONGLENGTH_PLUS, UxPoint(x + 78, y + 38), SMALL_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_SONGLENGTH_MINUS, UxPoint(x + 95, y + 38), SMALL_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.button(BUTTON_REPEAT_PLUS, UxPoint(x + 78, y + 50), SMALL_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_REPEAT_MINUS, UxPoint(x + 95, y + 50), SMALL_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.label(LABEL_LENGTH, UxPoint(x + 2, y + 40), "Length");
	build.label(LABEL_LENGTH_SHORT, UxPoint(x + 56, y + 52), "Len.");
	// The length and repeat values at x + 58 are empty until updateSongLength and updateSongRepeat
	// run in initUI.
	build.value(STATICTEXT_SONGLENGTH, UxPoint(x + 58, y + 40));
	build.label(LABEL_REPEAT, UxPoint(x + 2, y + 52), "Repeat");
	build.value(STATICTEXT_REPEAT, UxPoint(x + 58, y + 52));

	// The list fills (x + 2, y + 2) to (x + 53, y + 38), which stops just above the Length row at
	// y + 40.
	listBoxOrderList = build.add(
		new UxListBox(LISTBOX_ORDERLIST, trackerScreen, this, UxPoint(x + 2, y + 2), ORDERLIST_BOX_SIZE, true,
		              false, true, true));
	listBoxOrderList->setFrameColor(&TrackerConfig::colorThemeMain);
	listBoxOrderList->setShowIndex(true);
	listBoxOrderList->setIndexBaseCount(0);
	listBoxOrderList->setCenterSelection(true);
	listBoxOrderList->setSelectOnScroll(true);
	listBoxOrderList->setAutoHideVScroll(false);
	// Called after the scroll options above are set, so the scrollbars reflect them.
	listBoxOrderList->adjustScrollbars();

	trackerScreen->addControl(container);
	// Runs only once the container has been added to the screen.
	expandOrderlist(false);
}

// Two faces share the places of rows 1 and 3: BPM and row add, or octave
// and main volume (created hidden).
void Tracker::initSectionSpeed(ux_int32 x, ux_int32 y)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_SPEED, UxPoint(x, y), SPEED_SIZE);
	// Each caption sits 2 px below the top of its row's buttons; rows are ROW apart.
	const ux_int32 textY[] = { y + 4, y + 16, y + 28 };
	const ux_int32 buttonY[] = { y + 2, y + 14, y + 26 };
	build.label(LABEL_BPM, UxPoint(x + 2, textY[0]), "BPM");
	build.value(STATICTEXT_BPM, UxPoint(x + 29, textY[0]));
	// Octave's label and value take the BPM row's places and start hidden, like main volume on row
	// 3.
	build.label(LABEL_OCTAVE, UxPoint(x + 2, textY[0]), "Oct")->hide(true);
	build.value(STATICTEXT_OCTAVE, UxPoint(x + 37, textY[0]))->hide(true);
	build.label(LABEL_SPEED, UxPoint(x + 2, textY[1]), "Spd");
	build.value(STATICTEXT_SPEED, UxPoint(x + 37, textY[1]));
	build.label(LABEL_ROWADD, UxPoint(x + 2, textY[2]), "Add");
	build.value(STATICTEXT_ROWADD, UxPoint(x + 37, textY[2]));
	build.label(LABEL_MAINVOLUME, UxPoint(x + 2, textY[2]), "Mainvol")->hide(true);
	build.value(STATICTEXT_MAINVOLUME, UxPoint(x + 63, textY[2]), "xx")->hide(true);

	// Only x is used from these two points; each button takes its y from buttonY.
	const UxPoint plus(x + 56, 0);
	const UxPoint minus(x + 71, 0);
	// Plus buttons span x + 56 to x + 70 and minus buttons x + 71 to x + 84, leaving x + 85 free
	// for Flip.
	build.button(BUTTON_BPM_PLUS, UxPoint(plus.x, buttonY[0]), SPEED_PLUS_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_OCTAVE_PLUS, UxPoint(plus.x, buttonY[0]), SPEED_PLUS_BUTTON, TrackerConfig::stringButtonPlus)
		->hide(true);
	build.button(BUTTON_BPM_MINUS, UxPoint(minus.x, buttonY[0]), SPEED_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.button(BUTTON_OCTAVE_MINUS, UxPoint(minus.x, buttonY[0]), SPEED_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus)
		->hide(true);
	build.button(BUTTON_SPEED_PLUS, UxPoint(plus.x, buttonY[1]), SPEED_PLUS_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_SPEED_MINUS, UxPoint(minus.x, buttonY[1]), SPEED_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.button(BUTTON_ROWADD_PLUS, UxPoint(plus.x, buttonY[2]), SPEED_PLUS_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_ROWADD_MINUS, UxPoint(minus.x, buttonY[2]), SPEED_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus);
	// 37 px tall from y + 1, so Flip spans all three rows and ends at x + 95, inside the
	// 97-px-wide container.
	build.button(BUTTON_SPEED_FLIP, UxPoint(x + 85, y + 1), UxSize(10, 37), "Flip",
	             MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::THEMED)
		->setVerticalText(true);
	trackerScreen->addControl(container);
}

// Placed by initUI at x = 211; 211 + 109 puts its right edge at 320.
void Tracker::initSectionPattern(ux_int32 x, ux_int32 y)
{
	MainScreenBuilder build(trackerScreen, this);
	UxContainer* container = build.beginContainer(CONTAINER_PATTERN, UxPoint(x, y), PATTERN_SIZE);
	build.label(LABEL_PLAIN, UxPoint(x + 2, y + 4), "Patn.");
	build.value(STATICTEXT_PATTERN_INDEX, UxPoint(x + 52, y + 4));
	build.label(LABEL_PLAIN, UxPoint(x + 2, y + 16), "Len.");
	build.value(STATICTEXT_PATTERN_LENGTH, UxPoint(x + 44, y + 16));
	// Plus at x + 72 ends at x + 88; the 17-px minus at x + 89 ends at x + 106.
	build.button(BUTTON_PATTERN_NEXT, UxPoint(x + 72, y + 2), SMALL_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_PATTERN_PREVIOUS, UxPoint(x + 89, y + 2), PATTERN_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus);
	build.button(BUTTON_PATTERN_SIZE_PLUS, UxPoint(x + 72, y + 14), SMALL_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_PATTERN_SIZE_MINUS, UxPoint(x + 89, y + 14), PATTERN_MINUS_BUTTON,
	             TrackerConfig::stringButtonMinus);
	// The two 51-px tool buttons meet with 1 px between them, at x + 54.
	build.button(BUTTON_PATTERN_EXPAND, UxPoint(x + 3, y + 26), PATTERN_TOOL_BUTTON, "Expand");
	build.button(BUTTON_PATTERN_SHRINK, UxPoint(x + 55, y + 26), PATTERN_TOOL_BUTTON, "Shrink");
	trackerScreen->addControl(container);
}
