// The song displays of the main screen: each refresh writes one value from
// the document or the player into its control and repaints the control's
// container, pushing it only when asked. Before the screen is built there
// is nothing to write into, and a refresh does nothing.
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxTools.h"

#include "quibbplay/model/XModule.h"

using namespace MainScreenIDs;

namespace
{
	// The player keeps the main volume as 0..255; the screen shows 0..64.
	constexpr ux_int32 PLAYER_VOLUME_MAX = 255;
	constexpr ux_int32 SHOWN_VOLUME_MAX = 64;

	UxString hexText(ux_uint32 value, ux_uint32 digits)
	{
		// Nine bytes hold up to eight hex digits and a terminator. Zero-filling keeps the string
		// terminated when convertToHex writes fewer than nine bytes.
		char buffer[9] = {};
		UxTools::convertToHex(buffer, value, digits);
		return UxString(buffer);
	}

	UxString orderItem(const XModule& module, ux_int32 position)
	{
		// Gives two hex digits of the pattern played at that order position. The caller keeps
		// position below orderCount.
		return hexText(module.header.orders[position], 2);
	}
}

UxContainer* Tracker::getContainer(ux_int32 id) const
{
	// Returns null before the screen exists. The ID is taken to name a container.
	return trackerScreen ? static_cast<UxContainer*>(trackerScreen->getControlByID(id)) : nullptr;
}

UxControl* Tracker::getControlIn(ux_int32 containerId, ux_int32 id) const
{
	const UxContainer* container = getContainer(containerId);
	return container ? container->getControlByID(id) : nullptr;
}

void Tracker::showValue(ux_int32 containerId, ux_int32 id, ux_int32 value, bool hex, ux_uint32 digits)
{
	// A missing container or control makes the call do nothing.
	if (UxStaticText* text = static_cast<UxStaticText*>(getControlIn(containerId, id)))
		text->setValue(value, hex, digits, false);
}

void Tracker::repaintContainer(ux_int32 id, bool repaint, bool onlyWhenVisible)
{
	UxContainer* container = getContainer(id);
	// The jam and lists containers are refreshed with onlyWhenVisible, so a hidden one gets its
	// new values but is not painted.
	if (container && (!onlyWhenVisible || container->isVisible()))
		trackerScreen->paintControl(container, repaint);
}

void Tracker::updateSongTitle(bool repaint)
{
	UxListBox* field = static_cast<UxListBox*>(getControlIn(CONTAINER_TITLEAREA, LISTBOX_SONGTITLE));
	if (!field)
		return;
	// The buffer is zero-filled with room for a terminator, so a title of exactly TITLE_LENGTH
	// characters still ends in one.
	char title[ModuleEditor::TITLE_LENGTH + 1] = {};
	moduleEditor->getTitle(title, ModuleEditor::TITLE_LENGTH);
	// The title field is a one-item list box, rebuilt on each refresh with its edit limit kept at
	// TITLE_LENGTH.
	field->clear();
	field->addItem(title);
	field->setMaxEditSize((ux_int32)ModuleEditor::TITLE_LENGTH);
	repaintContainer(CONTAINER_TITLEAREA, repaint);
}

void Tracker::updateSongLength(bool repaint)
{
	const XModule& module = *moduleEditor->getModule();
	const ux_int32 length = module.header.orderCount;
	showValue(CONTAINER_ORDERLIST, STATICTEXT_SONGLENGTH, length, true, 2);
	if (listBoxOrderList)
	{
		// When the order count is unchanged, the items are rewritten in place. When orders were
		// added or removed, for example going from 5 to 6, the list is rebuilt between saveState
		// and restoreState, and the module editor's current order is selected again.
		if (listBoxOrderList->getNumItems() == length)
		{
			for (ux_int32 i = 0; i < length; i++)
				listBoxOrderList->updateItem(i, orderItem(module, i));
		}
		else
		{
			listBoxOrderList->saveState();
			listBoxOrderList->clear();
			for (ux_int32 i = 0; i < length; i++)
				listBoxOrderList->addItem(orderItem(module, i));
			listBoxOrderList->restoreState(false);
			listBoxOrderList->setSelectedIndex(moduleEditor->currentOrderIndex, false, true);
		}
	}
	repaintContainer(CONTAINER_ORDERLIST, repaint);
}

void Tracker::updateSongRepeat(bool repaint)
{
	showValue(CONTAINER_ORDERLIST, STATICTEXT_REPEAT, moduleEditor->getModule()->header.restartPosition, true, 2);
	repaintContainer(CONTAINER_ORDERLIST, repaint);
}

bool Tracker::updateSpeed(bool repaint)
{
	int bpm = 0, speed = 0;
	playerController->getSpeed(bpm, speed);
	const ux_int32 mainVolume = playerController->getSongMainVolume();
	// The three values are cached. When none has changed since the last call, nothing is written
	// or painted and false is returned.
	if (bpm == lastBPM && speed == lastSpeed && mainVolume == lastMainVolume)
		return false;
	lastBPM = bpm;
	lastSpeed = speed;
	lastMainVolume = mainVolume;
	showValue(CONTAINER_SPEED, STATICTEXT_SPEED, speed, false, 2);
	showValue(CONTAINER_SPEED, STATICTEXT_BPM, bpm, false, 3);
	// Scales 0..255 to 0..64 by integer division: 255 shows 64 (hex 40), and 128 shows 8192 / 255
	// = 32 (hex 20).
	showValue(CONTAINER_SPEED, STATICTEXT_MAINVOLUME, mainVolume * SHOWN_VOLUME_MAX / PLAYER_VOLUME_MAX, true, 2);
	repaintContainer(CONTAINER_SPEED, repaint);
	return true;
}

void Tracker::updatePatternAddAndOctave(bool repaint)
{
	if (patternEditorControl)
		showValue(CONTAINER_SPEED, STATICTEXT_ROWADD, patternEditorControl->rowAdd, false, 2);
	// The octave is shown one lower than currentOctave, so 5 shows as 4.
	showValue(CONTAINER_SPEED, STATICTEXT_OCTAVE, getPatternEditor()->currentOctave - 1, false, 2);
	repaintContainer(CONTAINER_SPEED, repaint);
}

void Tracker::updatePatternIndex(bool repaint)
{
	const ux_int32 pattern = moduleEditor->getCurrentPatternIndex();
	showValue(CONTAINER_PATTERN, STATICTEXT_PATTERN_INDEX, pattern, true, 2);
	// The pattern number appears twice, in the pattern container and on the jam page; the jam page
	// is painted only while visible.
	showValue(CONTAINER_JAM, STATICTEXT_JAM_PATTERN, pattern, true, 2);
	repaintContainer(CONTAINER_JAM, repaint, true);
	repaintContainer(CONTAINER_PATTERN, repaint);
}

void Tracker::updatePatternLength(bool repaint)
{
	showValue(CONTAINER_PATTERN, STATICTEXT_PATTERN_LENGTH, getPatternEditor()->getNumRows(), true, 3);
	repaintContainer(CONTAINER_PATTERN, repaint);
}

void Tracker::updateJamMenuOrder(bool repaint)
{
	showValue(CONTAINER_JAM, STATICTEXT_JAM_ORDER, getOrderListBoxIndex(), true, 2);
	repaintContainer(CONTAINER_JAM, repaint, true);
}

void Tracker::updatePatternEditorControl(bool repaint, bool noPaint)
{
	// The reload runs even when there is no pattern view.
	moduleEditor->reloadCurrentPattern();
	if (!patternEditorControl)
		return;
	if (getPatternEditor()->getPattern())
		patternEditorControl->editedOrderIndex = isEditingCurrentOrderlistPattern() ? getOrderListBoxIndex() : -1;
	if (!noPaint)
		trackerScreen->paintControl(patternEditorControl, repaint);
}

bool Tracker::isEditingCurrentOrderlistPattern() const
{
	return moduleEditor->isEditingOrderPosition(getOrderListBoxIndex());
}

void Tracker::updatePattern(bool update)
{
	updatePatternEditorControl(false, false);
	updatePatternIndex(false);
	updatePatternLength(false);
	if (update && trackerScreen)
		trackerScreen->update();
}

// The list keeps its selection and scroll position over the refill.
template<class Fill>
void Tracker::refillList(UxListBox* listBox, bool repaint, Fill fill)
{
	// A hidden lists container means the list is refilled but not painted.
	listBox->saveState();
	listBox->clear();
	fill();
	listBox->restoreState(true);
	const UxContainer* lists = getContainer(CONTAINER_LISTS);
	if (lists && lists->isVisible())
		trackerScreen->paintControl(listBox, repaint);
}

void Tracker::updateInstrumentsListBox(bool repaint)
{
	if (listBoxInstruments)
		refillList(listBoxInstruments, repaint, [this] { fillInstrumentListBox(listBoxInstruments); });
}

void Tracker::updateSamplesListBox(bool repaint)
{
	if (!listBoxSamples || !listBoxInstruments)
		return;
	// This reads the instruments list after any refill of it, so updateInstrumentsListBox must run
	// first when both change, as it does in updateSongInfo.
	const ux_int32 instrument = listBoxInstruments->getSelectedIndex();
	refillList(listBoxSamples, repaint, [this, instrument] { fillSampleListBox(listBoxSamples, instrument); });
	// Shows the instrument's 1-based number, or 0 when the selection is not a song instrument: row
	// 0 shows 01, and selection -1 shows 00.
	const ux_int32 shown = isSongInstrument(*moduleEditor, instrument) ? instrument + 1 : 0;
	showValue(CONTAINER_JAM, STATICTEXT_JAM_INSTRUMENT, shown, true, 2);
	showValue(CONTAINER_LISTS, STATICTEXT_SAMPLEHEADER_INSTRUMENT, shown, true, 2);
	repaintContainer(CONTAINER_JAM, repaint, true);
	repaintContainer(CONTAINER_LISTS, repaint, true);
}

void Tracker::updateSampleEditor(bool repaint, bool force)
{
	sectionSamples->realUpdate(repaint, force, true);
}

void Tracker::updateSampleEditorAndInstrumentSection(bool repaint)
{
	updateSampleEditor(repaint, false);
	sectionInstruments->update(repaint);
}

void Tracker::updateOrderlist(bool update)
{
	updateSongLength(false);
	const ux_int32 position = getOrderListBoxIndex();
	const XModule& module = *moduleEditor->getModule();
	// An out-of-range selection keeps the current pattern and order. Either way, the pattern
	// displays are refreshed after the order list has been rebuilt to the new length.
	if (position >= 0 && position < module.header.orderCount)
	{
		moduleEditor->setCurrentPatternIndex(module.header.orders[position]);
		moduleEditor->currentOrderIndex = position;
	}
	updatePattern(false);
	if (update && trackerScreen)
		trackerScreen->update();
}

void Tracker::updateSongInfo(bool update)
{
	updateSongTitle(update);
	updateSongLength(update);
	updateSongRepeat(update);
	updateSpeed(update);
	updatePatternAddAndOctave(update);
	updatePatternIndex(update);
	updatePatternLength(update);
	updateInstrumentsListBox(update);
	updateSamplesListBox(update);
	// Once all displays are refreshed, the pattern view is reset and every channel unmuted. The
	// sections are reset next, then the views take the module's channel count, and finally the
	// window title takes the module's file name.
	if (patternEditorControl)
	{
		patternEditorControl->reset();
		patternEditorControl->unmuteAll();
	}
	sectionInstruments->resetEnvelopeEditor();
	sectionInstruments->updateEnvelopeEditor(false, true);
	sectionInstruments->resetPianoAssignment();
	sectionSamples->resetSampleEditor();
	setNumChannels(moduleEditor->getModule()->header.channelCount, false);
	updatePatternEditorControl(update, false);
	updateSampleEditorAndInstrumentSection(update);
	updateWindowTitle(moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeDefault));
	if (update && trackerScreen)
		trackerScreen->update();
}
