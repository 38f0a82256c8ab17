// The application's documents: each a song editor with the player
// controller that plays it. The system runs one document, so every tab
// index names the current one and the operations that would open, close,
// switch or cycle tabs do nothing.
#ifndef TRACKER_TABMANAGER_H
#define TRACKER_TABMANAGER_H

#include "base/UxSimpleVector.h"
#include "base/UxTypes.h"

class ModuleEditor;
class PlayerController;
class Tracker;

class TabManager
{
public:
	// A document owns its editor; its controller belongs to the player
	// master.
	struct Document
	{
		ModuleEditor* moduleEditor;
		PlayerController* playerController;

		Document(ModuleEditor* moduleEditor, PlayerController* playerController);
		~Document();

		Document(const Document&) = delete;
		Document& operator=(const Document&) = delete;
	};

	explicit TabManager(Tracker& tracker);

	TabManager(const TabManager&) = delete;
	TabManager& operator=(const TabManager&) = delete;

	// A new controller from the player master with the stored play mode,
	// options and channel panning applied; null when the master has no room.
	PlayerController* createPlayerController();
	// A new editor holding an empty song (8 channels when the current
	// controller plays Fasttracker II, else 4), not bound to a controller.
	ModuleEditor* createModuleEditor();
	// Binds and registers a document; nothing when either is null.
	void openNewTab(PlayerController* controller, ModuleEditor* editor);

	void applyPlayerDefaults(PlayerController& controller);

	ModuleEditor* getModuleEditorFromTabIndex(ux_int32 index) const;
	PlayerController* getPlayerControllerFromTabIndex(ux_int32 index) const;
	ux_int32 getSelectedTabIndex() const { return 0; }
	ux_int32 getNumTabs() const { return documents.size(); }
	void switchToTab(ux_int32) {}
	void closeTab(ux_int32) {}
	void cycleTab(ux_int32) {}

	void setStopOnTabSwitch(bool stop) { stopOnTabSwitch = stop; }
	bool getStopOnTabSwitch() const { return stopOnTabSwitch; }
	void setResumeOnTabSwitch(bool resume) { resumeOnTabSwitch = resume; }
	bool getResumeOnTabSwitch() const { return resumeOnTabSwitch; }

private:
	Tracker& tracker;
	UxSimpleVector<Document> documents;
	bool stopOnTabSwitch;
	bool resumeOnTabSwitch;
};

#endif
