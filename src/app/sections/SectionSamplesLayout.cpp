// The sample panel's controls: eleven containers inside a transparent
// outer one, built once.
#include "app/sections/SectionSamples.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/SampleEditorControl.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"

namespace
{
	// Every size below is in pixels, relative to the panel origin that `init` receives.
	typedef MainScreenBuilder B;

	// The standard style plus the tiny font, used by Undo, Redo, Redo filter, Load, Save, Ins.Ed.
	// and Exit.
	const ux_uint32 TINY = B::STANDARD | B::TINY;
	// Buttons that read like labels on the theme's face.
	const ux_uint32 THEMED = B::STANDARD | B::THEMED;

	// The view sits 2 px inside its container on each side: 316 + 2 + 2 = 320 wide and 88 + 2 + 2
	// = 92 high.
	const UxSize VIEW_CONTAINER(320, 92);
	const UxSize VIEW(316, 88);
	// The upper row's containers sit edge to edge below the view at dy 92, filling its 320 px
	// width: 0 + 87 = 87, + 138 = 225, + 47 = 272, + 48 = 320.
	const UxSize PREVIEW_CONTAINER(87, 40);
	const UxSize RANGE_CONTAINER(138, 40);
	const UxSize CLIPBOARD_CONTAINER(47, 40);
	const UxSize TOOLS_CONTAINER(48, 40);
	// The lower row starts at dy 132 (92 + 40), again edge to edge: menu 0..17, loop type 17..82,
	// resolution 82..132, zoom 132..148, fields 148..320. The menu, loop type and fields
	// containers end at 132 + 52 = 184.
	const UxSize MENU_CONTAINER(17, 52);
	const UxSize LOOP_TYPE_CONTAINER(65, 52);
	const UxSize RESOLUTION_CONTAINER(50, 25);
	const UxSize ZOOM_CONTAINER(16, 25);
	// Files sits under the resolution container at dy 157 (132 + 25), and 157 + 27 = 184, the
	// panel's full height.
	const UxSize FILES_CONTAINER(66, 27);
	const UxSize FIELDS_CONTAINER(172, 52);

	const UxSize NOTE_BUTTON(18, 11);
	const UxSize STOP_BUTTON(34, 11);
	const UxSize PLAY_BUTTON(26, 11);
	const UxSize WIDE_BUTTON(66, 11);
	const UxSize UNDO_BUTTON(32, 11);
	const UxSize REDO_BUTTON(33, 11);
	const UxSize CLIPBOARD_BUTTON(42, 11);
	const UxSize TOOL_BUTTON(43, 11);
	// Tall and narrow because its label is drawn vertically.
	const UxSize MENU_BUTTON(12, 47);
	const UxSize LOOP_TYPES(65, 50);
	const UxSize RESOLUTIONS(49, 25);
	const UxSize ZOOM_IN_BUTTON(11, 10);
	const UxSize ZOOM_OUT_BUTTON(11, 9);
	const UxSize FILE_BUTTON(30, 11);
	const UxSize SWITCH_BUTTON(34, 10);
	const UxSize EXIT_BUTTON(26, 10);
	const UxSize MINIMIZE_BUTTON(27, 11);
	const UxSize FORMAT_BUTTON(15, 11);
	const UxSize STEP_BUTTON(13, 11);
	const UxSize RANGE_OR_LOOP_BUTTON(15, 23);
	// Handed to every radio group's constructor by `addRadioGroup`.
	constexpr ux_uint32 RADIO_ROW_SPACING = 5;

	// Builds a group in the theme colour and tiny font, then adds the items in the order the list
	// gives them.
	UxRadioGroup* addRadioGroup(MainScreenBuilder& build, ux_int32 id, const UxPoint& at, const UxSize& size,
	                         std::initializer_list<const char*> items)
	{
		UxRadioGroup* group = build.add(new UxRadioGroup(id, build.getScreen(), build.getListener(), at, size,
		                                                 RADIO_ROW_SPACING));
		group->setColor(&TrackerConfig::colorThemeMain);
		group->setFont(UxFont::getFont(UxFont::FONT_TINY));
		for (const char* item : items)
			group->addItem(item);
		return group;
	}

	// A text that reports clicks to the panel: shadowed as a label, or
	// plain as a value.
	void clickableText(MainScreenBuilder& build, ux_int32 id, const UxPoint& at, const char* text, bool label)
	{
		build.add(new UxStaticText(id, build.getScreen(), build.getListener(), at, text, label));
	}
}

// Opens the container in the builder and also makes it a child of the outer container, so
// `outerContainer` must exist before any `init*` helper runs.
UxContainer* SectionSamples::addContainer(MainScreenBuilder& build, ux_int32 id, const UxPoint& location,
                                          const UxSize& size)
{
	UxContainer* container = build.beginContainer(id, location, size);
	outerContainer->addControl(container);
	return container;
}

// The outer container is created first at full screen size, then each part is built into it and
// `adjustContainerSize` runs once all children are present. `initialised` is set before
// `showSection(false)`, so the panel starts hidden.
void SectionSamples::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	outerContainer = new UxTransparentContainer(CONTAINER_OUTER, screen, this, UxPoint(0, 0),
	                                            UxSize(screen->getWidth(), screen->getHeight()));
	initViewContainer(x, y);
	initUpperButtons(x, y);
	initLowerLeft(x, y);
	initFields(x, y);
	outerContainer->adjustContainerSize();
	screen->addControl(outerContainer);
	initialised = true;
	showSection(false);
}

void SectionSamples::initViewContainer(ux_int32 x, ux_int32 y)
{
	MainScreenBuilder build(tracker.getScreen(), this);
	addContainer(build, CONTAINER_VIEW, UxPoint(x, y), VIEW_CONTAINER);
	sampleView = build.add(new SampleEditorControl(CONTROL_SAMPLE_VIEW, build.getScreen(), this,
	                                               UxPoint(x + 2, y + 2), VIEW, true));
	sampleView->setBorderColor(TrackerConfig::colorThemeMain);
	// Attaches the Tracker's shared sample editor; the panel's `editor` commands act on that same
	// editor.
	sampleView->attachSampleEditor(tracker.getSampleEditor());
	// Passes on the format the panel already holds, since `setOffsetFormat` may have run before
	// the view existed.
	sampleView->setOffsetFormat(offsetFormat);
}

// Preview, range and zoom, clipboard, crop, volume and draw.
void SectionSamples::initUpperButtons(ux_int32 x, ux_int32 y)
{
	// Turns an offset from the panel origin into a screen point.
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	addContainer(build, CONTAINER_PREVIEW, at(0, 92), PREVIEW_CONTAINER);
	build.label(0, at(4, 94), "Play:");
	clickableText(build, STATICTEXT_PREVIEW_NOTE, at(8, 108), "C-5", false);
	build.button(BUTTON_NOTE_UP, at(38, 106), NOTE_BUTTON, "Up");
	build.button(BUTTON_NOTE_DOWN, at(38, 118), NOTE_BUTTON, "Dn");
	build.button(BUTTON_STOP, at(2, 118), STOP_BUTTON, "Stop");
	build.button(BUTTON_PLAY_WAVE, at(58, 94), PLAY_BUTTON, "Wav");
	build.button(BUTTON_PLAY_RANGE, at(58, 106), PLAY_BUTTON, "Rng");
	build.button(BUTTON_PLAY_DISPLAY, at(58, 118), PLAY_BUTTON, "Dsp");

	addContainer(build, CONTAINER_RANGE, at(87, 92), RANGE_CONTAINER);
	build.button(BUTTON_SHOW_RANGE, at(89, 94), WIDE_BUTTON, "Show rng");
	build.button(BUTTON_RANGE_ALL, at(89, 106), WIDE_BUTTON, "Rng all");
	build.button(BUTTON_UNDO, at(89, 118), UNDO_BUTTON, "Undo", TINY);
	build.button(BUTTON_REDO, at(122, 118), REDO_BUTTON, "Redo", TINY);
	build.button(BUTTON_ZOOM_OUT, at(156, 94), WIDE_BUTTON, "Zoom out");
	build.button(BUTTON_SHOW_ALL, at(156, 106), WIDE_BUTTON, "Show all");
	build.button(BUTTON_REDO_FILTER, at(156, 118), WIDE_BUTTON, "Redo filter", TINY);

	addContainer(build, CONTAINER_CLIPBOARD, at(225, 92), CLIPBOARD_CONTAINER);
	build.button(BUTTON_CUT, at(227, 94), CLIPBOARD_BUTTON, "Cut");
	build.button(BUTTON_COPY, at(227, 106), CLIPBOARD_BUTTON, "Copy");
	build.button(BUTTON_PASTE, at(227, 118), CLIPBOARD_BUTTON, "Paste");

	addContainer(build, CONTAINER_TOOLS, at(272, 92), TOOLS_CONTAINER);
	build.button(BUTTON_CROP, at(274, 94), TOOL_BUTTON, "Crop");
	build.button(BUTTON_VOLUME, at(274, 106), TOOL_BUTTON, "Vol");
	// A pressable frame style; `toggleDrawMode` sets its pressed state to match the view's draw
	// mode.
	build.button(BUTTON_DRAW, at(274, 118), TOOL_BUTTON, "Draw", B::FRAME | B::CLICK);
}

// The menu button, loop type, resolution, zoom steps, files and the panel
// switch.
void SectionSamples::initLowerLeft(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	addContainer(build, CONTAINER_MENU, at(0, 132), MENU_CONTAINER);
	build.button(BUTTON_MENU, at(2, 134), MENU_BUTTON, "Menu")->setVerticalText(true);

	addContainer(build, CONTAINER_LOOP_TYPE, at(17, 132), LOOP_TYPE_CONTAINER);
	addRadioGroup(build, RADIOGROUP_LOOP_TYPE, at(20, 133), LOOP_TYPES, {"No loop", "Forward", "Ping-pong", "One shot"});
	addContainer(build, CONTAINER_RESOLUTION, at(82, 132), RESOLUTION_CONTAINER);
	addRadioGroup(build, RADIOGROUP_RESOLUTION, at(83, 131), RESOLUTIONS, {"8-bit", "16-bit"});
	addContainer(build, CONTAINER_ZOOM, at(132, 132), ZOOM_CONTAINER);
	build.button(BUTTON_ZOOM_IN_STEP, at(134, 134), ZOOM_IN_BUTTON, "+");
	build.button(BUTTON_ZOOM_OUT_STEP, at(134, 145), ZOOM_OUT_BUTTON, "-");

	addContainer(build, CONTAINER_FILES, at(82, 157), FILES_CONTAINER);
	build.button(BUTTON_LOAD, at(84, 159), FILE_BUTTON, "Load", TINY);
	build.button(BUTTON_SAVE, at(115, 159), FILE_BUTTON, "Save", TINY);
	// Ins.Ed. and Exit report to the Tracker instead of the panel, so the panel's `handleEvent`
	// never sees them.
	build.button(BUTTON_INSTRUMENT_EDITOR, at(84, 171), SWITCH_BUTTON, "Ins.Ed.", TINY)->setListener(&tracker);
	build.button(BUTTON_EXIT, at(119, 171), EXIT_BUTTON, "Exit", TINY)->setListener(&tracker);
}

// The length, view and loop or range fields with their steps and the
// whole-sample commands.
void SectionSamples::initFields(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	addContainer(build, CONTAINER_FIELDS, at(148, 132), FIELDS_CONTAINER);
	build.label(LABEL_DISPLAY, at(150, 136), "Display");
	build.label(LABEL_LENGTH, at(150, 148), "Length");
	// "Repeat" and "Replen." report clicks, and `handleFieldCommand` switches the two lower rows
	// between loop and range on them.
	clickableText(build, LABEL_START, at(150, 160), "Repeat", true);
	clickableText(build, LABEL_END, at(150, 172), "Replen.", true);
	// Each value sits at dx 208, leaving 66 px before the buttons at dx 274.
	clickableText(build, STATICTEXT_DISPLAY, at(208, 136), "12345678", false);
	clickableText(build, STATICTEXT_LENGTH, at(208, 148), "12345678", false);
	clickableText(build, STATICTEXT_START, at(208, 160), "12345678", false);
	clickableText(build, STATICTEXT_END, at(208, 172), "12345678", false);
	build.button(BUTTON_CLEAR, at(274, 134), TOOL_BUTTON, "Clear");
	build.button(BUTTON_MINIMIZE, at(274, 146), MINIMIZE_BUTTON, "Min");
	// Clicking it makes `toggleOffsetFormat` cycle the format shown in the fields and the view.
	build.button(BUTTON_OFFSET_FORMAT, at(302, 146), FORMAT_BUTTON, "H", THEMED);
	build.button(BUTTON_START_PLUS, at(274, 158), STEP_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_START_MINUS, at(288, 158), STEP_BUTTON, TrackerConfig::stringButtonMinus);
	build.button(BUTTON_END_PLUS, at(274, 170), STEP_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_END_MINUS, at(288, 170), STEP_BUTTON, TrackerConfig::stringButtonMinus);
	// 23 px high, so it spans both the start row (158) and the end row (170) with vertical text.
	build.button(BUTTON_RANGE_OR_LOOP, at(302, 158), RANGE_OR_LOOP_BUTTON, "Rng", THEMED | B::TINY)
		->setVerticalText(true);
}
