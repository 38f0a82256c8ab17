/*
 * Routes the Tracker's incoming UI events and applies the small view settings that go with them.
 * handleEvent offers each event first to the message-box and quit handling, then to the chooser.
 * Whatever neither takes is split by kind into button commands, shortcut keys, the follow-song
 * timer and file-open requests. Page buttons switch the lower section, and title-page buttons go
 * through a TitlePageManager built on the screen for each command. The pattern-view setters touch
 * the PatternEditorControl only when it exists.
 */
#include "tracker/Tracker.h"

#include "tracker/MainScreenIDs.h"
#include "tracker/PlayerLogic.h"
#include "tracker/ScopesControl.h"
#include "tracker/SectionSwitcher.h"
#include "tracker/TitlePageManager.h"
#include "tracker/editing/ModuleEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/base/UxUIConfig.h"

// Always returns 0. Whether an event was consumed shows only in which handler ran and, for an open
// request, in the event's cancel.
int Tracker::handleEvent(UxObject* sender, UxEvent* event)
{
	// Message boxes and quit handling get first claim, so a pending question is never bypassed by
	// a button or key.
	if (handleMessageBoxAndQuitEvent(sender, event))
		return 0;
	// The chooser's list selections are its own; the main lists' come later.
	if (handleChooserEvent(sender, event))
		return 0;
	switch (event->getID())
	{
		case EventAction:
		case EventActionRepeat:
			// An action without a sender carries no control id and is dropped.
			if (sender)
				handleCommand(static_cast<UxControl*>(sender)->getID(), event->getID() == EventActionRepeat);
			break;
		case EventKeyPress:
		case EventKeyRelease:
			// Presses and releases both go to the shortcut handler, which needs the release as
			// well as the press.
			processShortcuts(event);
			break;
		case EventTimerTick:
			// Each timer tick drives follow-song, keeping the view in step with playback.
			doFollowSong();
			break;
		case EventOpenFile:
			// While a modal control is up, the request is neither opened nor cancelled.
			if (trackerScreen->getModalControl())
				break;
			openFile(*event->getPointer<UxString>());
			// Cancelled after the open attempt whether or not the song loaded.
			event->cancel();
			break;
		default:
			break;
	}
	return 0;
}

// A held button repeats (event 30); none of these acts on a repeat.
void Tracker::handleCommand(ux_int32 id, bool repeat)
{
	if (repeat)
		return;
	// The bottom bar's page buttons: page = id - 100.
	const ux_int32 page = id - MainScreenIDs::BUTTON_PAGE_FIRST;
	// Only ids whose offset lies between the Main and Jam pages switch the lower section; every
	// other id falls through to the title-page buttons.
	if (page >= SectionSwitcher::ActiveLowerSectionPageMain && page <= SectionSwitcher::ActiveLowerSectionPageJam)
	{
		sectionSwitcher->switchToSubMenu((SectionSwitcher::ActiveLowerSectionPages)page);
		return;
	}
	// The title-page manager is a short-lived helper on the screen, built after the page check and
	// only for ids that got past it.
	TitlePageManager titlePages(*trackerScreen);
	switch (id)
	{
		case MainScreenIDs::BUTTON_TITLEPAGE_TITLE:
			titlePages.showTitlePage(TitlePageManager::PageTitle, true);
			break;
		case MainScreenIDs::BUTTON_TITLEPAGE_PEAK:
			titlePages.showTitlePage(TitlePageManager::PagePeak, true);
			break;
		case MainScreenIDs::BUTTON_TITLEPAGE_TIME:
			titlePages.showTitlePage(TitlePageManager::PageTime, true);
			break;
		case MainScreenIDs::STATICTEXT_TITLE_HEADING:
			// The heading is reset to the configured static-text colour and repainted at once.
			titlePages.setPeakControlHeadingColor(
				UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText), true);
			break;
		default:
			break;
	}
}

void Tracker::openFile(const UxString& path)
{
	// A failed open keeps the song that was open.
	if (!moduleEditor->openSong(path))
		return;
	// The screen first, the caption last: once the caption names the song,
	// the screen shows it.
	updateSongInfo(false);
	// Repaints the whole screen before the caption changes.
	trackerScreen->paint(true, false);
	updateWindowTitle(path);
}


ux_int32 Tracker::getOrderListBoxIndex() const
{
	// With no order list box the index reads as 0.
	return listBoxOrderList ? listBoxOrderList->getSelectedIndex() : 0;
}

void Tracker::setFollowSong(bool follow, bool repaint)
{
	followSong = follow;
	// The flag is stored here, and the toggle button is redrawn only when repaint is true.
	updateAboutToggleButton(MainScreenIDs::BUTTON_FOLLOW_SONG, follow, repaint);
}

void Tracker::setLiveSwitch(bool live, bool repaint)
{
	// Unlike follow-song, the live state is kept by the player logic, not by the Tracker.
	playerLogic->setLiveSwitch(live);
	updateAboutToggleButton(MainScreenIDs::BUTTON_LIVE_SWITCH, live, repaint);
}

// Applies change to the pattern view only when it exists, and repaints just that control on
// request. A missing view makes the setters no-ops.
template<class Change>
void Tracker::changePatternView(bool repaint, Change change)
{
	if (!patternEditorControl)
		return;
	change(*patternEditorControl);
	if (repaint)
		trackerScreen->paintControl(patternEditorControl);
}

void Tracker::setProspectiveMode(bool on, bool repaint)
{
	changePatternView(repaint, [on](PatternEditorControl& view) { view.prospective = on; });
}

bool Tracker::getProspectiveMode() const
{
	// Reads false when there is no pattern view, whatever was set earlier.
	return patternEditorControl && patternEditorControl->prospective;
}

void Tracker::setCursorWrapAround(bool on, bool repaint)
{
	changePatternView(repaint, [on](PatternEditorControl& view) { view.wrapAround = on; });
}

bool Tracker::getCursorWrapAround() const
{
	return patternEditorControl && patternEditorControl->wrapAround;
}

void Tracker::setNumChannels(ux_int32 numChannels, bool repaint)
{
	// Pattern view and scopes are each updated only if present, but the pattern refresh below runs
	// regardless.
	if (patternEditorControl)
		patternEditorControl->setNumVisibleChannels(numChannels);
	if (scopesControl)
		scopesControl->setNumChannels(numChannels);
	updatePatternEditorControl(repaint, false);
}

void Tracker::setModuleNumChannels(ux_int32 numChannels)
{
	// The document's channel count changes first, then the views follow with a repaint. A negative
	// count wraps when cast to unsigned.
	moduleEditor->setNumChannels((unsigned)numChannels);
	setNumChannels(numChannels, true);
}
