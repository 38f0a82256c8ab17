/*
 * Builds and runs the file dialog. The constructor lays out the navigation buttons, the sort and
 * filter controls, the file browser and the name field inside the message box frame, and makes the
 * Yes/No overwrite prompt. handleEvent hands keys to processKeys and button actions to
 * handleCommand, and it handles the browser's confirm and selection events and edits of the name
 * field. Every navigation or sort change ends in refresh, which re-reads the directory, resets the
 * buttons and updates the name field. confirm chooses between stepping into a directory, asking
 * before an overwrite and answering as the Yes button.
 */
#include "ui/DialogFileSelector.h"

#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxFont.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPath.h"
#include "ui/UxPathEntry.h"
#include "ui/UxPathFactory.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"

#include <initializer_list>
#include <memory>

namespace
{
constexpr ux_int32 WIDTH = 310;
constexpr ux_int32 HEIGHT = 230;
// The caption line sits this much higher than in a message box.
constexpr ux_int32 CAPTION_LIFT = 4;
// Below the caption line: the navigation row, the sort and filter texts,
// their small controls.
constexpr ux_int32 NAVIGATION_TOP = 14;
constexpr ux_int32 OPTION_TEXT_TOP = 33;
constexpr ux_int32 OPTION_CONTROL_TOP = 32;
// The browser starts below the option texts and leaves this much of the
// frame's height to the rest.
constexpr ux_int32 BROWSER_TOP = 14;
constexpr ux_int32 BROWSER_HEIGHT_LESS = 122;
constexpr ux_int32 NAME_FIELD_GAP = 4;
constexpr ux_int32 NAME_FIELD_HEIGHT = 12;

// Indexed by the browser's sortType value; cycleSortType wraps by SORT_TYPES, so the count must
// match this table.
const char* const SORT_NAMES[] = { "Name", "Size", "Extension" };
constexpr ux_int32 SORT_TYPES = 3;

// One-character text for a button label; the second char ends the string.
UxString glyph(unsigned char character)
{
	const char text[2] = { (char)character, 0 };
	return UxString(text);
}
}

// The prompt's Yes confirms as the selector's own Ok would, without asking
// again; No goes back to the selector.
ux_int32 DialogFileSelector::OverwritePromptResponder::ActionOkay(UxObject*)
{
	// Sends Yes straight to the base class, so confirm and its file-exists check do not run again.
	return selector.sendCommand(MESSAGEBOX_BUTTON_YES);
}

ux_int32 DialogFileSelector::OverwritePromptResponder::ActionCancel(UxObject*)
{
	// show re-reads the browser and the name field before the selector appears again.
	selector.show(true);
	return 1;
}

DialogFileSelector::DialogFileSelector(UxScreen* screen, DialogResponder* responder, ux_int32 id,
                                       const UxString& caption, bool editableFileName, bool askOverwrite,
                                       bool allowDirectorySelection) :
	fileBrowser(nullptr),
	fileNameField(nullptr),
	overwritePromptResponder(*this),
	overwritePrompt(nullptr),
	askOverwrite(askOverwrite),
	allowDirectorySelection(allowDirectorySelection),
	editableFileName(editableFileName),
	sortAscending(true),
	extensions(true)
{
	// buildControls looks up control 1 and the Yes and Cancel buttons in the frame, so it must run
	// after initDialog has made them.
	initDialog(screen, responder, id, caption, WIDTH, HEIGHT, BUTTON_Y_OFFSET, "Ok", "Cancel");
	buildControls();
	// The prompt is deleted in the destructor; its responder refers back to this dialog.
	overwritePrompt = new UxDialogBase(screen, &overwritePromptResponder, SYSTEM_DIALOG_ID,
	                                   "Overwrite existing file?", MessageBox_YESNO);
}

DialogFileSelector::~DialogFileSelector()
{
	delete overwritePrompt;
}

UxButton* DialogFileSelector::addButton(ux_int32 id, const UxPoint& at, const UxSize& size, const char* text,
                                        bool border)
{
	// Each button reports to this dialog and goes into the frame, where button() and moveBy later
	// find it by id.
	UxButton* control = new UxButton(id, getScreen(), this, at, size, border);
	control->setText(text);
	getMessageBoxContainer()->addControl(control);
	return control;
}

void DialogFileSelector::moveBy(ux_int32 id, const UxPoint& to)
{
	getMessageBoxContainer()->getControlByID(id)->setLocation(to);
}

void DialogFileSelector::buildControls()
{
	UxScreen* screen = getScreen();
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 x = frame->getLocation().x, w = frame->getSize().width, h = frame->getSize().height;
	const ux_int32 centre = x + w / 2;
	// 240/512 of the width lies on each side of the centre, so the list spans 240/256 of the
	// frame. With w = 300: left = centre - 140 and listWidth = 281.
	const ux_int32 left = centre - ((w * 240) >> 9);
	const ux_int32 listWidth = (w * 240) >> 8;

	// Control 1 is raised by CAPTION_LIFT, and every row below is placed from its new y.
	UxControl* captionLine = frame->getControlByID(1);
	const ux_int32 line = captionLine->getLocation().y - CAPTION_LIFT;
	captionLine->setLocation(UxPoint(captionLine->getLocation().x, line));

	const ux_int32 navigation = line + NAVIGATION_TOP;
	// Five buttons, 52 wide (Home 54), placed 58 apart from left + 3, so Home ends at left + 289.
	addButton(BUTTON_PREV, UxPoint(left + 3, navigation), UxSize(52, 12), "Prev.", true);
	addButton(BUTTON_NEXT, UxPoint(left + 61, navigation), UxSize(52, 12), "Next", true);
	addButton(BUTTON_PARENT, UxPoint(left + 119, navigation), UxSize(52, 12), "Parent", true);
	addButton(BUTTON_ROOT, UxPoint(left + 177, navigation), UxSize(52, 12), "Root", true);
	addButton(BUTTON_HOME, UxPoint(left + 235, navigation), UxSize(54, 12), "Home", true);

	const ux_int32 optionText = line + OPTION_TEXT_TOP, optionControl = line + OPTION_CONTROL_TOP;
	frame->addControl(new UxStaticText(STATICTEXT_SORTBY, screen, this, UxPoint(left + 3, optionText), "Sort by:", true));
	UxButton* sort = new UxButton(BUTTON_SORTBY, screen, this, UxPoint(left + 67, optionControl), UxSize(51, 11), false);
	sort->setFont(UxFont::getFont(UxFont::FONT_TINY));
	// Starting text only; updateButtonStates replaces it with the name of the browser's actual
	// sort type.
	sort->setText(SORT_NAMES[UxListBoxFileBrowser::SortByExtension]);
	frame->addControl(sort);
	addButton(BUTTON_SORTDIRECTION, UxPoint(left + 118, optionControl), UxSize(13, 11), glyph(ASCENDING_GLYPH), false);
	frame->addControl(
		new UxStaticText(STATICTEXT_TYPEFILTER, screen, this, UxPoint(left + 181, optionText), "Type filter:", true));
	frame->addControl(new UxCheckBox(CHECKBOX_TYPEFILTER, screen, this, UxPoint(left + 279, optionControl), true));

	const ux_int32 browserTop = optionText + BROWSER_TOP;
	// The list takes the frame height less BROWSER_HEIGHT_LESS, which leaves room below it for the
	// name field and the button row.
	fileBrowser = new UxListBoxFileBrowser(LISTBOX_FILES, screen, this, UxPoint(left, browserTop),
	                                       UxSize(listWidth, h - BROWSER_HEIGHT_LESS));
	// With empty prefixes, only a trailing "/" marks a directory in the list.
	fileBrowser->setFilePrefix("");
	fileBrowser->setDirectoryPrefix("");
	fileBrowser->setDirectorySuffix("/");
	fileBrowser->sortAscending = sortAscending;
	frame->addControl(fileBrowser);

	const ux_int32 nameTop = browserTop + fileBrowser->getSize().height + NAME_FIELD_GAP;
	fileNameField = new UxListBox(LISTBOX_FILENAME, screen, this, UxPoint(left, nameTop),
	                              UxSize(listWidth, NAME_FIELD_HEIGHT), true, editableFileName, false, false);
	fileNameField->setFrameColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMessageBoxContainer));
	fileNameField->setShowSelection(false);
	fileNameField->setSingleClickEdit(true);
	fileNameField->setMaxEditSize(MAX_NAME_LENGTH);
	// Item 0 holds the name for nameFieldText, updateItem and setCurrentEditFileName, so it must
	// exist from the start.
	fileNameField->addItem("");
	fileNameField->setSelectedIndex(0, false, false);
	frame->addControl(fileNameField);

	// Ok and Cancel keep their row and are placed 60 left and 10 right of the centre.
	const ux_int32 buttonRow = frame->getControlByID(MESSAGEBOX_BUTTON_YES)->getLocation().y;
	moveBy(MESSAGEBOX_BUTTON_YES, UxPoint(centre - 60, buttonRow));
	moveBy(MESSAGEBOX_BUTTON_CANCEL, UxPoint(centre + 10, buttonRow));
}

UxButton* DialogFileSelector::button(ux_int32 id) const
{
	// Unchecked cast; use it only for ids of buttons added in buildControls.
	return static_cast<UxButton*>(getMessageBoxContainer()->getControlByID(id));
}

void DialogFileSelector::repaintControl(UxControl* control)
{
	getScreen()->paintControl(control);
}

void DialogFileSelector::addExtension(const UxString& extension, const UxString& description)
{
	// Kept here and handed to the browser only by refreshExtensions, so an extension added while
	// the dialog is shown appears at the next show or filter change.
	extensions.add(new UxFileType{ extension, description });
}

UxString DialogFileSelector::nameFieldText() const
{
	const UxString* name = fileNameField->getItem(0);
	// A missing item gives an empty string.
	return name ? *name : UxString();
}

void DialogFileSelector::setCurrentEditFileName(const UxString& name)
{
	fileNameField->updateItem(0, name);
	// Nothing goes between the directory string and the name; they are joined as the browser gives
	// them.
	selectedPath = fileBrowser->getCurrentPathAsString();
	selectedPath.append(name);
}

UxString DialogFileSelector::getSelectedPathFull()
{
	// Committing first makes a name that is still being typed count.
	fileNameField->commitChanges();
	selectedPath = fileBrowser->getCurrentPathAsString();
	selectedPath.append(nameFieldText());
	return selectedPath;
}

void DialogFileSelector::show(bool visible)
{
	if (visible)
	{
		// The extensions go to the browser before refresh re-reads, so the first listing already
		// uses them.
		refreshExtensions();
		refresh(false);
	}
	UxDialogBase::show(visible);
}

void DialogFileSelector::refresh(bool repaint)
{
	// Re-reads the directory, then updates the buttons and the name field without painting them;
	// painting is left to the one repaint of the whole frame.
	fileBrowser->refreshFiles();
	updateButtonStates(false);
	refreshCurrentFileEditField(false);
	if (repaint)
		repaintControl(getMessageBoxContainer());
}

void DialogFileSelector::refreshExtensions()
{
	// Cleared first, so after each call the browser holds exactly the stored list.
	fileBrowser->clearExtensions();
	for (ux_int32 i = 0; i < extensions.size(); i++)
		fileBrowser->addExtension(extensions.get(i)->extension, extensions.get(i)->description);
}

void DialogFileSelector::updateFilter()
{
	// With the box unchecked the browser keeps no extensions and so lists everything.
	fileBrowser->clearExtensions();
	if (static_cast<UxCheckBox*>(getMessageBoxContainer()->getControlByID(CHECKBOX_TYPEFILTER))->isChecked())
		refreshExtensions();
	refresh(true);
}

bool DialogFileSelector::changeText(UxButton* control, const UxString& text)
{
	// Returns false for unchanged text so the caller can skip the repaint.
	if (control->getText() == text)
		return false;
	control->setText(text);
	return true;
}

void DialogFileSelector::updateButtonStates(bool repaint)
{
	UxButton* home = button(BUTTON_HOME);
	UxButton* previous = button(BUTTON_PREV);
	UxButton* following = button(BUTTON_NEXT);
	home->setClickable(fileBrowser->canGotoHome());
	previous->setClickable(fileBrowser->canPrev());
	following->setClickable(fileBrowser->canNext());
	UxButton* direction = button(BUTTON_SORTDIRECTION);
	UxButton* sort = button(BUTTON_SORTBY);
	// A sort type outside 0..2 shows as the first name instead of reading past SORT_NAMES.
	const ux_int32 sortType = fileBrowser->sortType >= 0 && fileBrowser->sortType < SORT_TYPES ? fileBrowser->sortType : 0;
	const bool directionChanged = changeText(direction, glyph(sortAscending ? ASCENDING_GLYPH : DESCENDING_GLYPH));
	const bool sortChanged = changeText(sort, SORT_NAMES[sortType]);
	if (!repaint)
		return;
	// The navigation buttons always repaint, since their clickability may have changed; the sort
	// buttons repaint only when their text changed.
	for (UxButton* control : { home, previous, following })
		repaintControl(control);
	if (directionChanged)
		repaintControl(direction);
	if (sortChanged)
		repaintControl(sort);
}

void DialogFileSelector::refreshCurrentFileEditField(bool repaint)
{
	const UxPathEntry* entry = fileBrowser->getPathEntry(fileBrowser->getSelectedIndex());
	// Without a selected entry the field stays as it is. When names can be typed, only a file
	// replaces the field, so selecting a directory keeps a typed name.
	if (!entry || (editableFileName && !entry->isFile()))
		return;
	fileNameField->updateItem(0, entry->getName());
	if (repaint)
		repaintControl(fileNameField);
}

void DialogFileSelector::updateSelection(ux_int32 index, bool repaint)
{
	refreshCurrentFileEditField(repaint);
	// The field follows the browser's selected index, while selectedPath follows the index the
	// event gives.
	const UxPathEntry* entry = fileBrowser->getPathEntry(index);
	if (!entry)
		return;
	selectedPath = fileBrowser->getCurrentPathAsString();
	selectedPath.append(entry->getName());
}

void DialogFileSelector::gotoHome()
{
	fileBrowser->gotoHome();
	refresh(true);
}

void DialogFileSelector::gotoParent()
{
	fileBrowser->gotoParent();
	refresh(true);
}

void DialogFileSelector::gotoRoot()
{
	fileBrowser->gotoRoot();
	refresh(true);
}

void DialogFileSelector::prev()
{
	fileBrowser->prev();
	refresh(true);
}

void DialogFileSelector::next()
{
	fileBrowser->next();
	refresh(true);
}

void DialogFileSelector::gotoPath(const UxString& path)
{
	fileBrowser->gotoPath(path, true);
	refresh(true);
}

bool DialogFileSelector::stepInto(const UxPathEntry& entry)
{
	if (!fileBrowser->stepInto(entry))
		return false;
	refresh(true);
	return true;
}

ux_int32 DialogFileSelector::confirm()
{
	const UxPathEntry* selected = fileBrowser->getPathEntry(fileBrowser->getSelectedIndex());
	const UxString text = nameFieldText();
	// A typed name that differs from the selected entry wins: with "song1" selected and "song2"
	// typed, song2 is confirmed.
	if (text.length() > 0 && (!selected || text != selected->getName()))
	{
		// A typed name: an entry of its own tells whether it exists.
		std::unique_ptr<UxPathEntry> typed(UxPathFactory::createPathEntry());
		// Built from the current directory and the text, so it can name a file that does not exist
		// yet.
		typed->create(fileBrowser->getCurrentPathAsString(), text);
		return confirm(*typed);
	}
	// Nothing chosen and nothing typed: nothing to answer with.
	return selected ? confirm(*selected) : 0;
}

ux_int32 DialogFileSelector::confirm(const UxPathEntry& entry)
{
	// Unless directories may be chosen, a directory is entered instead of returned, and 0 keeps
	// the dialog open.
	if (!allowDirectorySelection && entry.isDirectory())
	{
		stepInto(entry);
		return 0;
	}
	if (askOverwrite && entry.isFile())
	{
		std::unique_ptr<UxPath> path(UxPathFactory::createPath());
		// getSelectedPathFull also commits the name field and sets selectedPath before the check.
		if (path->fileExists(getSelectedPathFull()))
		{
			// The prompt's responder then either finishes with Yes or shows this dialog again.
			overwritePrompt->show(true);
			return 0;
		}
	}
	return sendCommand(MESSAGEBOX_BUTTON_YES);
}

ux_int32 DialogFileSelector::discard()
{
	return sendCommand(MESSAGEBOX_BUTTON_CANCEL);
}

ux_int32 DialogFileSelector::sendCommand(ux_int32 buttonID)
{
	// A made-up action event given straight to the base class, skipping this class's handleEvent
	// and confirm.
	UxEvent command(EventAction);
	return UxDialogBase::handleEvent(getMessageBoxContainer()->getControlByID(buttonID), &command);
}

int DialogFileSelector::baseClassHandleEvent(UxObject* sender, UxEvent* event)
{
	return UxDialogBase::handleEvent(sender, event);
}

ux_int32 DialogFileSelector::processKeys(UxObject* sender, UxEvent* event)
{
	// While the name field is being edited, Return and Escape go on to the base instead.
	if (event->getID() == EventKeyPress && !fileNameField->isEditing())
	{
		if (event->getWord(0) == VK_RETURN)
			return confirm();
		if (event->getWord(0) == VK_ESCAPE)
			return discard();
	}
	return UxDialogBase::handleEvent(sender, event);
}

void DialogFileSelector::cycleSortType()
{
	// Wraps after the last type: 0, 1, 2, 0.
	fileBrowser->sortType = (fileBrowser->sortType + 1) % SORT_TYPES;
	refresh(true);
}

void DialogFileSelector::flipSortDirection()
{
	sortAscending = !sortAscending;
	// The dialog's flag drives the direction glyph and the browser's flag the order, so both must
	// change together.
	fileBrowser->sortAscending = sortAscending;
	refresh(true);
}

ux_int32 DialogFileSelector::handleCommand(UxObject* sender, UxEvent* event)
{
	switch (static_cast<UxControl*>(sender)->getID())
	{
	case MESSAGEBOX_BUTTON_YES: return confirm();
	case BUTTON_HOME: gotoHome(); break;
	case BUTTON_PARENT: gotoParent(); break;
	case BUTTON_ROOT: gotoRoot(); break;
	case BUTTON_PREV: prev(); break;
	case BUTTON_NEXT: next(); break;
	case CHECKBOX_TYPEFILTER: updateFilter(); break;
	case BUTTON_SORTBY: cycleSortType(); break;
	case BUTTON_SORTDIRECTION: flipSortDirection(); break;
	default: return UxDialogBase::handleEvent(sender, event);
	}
	// Each handled command other than Yes answers 0.
	return 0;
}

void DialogFileSelector::nameEdited(const UxEvent* event)
{
	const UxString* text = event->getPointer<UxString>();
	// The edited text comes as a pointer in the event; without one, selectedPath is only the
	// directory.
	selectedPath = fileBrowser->getCurrentPathAsString();
	if (text)
		selectedPath.append(*text);
}

int DialogFileSelector::handleEvent(UxObject* sender, UxEvent* event)
{
	// The screen sends raw input; the dialog's own controls the rest.
	const bool fromScreen = sender == static_cast<UxObject*>(getScreen());
	switch (event->getID())
	{
	case EventKeyPress:
	case EventCharacter:
	case EventKeyRelease:
		return processKeys(sender, event);
	case EventAction:
		// Actions sent by the screen itself are ignored.
		return fromScreen ? 0 : handleCommand(sender, event);
	case EventConfirm:
		if (sender == static_cast<UxObject*>(fileBrowser))
		{
			// The event's integer is the entry's index in the browser.
			const UxPathEntry* entry = fileBrowser->getPathEntry(event->getInt());
			return entry ? confirm(*entry) : 0;
		}
		break;
	case EventSelectionMade:
		if (sender == static_cast<UxObject*>(fileBrowser))
			updateSelection(event->getInt(), true);
		break;
	case EventValueEdited:
		if (sender == static_cast<UxObject*>(fileNameField))
			nameEdited(event);
		// Edits of other controls are also answered with 0 and never reach the base.
		return 0;
	default:
		break;
	}
	return UxDialogBase::handleEvent(sender, event);
}
