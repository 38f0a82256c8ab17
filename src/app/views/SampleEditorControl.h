// The waveform of the sample that the attached SampleEditor edits, with its
// selection band, loop lines and markers, the channels' play positions and
// the first and last visible offsets. The view zooms (0.05 samples per
// pixel up to the whole sample across the view) and scrolls with a
// horizontal scrollbar; the left button selects ranges, moves and resizes
// them, drags and moves the loop and draws values; a long press or the
// right button opens the context menu with the clipboard operations and
// every sample tool, whose settings the tool dialogs ask for with the
// values entered last time. Every change goes through the editor.
//
// To its owner the view sends event 34 (the range, the loop or the zoom
// changed) and event 35 (the song changed), neither with a payload: the
// owner knows the view by its id.
#ifndef TRACKER_SAMPLEEDITORCONTROL_H
#define TRACKER_SAMPLEEDITORCONTROL_H

#include "app/views/SampleEditorControlLastValues.h"
#include "app/views/ShowMark.h"
#include "editing/EditorBase.h"
#include "ui/DialogResponder.h"
#include "ui/UxControl.h"
#include "ui/UxDisplayDeviceBase.h"

#include <vector>

class SampleEditor;
class UxContextMenu;
class UxDialogBase;
class UxScrollbar;

class SampleEditorControl : public UxControl,
                            public EventListenerInterface,
                            public EditorBase::EditorNotificationListener
{
public:
	// Runs the tool of the open dialog on Ok; both buttons close it.
	class ToolHandlerResponder : public DialogResponder
	{
	public:
		enum SampleToolTypes
		{
			SampleToolTypeNone = 0,
			SampleToolTypeNew = 1,
			SampleToolTypeVolume = 2,
			SampleToolTypeFade = 3,
			SampleToolTypeResample = 10,
			SampleToolTypeDCOffset = 12,
			SampleToolTypeEQ3Band = 15,
			SampleToolTypeEQ10Band = 16,
			SampleToolTypeGenerateSilence = 17,
			SampleToolTypeGenerateNoise = 18,
			SampleToolTypeGenerateSine = 19,
			SampleToolTypeGenerateSquare = 20,
			SampleToolTypeGenerateTriangle = 21,
			SampleToolTypeGenerateSawtooth = 22
		};

		explicit ToolHandlerResponder(SampleEditorControl& view) : view(view), toolType(SampleToolTypeNone) {}

		ux_int32 ActionOkay(UxObject* sender) override;
		ux_int32 ActionCancel(UxObject* sender) override;

		void setToolType(SampleToolTypes type) { toolType = type; }
		SampleToolTypes getToolType() const { return toolType; }

	private:
		SampleEditorControl& view;
		SampleToolTypes toolType;
	};
	typedef ToolHandlerResponder::SampleToolTypes SampleToolTypes;

	enum MenuCommands
	{
		MenuCommandNew = 0,
		MenuCommandCut = 1,
		MenuCommandCopy = 2,
		MenuCommandPaste = 3,
		MenuCommandRangeAll = 4,
		MenuCommandUndo = 7,
		MenuCommandRedo = 8,
		MenuCommandCrop = 99,
		MenuCommandMixPaste = 100,
		MenuCommandNormalize = 101,
		MenuCommandVolumeBoost = 102,
		MenuCommandVolumeFade = 103,
		MenuCommandBackwards = 104,
		MenuCommandPTBoost = 105,
		MenuCommandXFade = 106,
		MenuCommandChangeSign = 107,
		MenuCommandSwapByteOrder = 108,
		MenuCommandResample = 109,
		MenuCommandDCNormalize = 110,
		MenuCommandDCOffset = 111,
		MenuCommandRectangularSmooth = 112,
		MenuCommandTriangularSmooth = 113,
		MenuCommandEQ3Band = 114,
		MenuCommandEQ10Band = 115,
		MenuCommandGenerateSilence = 116,
		MenuCommandGenerateNoise = 117,
		MenuCommandGenerateSine = 118,
		MenuCommandGenerateSquare = 119,
		MenuCommandGenerateTriangle = 120,
		MenuCommandGenerateSawtooth = 121
	};

	// What a left press started: nothing, a new range, or a loop marker.
	enum MarkerDragStates
	{
		MarkerDragNone = -1,
		MarkerDragRange = 0,
		MarkerDragLoopStart = 1,
		MarkerDragLoopEnd = 2
	};

	// What a press with a resize or hand pointer started.
	enum RangeDragKinds
	{
		RangeDragNone = 0,
		RangeDragStart = 1,
		RangeDragEnd = 2,
		RangeDragMove = 3
	};

	enum OffsetFormats
	{
		OffsetFormatHex = 0,
		OffsetFormatDec = 1,
		OffsetFormatMillis = 2
	};

	static constexpr ux_int32 MAIN_MENU_ID = 4;
	static constexpr ux_int32 ADVANCED_MENU_ID = 5;
	static constexpr ux_int32 PROTRACKER_MENU_ID = 6;
	static constexpr ux_int32 GENERATORS_MENU_ID = 7;
	// The main menu's entries that open the three other menus.
	static constexpr ux_int32 SUBMENU_ENTRY_ID = 0xFFFF;
	// The closest zoom once a sample has been shown; 1 before.
	static constexpr float MIN_SCALE = 0.05f;
	// Pixels around a loop marker's column that still pick it, each way.
	static constexpr ux_int32 MARKER_PICK_RADIUS = 7;
	static constexpr ux_int32 LOOP_MARKER_SIZE = 6;
	// The bytes of the view state the editor keeps with each undo step.
	static constexpr ux_int32 UI_STATE_SIZE = 20;

	SampleEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* owner, const UxPoint& location,
	                    const UxSize& size, bool border = true);
	~SampleEditorControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Neither recomputes the waveform's size: the panel never resizes the
	// view.
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	// To one pixel inside the top-left corner.
	void translateCoordinates(UxPoint& point) const override;
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification) override;

	void attachSampleEditor(SampleEditor* editor);
	SampleEditor* getSampleEditor() const { return sampleEditor; }
	// Forgets the editor's undo steps.
	void reset();

	// Zoom and scroll; each does nothing for an empty sample. A position of
	// -1 zooms around the first visible sample.
	void zoomIn(float factor = 0.5f, ux_int32 samplePosition = -1);
	void zoomOut(float factor = 2.0f, ux_int32 samplePosition = -1);
	void showAll();
	void showRange();
	bool canZoomOut() const;
	// The first visible sample.
	ux_int32 getCurrentPosition() const;
	// Samples in view, at most the length; 0 for an empty sample.
	ux_int32 getCurrentDisplayRange() const;
	// The sample's width in pixels at this scale; 1 without a sample.
	ux_int32 getMaxWidth() const;
	ux_int32 getVisibleLength() const;
	// Samples per pixel that show the whole sample (or length values).
	float calcScale() const;
	float calcScale(ux_int32 length) const;
	void adjustScrollbars();
	// The editor's validate; with relayout, the zoom and scroll made to fit
	// the sample again (with refit, fitted first).
	void validate(bool relayout = true, bool refit = false);

	float getScale() const { return xScale; }
	float getMinScale() const { return minScale; }
	ux_int32 getScrollOffset() const { return startPos; }
	ux_int32 getVisibleWidth() const { return visibleWidth; }
	ux_int32 getVisibleHeight() const { return visibleHeight; }
	ux_int32 getScrollMargin() const { return scrollDist; }

	// Range: every sample, or none; with notify, event 34 to the owner.
	void rangeAll(bool notify = false);
	void rangeClear(bool notify = false);
	// One sample either way, never below 0; then validated.
	void increaseRangeStart();
	void decreaseRangeStart();
	void increaseRangeEnd();
	void decreaseRangeEnd();
	// Both ends set and apart, or a range edge or move being dragged.
	bool hasValidSelection() const;

	// The loop as shown: while a loop marker is dragged the dragged loop,
	// inside the sample; otherwise the editor's.
	ux_int32 getRepeatStart() const;
	ux_int32 getRepeatLength() const;

	// The sample under a screen point, 0..length.
	ux_int32 positionToSample(UxPoint point) const;

	// Pointer operations, for the panel and for tests.
	void startMarkerDragging(const UxPoint* point);
	void endMarkerDragging();
	bool hitsLoopstart(const UxPoint* point) const;
	bool hitsLoopend(const UxPoint* point) const;
	void drawSample(const UxPoint& point);
	ux_int32 getMarkerDragState() const { return selecting; }
	ux_int32 getRangeDragKind() const { return resizing; }

	// The context menu at a screen point; with onlyInsideWaveform nothing
	// opens right of or below the waveform.
	void invokeContextMenu(const UxPoint& where, bool onlyInsideWaveform = true);
	void executeMenuCommand(ux_int32 commandId);
	void hideContextMenu();
	bool contextMenuVisible() const;
	UxContextMenu* getMainMenu() const { return editMenu; }
	UxContextMenu* getAdvancedMenu() const { return subMenuAdvanced; }
	UxContextMenu* getProtrackerMenu() const { return subMenuPT; }
	UxContextMenu* getGeneratorsMenu() const { return subMenuGenerators; }

	// Opens the tool's dialog filled with the values entered last time;
	// true.
	bool invokeToolParameterDialog(SampleToolTypes type);
	// Runs the tool with the open dialog's values and remembers them; false
	// without a sample (or without that tool's dialog).
	bool invokeTool(SampleToolTypes type);
	UxDialogBase* getToolDialog() const { return toolDialog; }
	SampleEditorControlLastValues& getLastValues() { return lastValues; }

	// Painted whenever some channel plays inside the visible part.
	bool showMarksVisible() const;
	ShowMark* getShowMarks() { return showMarks.data(); }
	ux_int32 getNumShowMarks() const { return (ux_int32)showMarks.size(); }
	void clearShowMarks();

	// "999ms", "1.050s", "1m5.004s".
	static void formatMillis(char* buffer, unsigned milliseconds);
	void signalWaitState(bool wait);
	// A loop marker: a triangle of size + 1 rows, 2 * size + 1 pixels at
	// its wide row, pointing down (wide row on top) or up.
	void drawLoopMarker(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 y, bool down, ux_int32 size) const;

	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }
	const UxColor* getBorderColor() const { return borderColorInUse; }
	void setDrawMode(bool mode) { drawMode = mode; }
	bool getDrawMode() const { return drawMode; }
	// The note the time display assumes the sample plays at (0 C-4).
	void setRelativeNote(ux_int32 note) { relativeNote = note; }
	ux_int32 getRelativeNote() const { return relativeNote; }
	void setOffsetFormat(ux_uint32 format) { offsetFormat = format; }
	ux_uint32 getOffsetFormat() const { return offsetFormat; }
	UxScrollbar* getScrollbar() const { return scrollbar; }

private:
	UxColor backgroundColor;
	bool border;
	UxColor borderColor;
	const UxColor* borderColorInUse;

	UxScrollbar* scrollbar;
	UxControl* caughtControl;
	bool caughtByLeft;
	bool caughtByRight;

	UxContextMenu* editMenu;
	UxContextMenu* subMenuAdvanced;
	UxContextMenu* subMenuGenerators;
	UxContextMenu* subMenuPT;

	ux_int32 selectionStartNew;
	ux_int32 selectionEndNew;
	ux_int32 selectionDragPivot;
	ux_int32 currentRepeatStart;
	ux_int32 currentRepeatLength;

	std::vector<ShowMark> showMarks;

	float xScale;
	float minScale;
	ux_int32 startPos;
	ux_int32 visibleWidth;
	ux_int32 visibleHeight;
	ux_int32 scrollDist;

	ux_int32 selecting;
	ux_int32 resizing;
	bool drawMode;
	bool hasDragged;
	ux_int32 mouseDownCounter;

	SampleEditor* sampleEditor;
	ux_int32 relativeNote;
	ux_uint32 offsetFormat;

	UxDialogBase* toolDialog;
	ToolHandlerResponder* toolHandlerResponder;
	SampleEditorControlLastValues lastValues;

	// A pixel or sample count worked out in double, held inside what an
	// int holds comfortably before it becomes one.
	static ux_int32 toInt(double value);

	UxPoint scrollbarLocation() const;
	void buildMenus();
	bool isEmptySample() const;
	bool isEditableSample() const;
	ux_int32 sampleLength() const;
	void fitZoom();
	ux_int32 scrollSpan() const { return getMaxWidth() - visibleWidth; }
	// The view from this first visible sample at this scale; the bar
	// follows.
	void placeView(double start, float scale);
	void setBarFromOffset();
	void scrollBy(ux_int32 pixels);
	void scrolled(EEventDescriptor id);
	void fetchUIState();
	void updateUIState();
	void reportViewNotice();
	// The editor's selection [a, b): both in 0..length, b at least a;
	// false without an end set.
	bool orderedSelection(ux_int32& a, ux_int32& b) const;
	bool loopColumn(ux_int32 sample, ux_int32& column) const;

	void updateMenuStates();

	void leftPress(UxEvent* event);
	void leftDrag(UxEvent* event);
	void leftRepeat(UxEvent* event);
	void leftRelease(UxEvent* event);
	void rightPress(UxEvent* event);
	void rightRelease(UxEvent* event);
	void pointerMove(const UxEvent* event);
	void wheel(UxEvent* event);
	void releaseCaught(UxEvent* event);
	void applyPendingRange();
	void clearPendingRange();
	void applyDrag(const UxPoint& point);
	void dragLoop(ux_int32 sample, ux_uint32 modifiers);
	void openMenuFromPointer(const UxPoint& point);
	void setCursor(MouseCursorTypes type);
	MouseCursorTypes hoverCursor(const UxPoint& point) const;

	ux_int32 sampleColumn(double sample) const;
	void paintSelectionBand(UxGraphicsAbstract* graphics) const;
	void paintFrame(UxGraphicsAbstract* graphics) const;
	void paintWaveform(UxGraphicsAbstract* graphics) const;
	void paintShowMarks(UxGraphicsAbstract* graphics) const;
	void paintLoop(UxGraphicsAbstract* graphics) const;
	void paintOffsets(UxGraphicsAbstract* graphics) const;
	void formatOffset(char* buffer, ux_int32 value) const;

	bool runTool(SampleToolTypes type);
	void openValueDialog(SampleToolTypes type);
	void openResampleDialog();
	void openEQDialog(bool tenBands);
	void openNoiseDialog();
};

#endif
