/*
 * Runs the envelope view's frame: it owns the scrollbar, the edit and Advanced context menus, the
 * scale dialog and that dialog's responder, and it keeps the zoom scale and the scroll offset.
 * Every edit goes to the attached EnvelopeEditor. The view registers as that editor's listener and
 * answers its notifications by resetting or resizing the scrollbar, reporting EventViewNotice to
 * its owner and repainting. adjustScrollbars ties the scale, the envelope's width and the bar
 * together, and the scroll offset and the bar position are kept in step. Menu entries arrive
 * through handleEvent and either act on the editor or open the value dialog, whose Okay returns
 * through ToolHandlerResponder to invokeTool.
 */
#include "app/views/EnvelopeEditorControl.h"

#include "app/dialogs/DialogWithValues.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/ScrollFraction.h"
#include "editing/EnvelopeEditor.h"
#include "editing/FilterParameters.h"

#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"
#include "ui/UxScrollbar.h"

#include <algorithm>
#include <string>

namespace
{
// The scrollbar's whole range. Bar sizes and positions are fractions of it, so a position of ONE /
// 2 means halfway along the track.
constexpr ux_int32 ONE = SCROLL_FRACTION_ONE;
// The scrollbar runs along the bottom, 11 pixels from the lower edge.
constexpr ux_int32 SCROLLBAR_FROM_BOTTOM = 11;
// The graph leaves 5 pixels of the width and 15 of the height to the
// border, its origin and the scrollbar.
constexpr ux_int32 WIDTH_MARGIN = 5;
constexpr ux_int32 HEIGHT_MARGIN = 15;
// The separator entries are a row of 12 copies of this glyph.
constexpr ux_int32 SEPARATOR_LENGTH = 12;
constexpr unsigned char SEPARATOR_GLYPH = 0xC4;
// Scale dialog: a percentage of 0 to 100 times, two decimals.
constexpr float SCALE_MINIMUM = 0.0f;
constexpr float SCALE_MAXIMUM = 10000.0f;
constexpr ux_int32 SCALE_DECIMALS = 2;
constexpr float SCALE_UNCHANGED = 100.0f;
// Negative means no value has been entered yet, so the dialog opens at SCALE_UNCHANGED.
constexpr float NO_SCALE_VALUE = -1.0f;

// Maps a condition to a menu entry state: greyed when true, and 0 (the normal state) when false.
ux_uint32 greyedIf(bool condition)
{
	return condition ? UxMenu::STATE_GREYED : 0;
}
}

// --- construction -------------------------------------------------------------

EnvelopeEditorControl::EnvelopeEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                             const UxPoint& location, const UxSize& size, bool border) :
	UxControl(id, screen, listener, location, size),
	borderColor(192, 192, 192),
	backgroundColor(0, 0, 0),
	border(border),
	borderColorInUse(&borderColor),
	scrollbar(nullptr),
	caughtControl(nullptr),
	caughtByLeft(false),
	caughtByRight(false),
	editMenu(nullptr),
	advancedMenu(nullptr),
	editor(nullptr),
	envelopeType(0),
	currentPosition(-1, -1),
	scale(DEFAULT_SCALE),
	scrollOffset(0),
	visibleWidth(size.width - WIDTH_MARGIN),
	visibleHeight(size.height - HEIGHT_MARGIN),
	hasDragged(false),
	holdCounter(0),
	toolDialog(nullptr),
	toolResponder(nullptr),
	lastScaleValue(NO_SCALE_VALUE)
{
	// The scrollbar spans the width minus one pixel, and the view is its listener, so its events
	// come back through handleEvent into scrolled.
	scrollbar = new UxScrollbar(0, screen, this, scrollbarLocation(), size.width - 1, true);
	scrollbar->setOwner(this);
	// This runs before any editor is attached, so getMaxWidth returns the visible width and the
	// bar fills the track.
	adjustScrollbars();
	// One cleared mark per player channel. The vector's size never changes afterwards, so
	// getShowMarks stays valid for the view's lifetime.
	showMarks.assign(TrackerConfig::maximumPlayerChannels, ShowMark::cleared());
	buildMenus();
	// The responder holds a reference to this view, so the view must outlive any dialog that uses
	// it.
	toolResponder = new ToolHandlerResponder(*this);
}

EnvelopeEditorControl::~EnvelopeEditorControl()
{
	// Unregister from the editor so that it sends no further notifications to a destroyed view.
	if (editor)
		editor->removeNotificationListener(this);
	delete toolResponder;
	delete toolDialog;
	delete scrollbar;
	delete editMenu;
	delete advancedMenu;
}

UxPoint EnvelopeEditorControl::scrollbarLocation() const
{
	return UxPoint(location.x, location.y + size.height - SCROLLBAR_FROM_BOTTOM);
}

void EnvelopeEditorControl::buildMenus()
{
	// Both separator entries share this string, because addEntry is given only its character
	// pointer while the string is alive.
	const std::string separator(SEPARATOR_LENGTH, (char)SEPARATOR_GLYPH);
	// The Advanced menu is built first, because the edit menu's last entry needs it as its
	// submenu.
	advancedMenu = new UxContextMenu(ADVANCED_MENU_ID, screen, this, UxPoint(0, 0), TrackerConfig::colorThemeMain,
	                                 false);
	advancedMenu->setSubMenu(true);
	advancedMenu->addEntry("Scale X", MenuCommandScaleX);
	advancedMenu->addEntry("Scale Y", MenuCommandScaleY);

	editMenu = new UxContextMenu(EDIT_MENU_ID, screen, this, UxPoint(0, 0), TrackerConfig::colorThemeMain, true);
	editMenu->addEntry("Undo", MenuCommandUndo);
	editMenu->addEntry("Redo", MenuCommandRedo);
	editMenu->addEntry(separator.c_str(), UxMenu::SEPARATOR_ID);
	editMenu->addEntry("Copy", MenuCommandCopy);
	editMenu->addEntry("Paste", MenuCommandPaste);
	editMenu->addEntry(separator.c_str(), UxMenu::SEPARATOR_ID);
	editMenu->addEntry("Advanced   \x10", ADVANCED_ENTRY_ID, advancedMenu);
}

// --- geometry -----------------------------------------------------------------

void EnvelopeEditorControl::setSize(const UxSize& newSize)
{
	// The visible width and height keep their construction values; only the scrollbar follows the
	// new width.
	UxControl::setSize(newSize);
	scrollbar->setSize((ux_uint32)(size.width - 1));
}

void EnvelopeEditorControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	// The scrollbar is placed in screen coordinates, so it has to move with the view.
	scrollbar->setLocation(scrollbarLocation());
}

void EnvelopeEditorControl::translateCoordinates(UxPoint& point) const
{
	// After this, (0, 0) is the graph's top-left corner and y still grows downwards. Callers flip
	// y with visibleHeight - y to get values that grow upwards.
	point.x -= location.x + 2;
	point.y -= location.y + 2;
}

// The inner division is an integer one: the visible width spans whole
// ticks only at the scales whose tick count divides evenly.
double EnvelopeEditorControl::calcXScale() const
{
	// The integer division truncates the tick count. With a visible width of 379: at scale 256
	// there are 96 ticks, about 3.95 pixels each; at scale 16 there are 6; at scale 100 the exact
	// 37.5 becomes 37.
	return (double)visibleWidth / ((scale * BASE_RANGE) / 256);
}

double EnvelopeEditorControl::calcYScale() const
{
	// The full value range of 0 to 256 fills the visible height.
	return (double)visibleHeight / VALUE_RANGE;
}

ux_int32 EnvelopeEditorControl::getMaxWidth() const
{
	// A negative extent (no editor, or no point) falls back to the visible width. For example, an
	// extent of 192 ticks at about 3.95 pixels per tick gives a width of 758 pixels.
	const ux_int32 extent = editor ? editor->getHorizontalExtent() : -1;
	return extent >= 0 ? (ux_int32)(calcXScale() * extent) : visibleWidth;
}

// --- editor -------------------------------------------------------------------

TEnvelope* EnvelopeEditorControl::getEnvelope() const
{
	return editor ? editor->getEnvelope() : nullptr;
}

void EnvelopeEditorControl::attachEnvelopeEditor(EnvelopeEditor* newEditor)
{
	// Passing null detaches the view: it stops listening to the old editor and keeps no envelope.
	if (editor)
		editor->removeNotificationListener(this);
	editor = newEditor;
	if (editor)
		editor->addNotificationListener(this);
	// The new envelope may be wider or narrower, so the bar is resized.
	adjustScrollbars();
}

void EnvelopeEditorControl::reset()
{
	if (editor)
		editor->reset();
	// Play marks refer to the old state, so they are cleared along with the editor's history.
	clearShowMarks();
}

void EnvelopeEditorControl::editorNotification(EditorBase* /*sender*/, EditorBase::EditorNotifications notification)
{
	switch (notification)
	{
	case EditorBase::NotificationDestroy:
		// The envelope belonged to that editor's document: it goes too.
		editor = nullptr;
		break;
	case EditorBase::NotificationReload:
		// Another envelope starts at its beginning; the bar, which the
		// offset follows, goes there too.
		scrollOffset = 0;
		scrollbar->setBarPosition(0, false);
		clearShowMarks();
		adjustScrollbars();
		break;
	case EditorBase::NotificationUndoRedo:
	case EditorBase::NotificationChanges:
	{
		// An undo can remove points, so the selection is pulled back into range before anything
		// reads it.
		if (notification == EditorBase::NotificationUndoRedo)
			validate();
		// Paste and the x scale change the envelope's width as a drag does.
		adjustScrollbars();
		UxEvent notice(EventViewNotice);
		report(&notice);
		notifyChanges();
		// With lazy updates the editor's owner decides when to repaint.
		if (editor && !editor->lazyUpdateNotifications)
			repaint();
		break;
	}
	default:
		break;
	}
}

void EnvelopeEditorControl::validate()
{
	const TEnvelope* envelope = getEnvelope();
	// For example, with 3 points and point 5 selected, the selection becomes 2; with no points it
	// becomes -1, which selects nothing.
	if (envelope && editor->selectedPoint >= envelope->pointCount)
		editor->selectedPoint = envelope->pointCount - 1;
}

// --- zoom and scrolling -------------------------------------------------------

void EnvelopeEditorControl::setScale(ux_int32 newScale)
{
	// Doubling 1024 or halving 16 gives a value outside the range, so the wheel simply stops at
	// either limit.
	if (newScale < MIN_SCALE || newScale > MAX_SCALE)
		return;
	scale = newScale;
	adjustScrollbars();
}

// The bar covers the visible part of the envelope's width and keeps its
// place relative to its new size; the scroll offset follows the bar. An
// envelope no wider than the graph (all points at tick 0 included) fills
// the track and does not scroll.
void EnvelopeEditorControl::adjustScrollbars()
{
	const ux_int32 oldSize = scrollbar->getBarSize();
	const ux_int32 newSize = scrollFraction(visibleWidth, getMaxWidth(), ONE);
	scrollbar->setBarSize(newSize, false);
	// On the first call the old size is 0 and the bar keeps its position. Otherwise the position
	// is scaled by the size ratio, so a bar at a quarter of the track that halves in size moves to
	// an eighth.
	if (oldSize > 0)
		scrollbar->setBarPosition(
			scrollFraction((double)scrollbar->getBarPosition() * newSize / oldSize, ONE, 0), false);
	const ux_int32 span = scrollSpan();
	// For example, a bar halfway along a span of 379 extra pixels gives an offset of 189.
	scrollOffset = span > 0 ? (ux_int32)((double)scrollbar->getBarPosition() / ONE * span) : 0;
}

void EnvelopeEditorControl::scrolled(EEventDescriptor id)
{
	const ux_int32 span = scrollSpan();
	switch (id)
	{
	case EventScrollbarStepBack:
		// A step moves by one pixel and stops at 0; the bar position is then recomputed from the
		// offset.
		if (scrollOffset > 0)
			scrollOffset--;
		scrollbar->setBarPosition(scrollFraction(scrollOffset, span, 0), false);
		break;
	case EventScrollbarStepForward:
		// Steps forward only while the graph's right edge lies short of the envelope's width.
		if (visibleWidth + scrollOffset < getMaxWidth())
			scrollOffset++;
		scrollbar->setBarPosition(scrollFraction(scrollOffset, span, 0), false);
		break;
	case EventScrollbarMoved:
		// With no hidden width (span 0 or less) the view never scrolls.
		scrollOffset = span > 0 ? (ux_int32)((double)span * scrollbar->getBarPosition() / ONE) : 0;
		break;
	default:
		break;
	}
}

int EnvelopeEditorControl::handleEvent(UxObject* sender, UxEvent* event)
{
	if (sender == scrollbar)
		scrolled(event->getID());
	else if ((sender == editMenu || sender == advancedMenu) && event->getID() == EventAction)
	{
		// Returns without repainting; the command's own effects bring the editor's notifications
		// or open a dialog.
		executeMenuCommand(event->getInt());
		return 0;
	}
	repaint();
	return 0;
}

void EnvelopeEditorControl::clearShowMarks()
{
	for (ShowMark& mark : showMarks)
		mark = ShowMark::cleared();
}

bool EnvelopeEditorControl::hasShowMarks() const
{
	for (const ShowMark& mark : showMarks)
	{
		if (mark.position != ShowMark::NO_POSITION)
			return true;
	}
	return false;
}

// --- menus --------------------------------------------------------------------

void EnvelopeEditorControl::invokeContextMenu(const UxPoint& screenPoint)
{
	UxPoint local = screenPoint;
	translateCoordinates(local);
	// Points to the right of or below the graph, where the scrollbar and the margin lie, open no
	// menu.
	if (local.x > visibleWidth || local.y > visibleHeight)
		return;
	// The menu takes the pointer from here: a point drag ends now, one undo
	// step, so that a release in the menu leaves no drag behind.
	if (editor && editor->isDragging())
		editor->endSelectionDragging();
	editMenu->setLocation(screenPoint);
	// The states are refreshed just before the menu shows, so the greying reflects the clipboard
	// and the undo history at that moment.
	updateMenuStates();
	screen->setContextMenuControl(editMenu, true);
}

// Every entry is greyed that would do nothing: without an editor or an
// envelope nothing applies.
void EnvelopeEditorControl::updateMenuStates()
{
	const bool noEnvelope = !getEnvelope();
	UxMenu* menu = editMenu->getMenu();
	menu->setState(MenuCommandUndo, greyedIf(!editor || !editor->hasUndoStep()));
	menu->setState(MenuCommandRedo, greyedIf(!editor || !editor->hasRedoStep()));
	// Paste needs a target envelope as well as a copy on the clipboard.
	menu->setState(MenuCommandPaste, greyedIf(noEnvelope || !EnvelopeEditor::ClipBoard::getInstance().holdsCopy()));
	menu->setState(MenuCommandCopy, greyedIf(!editor || !editor->canCopy()));
	const bool noPoints = !editor || editor->isEmptyEnvelope();
	// Scaling needs at least one point, so both scale entries are greyed together.
	advancedMenu->getMenu()->setState(MenuCommandScaleX, greyedIf(noPoints));
	advancedMenu->getMenu()->setState(MenuCommandScaleY, greyedIf(noPoints));
}

void EnvelopeEditorControl::executeMenuCommand(ux_int32 commandID)
{
	// Without an editor every command, including the two dialogs, is ignored.
	if (!editor)
		return;
	switch (commandID)
	{
	case MenuCommandCopy:
	{
		editor->makeCopy();
		// Copy leaves the envelope unchanged and sends no change notification, so the owner is
		// told here directly.
		UxEvent notice(EventViewNotice);
		report(&notice);
		break;
	}
	case MenuCommandPaste:
		editor->pasteCopy();
		break;
	case MenuCommandUndo:
		editor->undo();
		break;
	case MenuCommandRedo:
		editor->redo();
		break;
	case MenuCommandScaleX:
		invokeToolParameterDialog(EnvelopeToolTypeScaleX);
		break;
	case MenuCommandScaleY:
		invokeToolParameterDialog(EnvelopeToolTypeScaleY);
		break;
	default:
		break;
	}
}

// --- scale dialog -------------------------------------------------------------

ux_int32 EnvelopeEditorControl::invokeToolParameterDialog(EnvelopeToolTypes type)
{
	// Any earlier dialog is discarded, so at most one exists at a time.
	delete toolDialog;
	toolDialog = nullptr;
	// The responder records the tool type before the dialog opens, so Okay later runs the matching
	// scale.
	toolResponder->setToolType(type);
	const char* caption =
		type == EnvelopeToolTypeScaleX ? "Scale envelope along x-axis" : "Scale envelope along y-axis";
	toolDialog = new DialogWithValues(screen, toolResponder, UxDialogBase::SYSTEM_DIALOG_ID, caption,
	                                  DialogWithValues::ValueStyleEnterOneValue);
	toolDialog->setValueOneCaption("Enter scale in percent:");
	toolDialog->setValueOneRange(SCALE_MINIMUM, SCALE_MAXIMUM, SCALE_DECIMALS);
	const float start = lastScaleValue < 0.0f ? SCALE_UNCHANGED : lastScaleValue;
	// The dialog opens at the last value entered, or at 100 percent the first time, kept within 0
	// to 10000.
	toolDialog->setValueOne(std::min(std::max(start, SCALE_MINIMUM), SCALE_MAXIMUM));
	toolDialog->updateListBoxes();
	toolDialog->show(true);
	return 1;
}

ux_int32 EnvelopeEditorControl::invokeTool(EnvelopeToolTypes type)
{
	// Nothing is done without an envelope, or when no dialog was ever opened.
	if (!getEnvelope() || !toolDialog)
		return 0;
	lastScaleValue = toolDialog->getValueOne();
	FilterParameters parameters(1);
	// The percentage becomes a factor: 150 percent becomes 1.5, and 100 percent becomes 1.0, which
	// leaves the envelope as it is.
	parameters.setParameter(0, lastScaleValue / 100.0f);
	if (type == EnvelopeToolTypeScaleX)
		editor->tool_xScaleEnvelope(&parameters);
	else if (type == EnvelopeToolTypeScaleY)
		editor->tool_yScaleEnvelope(&parameters);
	return 0;
}

ux_int32 EnvelopeEditorControl::ToolHandlerResponder::ActionOkay(UxObject* /*sender*/)
{
	// The tool type is the one recorded when the dialog opened.
	view.invokeTool(toolType);
	return 0;
}

ux_int32 EnvelopeEditorControl::ToolHandlerResponder::ActionCancel(UxObject* /*sender*/)
{
	// Cancel applies nothing and keeps the earlier lastScaleValue.
	return 0;
}
