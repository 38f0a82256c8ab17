// The sample panel, the bottom panel that edits the current sample in a
// waveform view: previews at a chosen note, zoom and range commands,
// clipboard and undo, crop, volume and draw tools, loop type and points,
// 8/16-bit resolution, loading and saving, and fields for the length, the
// samples in view and the loop or the range in hexadecimal, decimal or as
// a time. The offset format that the settings keep is held here.
#ifndef TRACKER_SECTIONSAMPLES_H
#define TRACKER_SECTIONSAMPLES_H

#include "app/sections/SectionAbstract.h"

class MainScreenBuilder;
class SampleEditor;
class SampleEditorControl;
class UxButton;
class UxContainer;
class UxRadioGroup;
class UxStaticText;
class UxTransparentContainer;

class SectionSamples : public SectionAbstract
{
public:
	// 184 px above the bottom of the screen.
	static constexpr ux_int32 PANEL_HEIGHT = 184;
	// The widened lists above the panel.
	static constexpr ux_int32 LIST_HEIGHT = 56;
	// Preview notes 0..95 (C-0 .. B-7); C-4 at first.
	static constexpr ux_int32 DEFAULT_PREVIEW_NOTE = 48;
	static constexpr ux_int32 HIGHEST_PREVIEW_NOTE = 95;

	enum OffsetFormats
	{
		OffsetFormatHex = 0,
		OffsetFormatDec = 1,
		OffsetFormatMillis = 2
	};

	enum ControlIDs
	{
		CONTAINER_OUTER = 3051,
		CONTAINER_VIEW = 3015,
		CONTAINER_PREVIEW = 3016,
		CONTAINER_RANGE = 3017,
		CONTAINER_CLIPBOARD = 3018,
		CONTAINER_TOOLS = 3019,
		CONTAINER_LOOP_TYPE = 3020,
		CONTAINER_RESOLUTION = 3021,
		CONTAINER_FIELDS = 3022,
		CONTAINER_FILES = 3024,
		CONTAINER_ZOOM = 3047,
		CONTAINER_MENU = 61446,
		CONTROL_SAMPLE_VIEW = 10002,

		BUTTON_STOP = 280,
		BUTTON_NOTE_UP = 281,
		BUTTON_NOTE_DOWN = 282,
		BUTTON_PLAY_WAVE = 283,
		BUTTON_PLAY_RANGE = 284,
		BUTTON_PLAY_DISPLAY = 285,
		BUTTON_SHOW_RANGE = 286,
		BUTTON_RANGE_ALL = 287,
		BUTTON_ZOOM_OUT = 289,
		BUTTON_SHOW_ALL = 290,
		BUTTON_REDO_FILTER = 291,
		BUTTON_CUT = 292,
		BUTTON_COPY = 293,
		BUTTON_PASTE = 294,
		BUTTON_CROP = 295,
		BUTTON_VOLUME = 296,
		BUTTON_DRAW = 297,
		RADIOGROUP_LOOP_TYPE = 298,
		RADIOGROUP_RESOLUTION = 299,
		// Reports to the Tracker, which hides the bottom panel.
		BUTTON_EXIT = 300,
		BUTTON_LOAD = 301,
		BUTTON_SAVE = 302,
		BUTTON_CLEAR = 303,
		BUTTON_MINIMIZE = 304,
		BUTTON_START_PLUS = 305,
		BUTTON_START_MINUS = 306,
		BUTTON_END_PLUS = 307,
		BUTTON_END_MINUS = 308,
		BUTTON_UNDO = 310,
		BUTTON_REDO = 311,
		BUTTON_ZOOM_IN_STEP = 312,
		BUTTON_ZOOM_OUT_STEP = 313,
		// Reports to the Tracker, which opens the instrument panel.
		BUTTON_INSTRUMENT_EDITOR = 535,
		LABEL_DISPLAY = 61440,
		LABEL_LENGTH = 61441,
		LABEL_START = 61442,
		LABEL_END = 61443,
		BUTTON_RANGE_OR_LOOP = 61444,
		BUTTON_OFFSET_FORMAT = 61445,
		BUTTON_MENU = 61447,
		STATICTEXT_LENGTH = 10511,
		STATICTEXT_DISPLAY = 10512,
		STATICTEXT_START = 10513,
		STATICTEXT_END = 10514,
		STATICTEXT_PREVIEW_NOTE = 10515
	};

	// The panel's questions.
	enum MessageBoxIDs
	{
		MESSAGEBOX_CONVERT = 30000,
		MESSAGEBOX_CLEAR = 30001,
		MESSAGEBOX_MINIMIZE = 30002,
		MESSAGEBOX_CROP = 30003
	};

	explicit SectionSamples(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	void show(bool shown) override;
	// realUpdate(repaint, false, true).
	void update(bool repaint) override;

	bool isVisible() const { return visible; }

	// The refresh: reattach reloads the current sample into the editor;
	// unless forced nothing happens while the Tracker's message box is
	// shown; only the editor is reloaded while the panel is hidden.
	void realUpdate(bool repaint, bool force, bool reattach);
	// realUpdate(repaint, false, false).
	void refresh(bool repaint);

	// 0 hexadecimal, 1 decimal, 2 time, in the panel and the view; another
	// value, which only a hand-edited configuration holds, changes nothing.
	void setOffsetFormat(ux_uint32 format);
	ux_uint32 getOffsetFormat() const { return offsetFormat; }
	void toggleOffsetFormat();

	// The waveform view, none until the panel is built; with reattach the
	// current sample is attached first when the editor holds none.
	SampleEditorControl* getSampleEditorControl(bool reattach);
	void resetSampleEditor();
	void updateSampleWindow(bool push);
	void updateAfterLoad();
	// Whether the editor lacks an editable sample.
	bool isEmptySample() const;

	// 0..95; the play buttons and the time display use it.
	ux_int32 getPreviewNote() const { return previewNote; }
	bool isRangeShown() const { return rangeShown; }
	UxContainer* getOuterContainer() const;

	// The questions' answers (DialogResponderSamples).
	void convertResolution(bool convertValues);
	void clearSample();
	void minimizeSample();
	void cropSample();

private:
	UxTransparentContainer* outerContainer;
	bool visible;
	SampleEditorControl* sampleView;
	ux_int32 previewNote;
	bool rangeShown;
	ux_uint32 offsetFormat;

	SampleEditor& editor() const;
	ux_int32 currentInstrument() const;
	ux_int32 currentSample() const;
	bool isMessageBoxShown() const;
	UxControl& child(ux_int32 id) const;
	UxStaticText& field(ux_int32 id) const;
	UxButton& button(ux_int32 id) const;
	UxRadioGroup& radioGroup(ux_int32 id) const;
	void setClickable(ux_int32 id, bool clickable);
	void setOffsetText(ux_int32 id, ux_uint32 value);
	UxString timeText(ux_uint32 position) const;
	void showRangeOrLoop();
	void updateClickable();
	void paintPanel(bool repaint);

	// Building (SectionSamplesLayout.cpp).
	UxContainer* addContainer(MainScreenBuilder& build, ux_int32 id, const UxPoint& location, const UxSize& size);
	void initViewContainer(ux_int32 x, ux_int32 y);
	void initUpperButtons(ux_int32 x, ux_int32 y);
	void initLowerLeft(ux_int32 x, ux_int32 y);
	void initFields(ux_int32 x, ux_int32 y);

	// The event table's parts (SectionSamplesEvents.cpp).
	bool handlePlayCommand(ux_int32 id);
	bool handleViewCommand(ux_int32 id);
	bool handleEditCommand(ux_int32 id);
	bool handleFieldCommand(ux_int32 id);
	void nudgeStart(bool up);
	void nudgeEnd(bool up);
	void toggleDrawMode();
	void save();
	void changeResolution();
	// Clear, minimise and crop: at once when the step will be undoable,
	// else asked.
	template<class Operation>
	void runOrAsk(bool applies, ux_int32 question, const char* text, Operation operation);
};

#endif
