// The common base of the pattern, sample and envelope editors: a list of
// listeners (the views and the document) and one synchronous notification
// channel with fixed numbers that listeners switch on.
#ifndef TRACKER_EDITING_EDITORBASE_H
#define TRACKER_EDITING_EDITORBASE_H

#include "base/UxSimpleVector.h"

class XModule;

class EditorBase
{
public:
	enum EditorNotifications
	{
		NotificationDestroy = 0,
		NotificationReload = 1,
		NotificationChangesPending = 2,
		NotificationChanges = 3,
		NotificationUpdateNoChanges = 4,
		NotificationFetchUIState = 5,
		NotificationUpdateUIState = 6,
		NotificationUndoRedo = 7,
		NotificationPrepareLengthy = 8,
		NotificationUnprepareLengthy = 9,
		NotificationPrepareCritical = 10,
		NotificationUnprepareCritical = 11
	};

	class EditorNotificationListener
	{
	public:
		// Listeners are never deleted through this interface (the list does
		// not own them); the destructor is virtual only because the pointer
		// vector can delete what it holds.
		virtual ~EditorNotificationListener() = default;
		virtual void editorNotification(EditorBase* editor, EditorNotifications notification) = 0;
	};

	EditorBase();
	// Sends NotificationDestroy to every listener before the list goes.
	virtual ~EditorBase();

	EditorBase(const EditorBase&) = delete;
	EditorBase& operator=(const EditorBase&) = delete;

	// A listener is listed once: adding it again moves it to the end.
	void addNotificationListener(EditorNotificationListener* listener);
	// False when the listener was not listed.
	bool removeNotificationListener(EditorNotificationListener* listener);
	// Every listener in list order. The count is read again at every step,
	// so a listener may remove itself (or others) from inside its call.
	void notifyListener(EditorNotifications notification);

	// The player must not read the song between these two. They do not
	// count nesting: the document has one entered flag, so editors never
	// nest them.
	void enterCriticalSection() { notifyListener(NotificationPrepareCritical); }
	void leaveCriticalSection() { notifyListener(NotificationUnprepareCritical); }

	XModule* getModule() const { return module; }

	// True only while an editor sends one NotificationChanges that views
	// take without repainting.
	bool lazyUpdateNotifications;

protected:
	XModule* module;

private:
	// Does not own its listeners.
	UxSimpleVector<EditorNotificationListener> listeners;
};

#endif
