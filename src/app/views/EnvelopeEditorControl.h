// The graph of one volume or panning envelope: its points and the lines
// between them over a grid, the sustain point, the loop range and where
// each playing channel is. The left button picks and drags points (a long
// press opens the context menu), the wheel zooms, a horizontal scrollbar
// scrolls; the context menu offers undo, redo, copy, paste and the two
// scale tools, whose percentage a value dialog asks for. Every change goes
// through the attached EnvelopeEditor. To its owner the view sends event
// 34 after changes, undo, redo and Copy, and event 35 after changes, undo
// and redo, neither with a payload: the owner knows the view by its id.
#ifndef TRACKER_ENVELOPEEDITORCONTROL_H
#define TRACKER_ENVELOPEEDITORCONTROL_H

#include "app/views/ShowMark.h"
#include "editing/EditorBase.h"
#include "ui/DialogResponder.h"
#include "ui/UxControl.h"

#include <vector>

class DialogWithValues;
class EnvelopeEditor;
class UxContextMenu;
class UxScrollbar;
struct TEnvelope;

class EnvelopeEditorControl : public UxControl,
                              public EventListenerInterface,
                              public EditorBase::EditorNotificationListener
{
public:
	enum EnvelopeToolTypes
	{
		EnvelopeToolTypeNone = 0,
		EnvelopeToolTypeScaleX = 1,
		EnvelopeToolTypeScaleY = 2
	};

	// Runs the scale tool of the open dialog on Ok; both buttons close it.
	class ToolHandlerResponder : public DialogResponder
	{
	public:
		explicit ToolHandlerResponder(EnvelopeEditorControl& view) : view(view), toolType(EnvelopeToolTypeNone) {}

		ux_int32 ActionOkay(UxObject* sender) override;
		ux_int32 ActionCancel(UxObject* sender) override;

		void setToolType(EnvelopeToolTypes type) { toolType = type; }
		EnvelopeToolTypes getToolType() const { return toolType; }

	private:
		EnvelopeEditorControl& view;
		EnvelopeToolTypes toolType;
	};

	enum MenuCommands
	{
		MenuCommandCopy = 2,
		MenuCommandPaste = 3,
		MenuCommandUndo = 7,
		MenuCommandRedo = 8,
		MenuCommandScaleX = 99,
		MenuCommandScaleY = 100
	};

	static constexpr ux_int32 EDIT_MENU_ID = 4;
	static constexpr ux_int32 ADVANCED_MENU_ID = 5;
	// The edit menu's entry that opens the Advanced menu.
	static constexpr ux_int32 ADVANCED_ENTRY_ID = 0xFFFF;
	// Envelope ticks across the visible width at scale 256.
	static constexpr ux_int32 BASE_RANGE = 96;
	// The largest envelope value.
	static constexpr ux_int32 VALUE_RANGE = 256;
	static constexpr ux_int32 MIN_SCALE = 16;
	static constexpr ux_int32 MAX_SCALE = 1024;
	static constexpr ux_int32 DEFAULT_SCALE = 256;
	static constexpr ux_int32 MAX_TICK = 65535;
	// Pixels around a point that still pick it, each way.
	static constexpr ux_int32 PICK_RADIUS = 7;

	EnvelopeEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                      const UxSize& size, bool border = true);
	~EnvelopeEditorControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Neither recomputes the visible size: the owner never resizes the view.
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	// To the graph's origin, two pixels inside the top-left corner.
	void translateCoordinates(UxPoint& point) const override;
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification) override;

	void attachEnvelopeEditor(EnvelopeEditor* editor);
	EnvelopeEditor* getEnvelopeEditor() const { return editor; }
	// The envelope on show: the attached editor's, null without one. Read
	// through the editor every time, since the editor finds its envelope
	// again when the song's envelope lists grow and move it.
	TEnvelope* getEnvelope() const;
	// Forgets the editor's undo steps and the play marks.
	void reset();

	// 16..1024 (256 shows 96 ticks); other values are ignored. No repaint.
	void setScale(ux_int32 newScale);
	ux_int32 getScale() const { return scale; }

	// Set and read by the instrument panel (0 volume, 1 panning); the view
	// draws nothing from it.
	void setEnvelopeType(ux_int32 type) { envelopeType = type; }
	ux_int32 getEnvelopeType() const { return envelopeType; }

	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }

	// One mark a player channel, written directly by the application.
	ShowMark* getShowMarks() { return showMarks.data(); }
	ux_int32 getNumShowMarks() const { return (ux_int32)showMarks.size(); }
	void clearShowMarks();
	bool hasShowMarks() const;

	// Opens the scale dialog of the tool type; 1.
	ux_int32 invokeToolParameterDialog(EnvelopeToolTypes type);
	// Applies the open dialog's value (the responder's Okay); 0.
	ux_int32 invokeTool(EnvelopeToolTypes type);
	void executeMenuCommand(ux_int32 commandID);
	void invokeContextMenu(const UxPoint& screenPoint);

	// The point within the pick box of a position in pixels from the graph
	// origin (x scrolled, y upwards): the selected one first, else the first
	// by index; -1 for none.
	ux_int32 selectEnvelopePoint(ux_int32 x, ux_int32 y) const;
	// Pixels per tick and per value unit.
	double calcXScale() const;
	double calcYScale() const;
	// The envelope's width in pixels; the visible width without an editor
	// or a point.
	ux_int32 getMaxWidth() const;

	ux_int32 getScrollOffset() const { return scrollOffset; }
	ux_int32 getVisibleWidth() const { return visibleWidth; }
	ux_int32 getVisibleHeight() const { return visibleHeight; }
	// The readout in ticks and values; (-1, -1) for none.
	const UxPoint& getCurrentPosition() const { return currentPosition; }
	UxScrollbar* getScrollbar() const { return scrollbar; }
	UxContextMenu* getEditMenu() const { return editMenu; }
	UxContextMenu* getAdvancedMenu() const { return advancedMenu; }
	DialogWithValues* getToolDialog() const { return toolDialog; }
	float getLastScaleValue() const { return lastScaleValue; }

private:
	UxColor borderColor;
	UxColor backgroundColor;
	bool border;
	const UxColor* borderColorInUse;
	UxScrollbar* scrollbar;
	UxControl* caughtControl;
	bool caughtByLeft;
	bool caughtByRight;
	UxContextMenu* editMenu;
	UxContextMenu* advancedMenu;
	EnvelopeEditor* editor;
	ux_int32 envelopeType;
	UxPoint currentPosition;
	ux_int32 scale;
	ux_int32 scrollOffset;
	ux_int32 visibleWidth;
	ux_int32 visibleHeight;
	bool hasDragged;
	ux_int32 holdCounter;
	std::vector<ShowMark> showMarks;
	DialogWithValues* toolDialog;
	ToolHandlerResponder* toolResponder;
	float lastScaleValue;

	UxPoint scrollbarLocation() const;
	void buildMenus();
	void adjustScrollbars();
	ux_int32 scrollSpan() const { return getMaxWidth() - visibleWidth; }
	void validate();
	void scrolled(EEventDescriptor id);
	void updateMenuStates();
	bool isInGraph(const UxPoint& local) const;
	void updateCurrentPosition(const UxPoint& local);
	void setEnvelopePoint(ux_int32 index, ux_int32 x, ux_int32 y);

	void leftPress(UxEvent* event);
	void leftRelease(UxEvent* event);
	void leftDrag(UxEvent* event);
	void leftRepeat(UxEvent* event);
	void rightPress(UxEvent* event);
	void rightRelease(UxEvent* event);
	void pointerMove(const UxEvent* event);
	void wheel(UxEvent* event);
	void releaseCaught(UxEvent* event);

	// Drawing positions of a point.
	ux_int32 columnOf(ux_int32 tick) const;
	ux_int32 rowOf(ux_int32 value) const;
	void paintCentredText(UxGraphicsAbstract* graphics, const char* text, ux_int32 y) const;
	void paintGrid(UxGraphicsAbstract* graphics) const;
	void paintValueTicks(UxGraphicsAbstract* graphics) const;
	void paintLines(UxGraphicsAbstract* graphics, const TEnvelope& envelope) const;
	void paintShowMarks(UxGraphicsAbstract* graphics) const;
	void paintLoopMark(UxGraphicsAbstract* graphics, ux_int32 column, bool start) const;
	void paintDottedLine(UxGraphicsAbstract* graphics, ux_int32 column, ux_int32 firstRow) const;
	void paintPoints(UxGraphicsAbstract* graphics, const TEnvelope& envelope) const;
	void paintReadout(UxGraphicsAbstract* graphics) const;
};

#endif
