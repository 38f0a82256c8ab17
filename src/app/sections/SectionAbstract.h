// The common base of the screen's panels: an event listener owned by the
// Tracker that builds its controls once, shows and hides them on request
// and refreshes them from the current document. The controls belong to the
// screen's control tree, never to the section; the section owns only its
// message box and the responder that answers it.
#ifndef TRACKER_SECTIONABSTRACT_H
#define TRACKER_SECTIONABSTRACT_H

#include "base/EventListenerInterface.h"
#include "base/UxPoint.h"
#include "base/UxSize.h"
#include "base/UxString.h"
#include "base/UxTypes.h"

#include <memory>

class DialogResponder;
class Tracker;
class UxContainer;
class UxControl;
class UxDialogBase;

class SectionAbstract : public EventListenerInterface
{
public:
	// responder: the answer to the section's message boxes; the section
	// takes ownership of both.
	explicit SectionAbstract(Tracker& tracker, UxDialogBase* messageBox = nullptr,
	                         DialogResponder* responder = nullptr);

	SectionAbstract(const SectionAbstract&) = delete;
	SectionAbstract& operator=(const SectionAbstract&) = delete;

	int handleEvent(UxObject* sender, UxEvent* event) override = 0;
	// Shows or hides the section's controls and nothing else.
	virtual void showSection(bool shown) = 0;
	~SectionAbstract() override;
	// Builds the controls at the section's standard place, or with the
	// top-left corner at (x, y); either ends with the section hidden.
	virtual void init() = 0;
	virtual void init(ux_int32 x, ux_int32 y) = 0;
	// The focus bookkeeping every section's own show calls first: shown
	// remembers the focused control, hidden gives the focus back to it.
	virtual void show(bool shown);
	// Refreshes the controls from the document; repaint paints them.
	virtual void update(bool repaint) = 0;
	virtual void notifyInstrumentSelect(ux_int32) {}
	virtual void notifySampleSelect(ux_int32) {}
	virtual void notifyTabSwitch() {}

	// Told of every section's destruction as it begins, in order: the
	// trace of a teardown. Null: nobody is told.
	typedef void (*DestructionObserver)(const SectionAbstract* section);
	static void setDestructionObserver(DestructionObserver observer) { destructionObserver = observer; }

	bool isInitialised() const { return initialised; }
	UxDialogBase* getMessageBox() const { return messageBox.get(); }
	UxControl* getLastFocusedControl() const { return lastFocusedControl; }

protected:
	Tracker& tracker;
	bool initialised;

	// A modal Yes/No box (Yes/No/Cancel with the third button) answered by
	// the section's responder; it replaces the section's previous box.
	void showMessageBox(ux_int32 id, const UxString& text, bool yesNoCancel = false);
	// Any dialog made with the section's responder, shown modally as the
	// section's message box in place of the previous one.
	void showOwnDialog(UxDialogBase* dialog);
	DialogResponder* getResponder() const { return responder.get(); }

	// The panels that need both lists at full width: widen shows the list
	// page in place of the bottom bar with both lists side by side, height
	// pixels high, and the "Render" button; the other way puts back what
	// this section's widening saved, and does nothing when none of its
	// widenings is pending.
	void replaceInstrumentListBoxes(bool widen, ux_int32 height);
	// The widened lists' geometry, also used alone to re-fit them.
	void replaceAndResizeInstrumentListContainer(ux_int32 height);
	// After a panel over the bottom area went and the pattern view was
	// re-laid above the on-screen keyboard: the jam page, when it is the
	// current page, covers that keyboard again.
	void refitJamPage();
	// A bottom panel's arrangement: shown, the pattern view and the
	// on-screen keyboard give way and the lists are widened to listHeight
	// above the panel; hidden, the view and the lists come back.
	void arrangeBottomPanel(bool shown, ux_int32 listHeight);
	// The end of a bottom panel's showing, whose updates were paused:
	// shown, the lists take the focus and the panel's own paint follows;
	// hidden, the screen is repainted without it.
	void endBottomPanelShow(bool shown);

private:
	static DestructionObserver destructionObserver;

	// The controls of the list container whose places the widening saves,
	// and those whose hidden state it saves.
	static constexpr int NUM_SAVED_LOCATIONS = 4;
	static constexpr int NUM_SAVED_HIDDEN = 10;

	UxControl* lastFocusedControl;
	std::unique_ptr<UxDialogBase> messageBox;
	std::unique_ptr<DialogResponder> responder;
	UxSize savedInstrumentListSize;
	UxPoint savedInstrumentListLocation;
	UxSize savedSampleListSize;
	UxPoint savedSampleListLocation;
	UxSize savedListContainerSize;
	UxPoint savedListContainerLocation;
	UxPoint savedLocations[NUM_SAVED_LOCATIONS];
	bool savedHidden[NUM_SAVED_HIDDEN];
	// A widening whose layout the saved fields hold waits for its restore.
	bool listsWidened;

	void saveListLayout(UxContainer& lists);
	void restoreListLayout(UxContainer& lists);
	void placeRenderButton(UxContainer& lists);
};

#endif
