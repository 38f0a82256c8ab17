/*
 * Shared notification plumbing for the editors: a list of listeners that each get every
 * notification through editorNotification. Adding is idempotent. Destruction sends
 * NotificationDestroy to whoever is still registered, so listeners must leave before they go away.
 */
#include "tracker/editing/EditorBase.h"

#include <algorithm>

EditorBase::EditorBase() :
	lazyUpdateNotifications(false),
	module(nullptr)
{
}

EditorBase::~EditorBase()
{
	// Listeners still registered hear that this editor is going away.
	notifyListener(NotificationDestroy);
}

void EditorBase::addNotificationListener(EditorNotificationListener* listener)
{
	// Removing first keeps each listener at most once; re-adding one moves it to the end of the
	// list.
	removeNotificationListener(listener);
	listeners.push_back(listener);
}

bool EditorBase::removeNotificationListener(EditorNotificationListener* listener)
{
	const auto found = std::find(listeners.begin(), listeners.end(), listener);
	if (found == listeners.end())
		return false;
	listeners.erase(found);
	return true;
}

void EditorBase::notifyListener(EditorNotifications notification)
{
	// Size is re-read on each pass, so a listener added during a callback does not invalidate the
	// loop.
	for (size_t i = 0; i < listeners.size(); i++)
		listeners[i]->editorNotification(this, notification);
}
