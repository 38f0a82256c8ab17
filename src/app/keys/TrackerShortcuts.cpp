// Every key-down and key-up passes here before any control sees it: a
// message box's Return and Escape, the binding table of the edit mode, the
// keys of the Fasttracker II layout that go straight to the pattern view,
// and notes. An event is consumed by cancelling it.
#include "app/screen/Tracker.h"

#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/sections/SectionAbstract.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionTranspose.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "base/KeyModifiers.h"
#include "base/UxEvent.h"
#include "base/VirtualKeys.h"

#include "quibbplay/model/XModule.h"

#include <cassert>

namespace
{
	constexpr ux_uint32 NONE = 0;
	constexpr ux_uint32 ALT = KeyModifierAlt;
	constexpr ux_uint32 SHIFT = KeyModifierShift;
	constexpr ux_uint32 CTRL = KeyModifierCtrl;

	// The PC scan codes of the letter rows Q to I and A to K, and of the
	// key left of 1.
	constexpr ux_uint16 SCAN_Q = 16;
	constexpr ux_uint16 SCAN_I = 23;
	constexpr ux_uint16 SCAN_A = 30;
	constexpr ux_uint16 SCAN_K = 37;
	constexpr ux_uint16 SCAN_GRAVE = 41;

	constexpr ux_int32 BUTTON_OKAY = 31000;
	constexpr ux_int32 BUTTON_NO = 31001;
	constexpr ux_int32 BUTTON_CANCEL = 31002;

	ux_uint16 virtualKeyOf(const UxEvent& event) { return event.getWord(0); }
	ux_uint16 scanCodeOf(const UxEvent& event) { return event.getWord(1); }

	// The keys a box answers: Return its Okay or Yes, Escape its No or
	// Cancel.
	bool answers(ux_uint16 key, ux_int32 id)
	{
		return (key == VK_RETURN && id == BUTTON_OKAY) ||
		       (key == VK_ESCAPE && (id == BUTTON_NO || id == BUTTON_CANCEL));
	}

	bool isVerticalKey(ux_uint16 key)
	{
		return key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
	}

	bool isBlockKey(ux_uint16 key)
	{
		return key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' || key == 'Z';
	}
}

void simulateMouseClickEvent(UxControl* control)
{
	const UxPoint centre(control->getLocation().x + control->getSize().width / 2,
	                     control->getLocation().y + control->getSize().height / 2);
	UxEvent down(EventLeftButtonDown, centre);
	control->dispatchEvent(&down);
	UxEvent up(EventLeftButtonUp, centre);
	control->dispatchEvent(&up);
}

void Tracker::processShortcuts(UxEvent* event)
{
	if (processMessageBoxShortcuts(event) || processFileListReturn(event))
		return;
	if (editMode == EditModeDefault)
		processShortcutsQuibbTracker(event);
	else
	{
		assert(editMode == EditModeFastTracker2);
		processShortcutsFastTracker(event);
	}
}

// The event goes on to the box either way: its buttons answer clicks only.
bool Tracker::processMessageBoxShortcuts(UxEvent* event)
{
	UxControl* modal = trackerScreen->getModalControl();
	if (!modal || !modal->isContainer() || event->getID() != EventKeyPress)
		return false;
	const UxSimpleVector<UxControl>& children = static_cast<UxContainer*>(modal)->getControls();
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		// A field being edited takes Return and Escape itself.
		if (children.get(i)->isListBox() && static_cast<UxListBox*>(children.get(i))->isEditing())
			return true;
	}
	const ux_uint16 key = virtualKeyOf(*event);
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (answers(key, children.get(i)->getID()))
		{
			simulateMouseClickEvent(children.get(i));
			return true;
		}
	}
	return false;
}

// The list box takes Return only to end an edit, and the key tables play
// with it: in the file list it opens the entry as a double click does, in
// both layouts.
bool Tracker::processFileListReturn(UxEvent* event)
{
	if (event->getID() != EventKeyPress || virtualKeyOf(*event) != VK_RETURN || getKeyModifier() != NONE ||
	    isModal())
		return false;
	if (!sectionDiskMenu->isShowingListsBeside() || !sectionDiskMenu->isFileBrowserVisible() ||
	    !sectionDiskMenu->fileBrowserHasFocus())
		return false;
	event->cancel();
	sectionDiskMenu->handleLoadOrStep();
	return true;
}

// ----- The system's own layout.

void Tracker::processShortcutsQuibbTracker(UxEvent* event)
{
	const ux_uint16 key = virtualKeyOf(*event);
	if (event->getID() == EventKeyRelease)
	{
		if (key == VK_SPACE)
			getPlayerLogic().finishTraceAndRowPlay();
		else
			getRecorderLogic().sendNoteUpToPatternEditor(event, noteOfKey(*event), patternEditorControl);
		return;
	}
	if (event->getID() != EventKeyPress)
		return;
	const ux_uint32 modifiers = getKeyModifier();
	// Plain F-keys choose octaves in the pattern view whatever has the
	// focus, and go on to the focused control as well.
	if (key >= VK_F1 && key <= VK_F12 && modifiers == NONE)
	{
		if (!trackerScreen->hasFocus(patternEditorControl))
			deliverToPatternView(event);
		return;
	}
	if (executeBinding(currentKeyBindings, key))
	{
		if (!isActiveEditing())
			event->cancel();
		return;
	}
	if (modifiers != NONE)
		return;
	// In the own layout typing picks names in the disk panel's browser.
	if (editMode == EditModeDefault && sectionDiskMenu->isFileBrowserVisible() &&
	    sectionDiskMenu->fileBrowserHasFocus())
		return;
	getRecorderLogic().sendNoteDownToPatternEditor(event, noteOfKey(*event), patternEditorControl);
}

ux_int32 Tracker::noteOfKey(const UxEvent& event) const
{
	return patternEditorControl->ScanCodeToNote((ux_int16)scanCodeOf(event));
}

void Tracker::deliverToPatternView(UxEvent* event)
{
	patternEditorControl->dispatchEvent(event);
}

// ----- The Fasttracker II layout. While a text field is edited it leaves
// every key alone.

void Tracker::processShortcutsFastTracker(UxEvent* event)
{
	if (isActiveEditing())
		return;
	const bool modal = isModal();
	if (event->getID() == EventKeyRelease)
		processFastTrackerKeyUp(event, modal);
	else if (event->getID() == EventKeyPress && !processFastTrackerScanCode(event, modal))
		processFastTrackerKeyDown(event, modal);
}

// The mode-0 processing, then the pattern view gets the key only while
// editing is on; the focused view gets no editing key while it is off.
void Tracker::fastTrackerFallback(UxEvent* event)
{
	processShortcutsQuibbTracker(event);
	if (isModal())
		return;
	if (getRecorderLogic().recordMode)
	{
		deliverToPatternView(event);
		event->cancel();
	}
	else if (trackerScreen->hasFocus(patternEditorControl))
		event->cancel();
}

void Tracker::processFastTrackerKeyUp(UxEvent* event, bool modal)
{
	const ux_uint16 key = virtualKeyOf(*event);
	if (key != VK_SHIFT && key != VK_CONTROL && key != VK_LMENU)
		fastTrackerFallback(event);
	else if (!modal)
	{
		deliverToPatternView(event);
		event->cancel();
	}
}

// Alt with a letter of the two note rows, and the key left of 1, belong to
// the pattern view.
bool Tracker::processFastTrackerScanCode(UxEvent* event, bool modal)
{
	const ux_uint16 scanCode = scanCodeOf(*event);
	const ux_uint32 modifiers = getKeyModifier();
	const bool noteRow = (scanCode >= SCAN_Q && scanCode <= SCAN_I) || (scanCode >= SCAN_A && scanCode <= SCAN_K);
	const bool altNote = noteRow && modifiers == ALT && !modal;
	const bool grave = scanCode == SCAN_GRAVE && (modifiers == NONE || modifiers == SHIFT);
	if (!altNote && !grave)
		return false;
	deliverToPatternView(event);
	event->cancel();
	fastTrackerFallback(event);
	return true;
}

void Tracker::processFastTrackerKeyDown(UxEvent* event, bool modal)
{
	const ux_uint16 key = virtualKeyOf(*event);
	const ux_uint32 modifiers = getKeyModifier();
	if (key == VK_TAB || key == VK_SHIFT || key == VK_CONTROL || key == VK_LMENU)
	{
		if (!modal)
		{
			deliverToPatternView(event);
			event->cancel();
		}
	}
	else if (key == VK_SPACE)
	{
		if (modal)
			return;
		if (modifiers != NONE)
		{
			fastTrackerFallback(event);
			return;
		}
		// Space while playing only stops; while stopped it switches editing.
		const bool playing = playerController->isPlaying() || playerController->isPlayingPattern();
		getPlayerLogic().stopSong();
		if (!playing)
			eventKeyDownBinding_ToggleFT2Edit();
		event->cancel();
	}
	else if (key >= VK_PRIOR && key <= VK_DOWN)
	{
		if (!modal)
			fastTrackerCursorKey(event, modifiers);
	}
	else if (isBlockKey(key))
	{
		if (modifiers == (CTRL | ALT))
		{
			if (!modal)
			{
				deliverToPatternView(event);
				event->cancel();
			}
		}
		else if (modifiers == NONE || !modal)
			fastTrackerFallback(event);
	}
	else if (key == 'I' || key == 'M')
	{
		if (modal)
			return;
		if (modifiers == SHIFT || (key == 'M' && modifiers == (CTRL | SHIFT)))
		{
			deliverToPatternView(event);
			event->cancel();
		}
		else
			fastTrackerFallback(event);
	}
	else if (key >= VK_F3 && key <= VK_F6 && modifiers != NONE)
	{
		deliverToPatternView(event);
		event->cancel();
	}
	else if (key >= VK_F1 && key <= VK_F12)
		processShortcutsQuibbTracker(event);
	else
		fastTrackerFallback(event);
}

// Cursor keys: the view's movement and selection, Shift with the lists and
// the orders, Ctrl with the patterns.
void Tracker::fastTrackerCursorKey(UxEvent* event, ux_uint32 modifiers)
{
	const ux_uint16 key = virtualKeyOf(*event);
	if (modifiers == NONE || modifiers == ALT || modifiers == (ALT | SHIFT))
		deliverToPatternView(event);
	else if (modifiers == SHIFT && isVerticalKey(key))
		listBoxInstruments->dispatchEvent(event);
	else if (modifiers == SHIFT && key == VK_RIGHT)
		selectNextOrder(false);
	else if (modifiers == SHIFT && key == VK_LEFT)
		selectPreviousOrder(false);
	else if (modifiers == (CTRL | SHIFT) && isVerticalKey(key))
		listBoxSamples->dispatchEvent(event);
	else if (modifiers == CTRL && key == VK_LEFT)
		eventKeyDownBinding_PreviousPattern();
	else if (modifiers == CTRL && key == VK_RIGHT)
		eventKeyDownBinding_NextPattern();
	else
	{
		fastTrackerFallback(event);
		return;
	}
	event->cancel();
	fastTrackerFallback(event);
}

// ----- Stepping the order and instrument lists.

void Tracker::sendKeyDown(UxControl* control, ux_uint16 virtualKey)
{
	UxEvent event = UxEvent::key(EventKeyPress, virtualKey, 0, 0);
	control->dispatchEvent(&event);
}

void Tracker::selectNextOrder(bool wrap)
{
	const ux_int32 length = moduleEditor->getModule()->header.orderCount;
	if (wrap && getOrderListBoxIndex() == length - 1)
		setOrderListIndex(0);
	else
		sendKeyDown(listBoxOrderList, VK_DOWN);
}

void Tracker::selectPreviousOrder(bool wrap)
{
	const ux_int32 length = moduleEditor->getModule()->header.orderCount;
	if (wrap && getOrderListBoxIndex() == 0)
		setOrderListIndex(length - 1);
	else
		sendKeyDown(listBoxOrderList, VK_UP);
}

void Tracker::selectNextInstrument()
{
	sendKeyDown(listBoxInstruments, VK_DOWN);
}

void Tracker::selectPreviousInstrument()
{
	sendKeyDown(listBoxInstruments, VK_UP);
}

void Tracker::selectInstrument(ux_int32 index)
{
	moduleEditor->currentInstrumentIndex = index - 1;
	getPatternEditor()->currentInstrument = index;
	sectionTranspose->setCurrentInstrument(index, false);
	updateSamplesListBox(false);
	updateSampleEditorAndInstrumentSection(false);
	for (const std::unique_ptr<SectionAbstract>& section : sections)
		section->notifyInstrumentSelect(index);
}
