/*
 * Builds the channel menu and runs its entries against the attached PatternEditor, keeps the mute
 * flags for mute and solo, and asks a Yes/No question before a note transpose that would erase
 * notes. invokeMenu records the clicked channel in menuChannel and greys entries from the editor's
 * current state, and executeMenuCommand later acts on that same menuChannel. A transpose first
 * runs with its flag true to count erased notes. Only a nonzero count stores the request in the
 * responder, whose ActionOkay replays it with the flag false if the editor still holds the pattern
 * that was counted.
 */
#include "app/views/PatternEditorControl.h"

#include "app/settings/TrackerConfig.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// The pattern view's channel menu with its mute and solo entries, and the
// question before a transpose erases notes.

namespace
{
enum ChannelMenuIDs
{
	MenuCut = 1,
	MenuCopy = 2,
	MenuPaste = 3,
	MenuMarkAll = 4,
	MenuUndo = 7,
	MenuRedo = 8,
	MenuMute = 100,
	MenuSolo = 101,
	MenuUnmuteAll = 102,
	MenuMarkChannel = 103,
	MenuPorousPaste = 104,
	MenuSwapChannels = 105
};

struct MenuEntry
{
	const char* text;
	ux_int32 id;
};

// Entries in menu order. Each null text becomes a separator line in buildChannelMenu, and every
// separator shares UxMenu::SEPARATOR_ID.
const MenuEntry CHANNEL_MENU[] = {
	{"Mute channel", MenuMute}, {"Solo channel", MenuSolo}, {"Unmute all", MenuUnmuteAll},
	{nullptr, UxMenu::SEPARATOR_ID},
	{"Mark channel", MenuMarkChannel}, {"Mark all", MenuMarkAll},
	{nullptr, UxMenu::SEPARATOR_ID},
	{"Undo", MenuUndo}, {"Redo", MenuRedo},
	{nullptr, UxMenu::SEPARATOR_ID},
	{"Cut", MenuCut}, {"Copy", MenuCopy}, {"Paste", MenuPaste}, {"Porous Paste", MenuPorousPaste},
	{nullptr, UxMenu::SEPARATOR_ID},
	{"Swap channels", MenuSwapChannels}};

// Gives STATE_GREYED when the condition holds, and 0 otherwise.
ux_uint32 greyedIf(bool condition)
{
	return condition ? UxMenu::STATE_GREYED : 0;
}
}

// Until setRequest runs, operation is null, so a Yes that comes before any request does nothing
// and returns -1.
PatternEditorControl::TransposeHandlerResponder::TransposeHandlerResponder(PatternEditorControl& view) :
	view(view), request{TRANSPOSE_HIGHEST_NOTE, 0, 0, 0, 0, 0}, operation(nullptr), countedPattern(nullptr)
{
}

void PatternEditorControl::TransposeHandlerResponder::setRequest(
	const PatternEditorTools::TransposeParameters& parameters, Operation newOperation, const TXMPattern* pattern)
{
	request = parameters;
	operation = newOperation;
	countedPattern = pattern;
}

ux_int32 PatternEditorControl::TransposeHandlerResponder::ActionOkay(UxObject* /*sender*/)
{
	if (!operation)
		return -1;
	// Timer events and song following go on under the box and may attach
	// another pattern, whose notes must not be erased unasked.
	PatternEditor* editor = view.getPatternEditor();
	if (editor && editor->getPattern() == countedPattern)
		(editor->*operation)(request, false);
	return 0;
}

ux_int32 PatternEditorControl::TransposeHandlerResponder::ActionCancel(UxObject* /*sender*/)
{
	return 0;
}

void PatternEditorControl::buildChannelMenu(UxFont* menuFont)
{
	// The old menu is deleted first, so building again, for example with another font, replaces
	// the menu instead of adding a second one.
	delete channelMenu;
	channelMenu = new UxContextMenu(CHANNEL_MENU_ID, screen, this, UxPoint(0, 0), TrackerConfig::colorThemeMain,
	                                false, menuFont);
	channelMenu->setNotifyOnDismiss(true);
	// A separator is SEPARATOR_LENGTH copies of SEPARATOR_GLYPH.
	const std::string separator(SEPARATOR_LENGTH, (char)SEPARATOR_GLYPH);
	for (const MenuEntry& entry : CHANNEL_MENU)
		channelMenu->addEntry(entry.text ? entry.text : separator.c_str(), entry.id);
}

// Swapping with a channel past the working ones would move the cursor
// channel's cells where they are neither shown nor saved.
bool PatternEditorControl::canSwapWithMenuChannel() const
{
	// menuChannel is -1 while no menu is open, which already fails the first test.
	return menuChannel >= 0 && menuChannel < channelCount() && menuChannel != patternEditor->cursor.channel;
}

void PatternEditorControl::invokeMenu(ux_int32 channel, const UxPoint& where)
{
	if (!patternEditor)
		return;
	menuChannel = channel;
	channelMenu->setLocation(where);
	UxMenu* menu = channelMenu->getMenu();
	// The states are worked out again on every open, because the selection, the clipboard and the
	// undo history change between openings. The mute, solo, unmute-all and mark entries are never
	// greyed.
	const bool noSelection = !patternEditor->hasValidSelection();
	const bool emptyClipboard = PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeSelection)->isEmpty();
	menu->setState(MenuCut, greyedIf(noSelection));
	menu->setState(MenuCopy, greyedIf(noSelection));
	menu->setState(MenuPaste, greyedIf(emptyClipboard));
	menu->setState(MenuPorousPaste, greyedIf(emptyClipboard));
	menu->setState(MenuUndo, greyedIf(!patternEditor->hasUndoStep()));
	menu->setState(MenuRedo, greyedIf(!patternEditor->hasRedoStep()));
	menu->setState(MenuSwapChannels, greyedIf(!canSwapWithMenuChannel()));
	screen->setContextMenuControl(channelMenu, true);
}

bool PatternEditorControl::isSoloChannel(ux_int32 channel) const
{
	// Only the working channels count, capped at MAX_CHANNELS. For example, with 4 working
	// channels and channel 2 the only unmuted one, muted is 3, which equals n - 1, so the answer
	// is true. A muted channel, or a pattern with no channels, is never solo.
	const ux_int32 n = std::min(channelCount(), MAX_CHANNELS);
	if (channel < 0 || channel >= MAX_CHANNELS || muteChannels[channel] || n == 0)
		return false;
	ux_int32 muted = 0;
	for (ux_int32 i = 0; i < n; i++)
		muted += muteChannels[i] ? 1 : 0;
	return muted == n - 1;
}

void PatternEditorControl::executeMenuCommand(ux_int32 id)
{
	// Without a pattern every entry is ignored, the mute entries included.
	if (!pattern)
		return;
	switch (id)
	{
	case MenuCut:
		eventKeyCharBinding_Cut();
		break;
	case MenuCopy:
		eventKeyCharBinding_Copy();
		break;
	case MenuPaste:
		eventKeyCharBinding_Paste();
		break;
	case MenuPorousPaste:
		eventKeyCharBinding_TransparentPaste();
		break;
	case MenuMarkAll:
		eventKeyCharBinding_SelectAll();
		break;
	case MenuUndo:
		patternEditor->undo();
		break;
	case MenuRedo:
		patternEditor->redo();
		break;
	case MenuMute:
		toggleMute(menuChannel);
		break;
	case MenuSolo:
		soloChannel(menuChannel);
		break;
	case MenuUnmuteAll:
		unmuteAll();
		break;
	case MenuMarkChannel:
		markChannel(menuChannel, true);
		break;
	case MenuSwapChannels:
		if (canSwapWithMenuChannel())
			patternEditor->swapChannels(patternEditor->cursor.channel, menuChannel);
		break;
	default:
		break;
	}
	// While the channel menu is still the topmost context menu, both remembered channels go back
	// to -1, the value for no menu.
	if (screen->getNumContextMenus() > 0 && screen->getTopContextMenu() == channelMenu)
	{
		menuChannel = -1;
		lastClosedMenuChannel = -1;
	}
	repaint();
}

void PatternEditorControl::toggleMute(ux_int32 channel)
{
	// The check is against MAX_CHANNELS, not the working count, so channels past the pattern's
	// width can be toggled too.
	if (channel < 0 || channel >= MAX_CHANNELS)
		return;
	muteChannels[channel] = !muteChannels[channel];
	sendMuteFlags();
}

void PatternEditorControl::soloChannel(ux_int32 channel)
{
	if (channel < 0 || channel >= MAX_CHANNELS)
		return;
	// All MAX_CHANNELS flags are set, even those past the working count, and then only the chosen
	// one is cleared.
	std::memset(muteChannels, 1, sizeof(muteChannels));
	muteChannels[channel] = 0;
	sendMuteFlags();
}

qb_sint32 PatternEditorControl::transpose(TransposeHandlerResponder::Operation operation,
                                          const PatternEditorTools::TransposeParameters& parameters)
{
	if (!patternEditor)
		return 0;
	// The first pass, with the flag true, only counts the notes that would be erased. With none,
	// the real pass runs at once and its result is returned.
	const qb_sint32 erased = (patternEditor->*operation)(parameters, true);
	if (erased == 0)
		return (patternEditor->*operation)(parameters, false);
	if (!transposeResponder)
		return -1;
	// The pattern is stored with the request so that ActionOkay can tell whether it is still the
	// one counted.
	transposeResponder->setRequest(parameters, operation, patternEditor->getPattern());
	showNoteTransposeWarningMessageBox(erased);
	// 0 means nothing has been transposed yet; the work happens only when the user answers Yes.
	return 0;
}

qb_sint32 PatternEditorControl::noteTransposeSelection(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposeSelectionCore, parameters);
}

qb_sint32 PatternEditorControl::noteTransposePattern(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposePatternCore, parameters);
}

qb_sint32 PatternEditorControl::noteTransposeTrack(const PatternEditorTools::TransposeParameters& parameters)
{
	return transpose(&PatternEditor::noteTransposeTrackCore, parameters);
}

void PatternEditorControl::showNoteTransposeWarningMessageBox(qb_sint32 count)
{
	// Only one warning exists at a time, and a new one replaces the old.
	delete transposeWarning;
	char message[64];
	// The 64-byte buffer holds the fixed text with any 32-bit count.
	std::snprintf(message, sizeof(message), "%i notes will be erased, continue?", (int)count);
	transposeWarning = new UxDialogBase(screen, transposeResponder, UxDialogBase::SYSTEM_DIALOG_ID, message,
	                                    UxDialogBase::MessageBox_YESNO);
	transposeWarning->show(true);
}
