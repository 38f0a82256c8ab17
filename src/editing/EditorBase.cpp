/*
 * Keeps an editor's unowned listener list and calls the listeners one by one, in list order, on
 * the caller's thread.
 */
#include "editing/EditorBase.h"

EditorBase::EditorBase() :
	lazyUpdateNotifications(false),
	module(nullptr),
	listeners(false)
{
}

EditorBase::~EditorBase()
{
	// By this point the derived editor's destructor has already run, so listeners get a
	// half-destroyed editor here and should only drop their pointer to it.
	notifyListener(NotificationDestroy);
}

void EditorBase::addNotificationListener(EditorNotificationListener* listener)
{
	removeNotificationListener(listener);
	listeners.add(listener);
}

bool EditorBase::removeNotificationListener(EditorNotificationListener* listener)
{
	// Only the first match is removed, which is enough because addNotificationListener never lists
	// a listener twice.
	for (ux_int32 i = 0; i < listeners.size(); i++)
	{
		if (listeners.get(i) == listener)
		{
			listeners.remove(i);
			return true;
		}
	}
	return false;
}

void EditorBase::notifyListener(EditorNotifications notification)
{
	for (ux_int32 i = 0; i < listeners.size(); i++)
		listeners.get(i)->editorNotification(this, notification);
}
