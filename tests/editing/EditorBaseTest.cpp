#include "editing/EditorBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	typedef EditorBase::EditorNotifications Notification;

	// Appends its name to a shared log; optionally removes itself (or
	// another listener) when it is called.
	class LoggingListener : public EditorBase::EditorNotificationListener
	{
	public:
		LoggingListener(char name, std::vector<char>& log) : name(name), log(log) {}

		void editorNotification(EditorBase* editor, Notification notification) override
		{
			log.push_back(name);
			lastNotification = notification;
			if (removeOnCall)
				editor->removeNotificationListener(removeOnCall);
		}

		char name;
		std::vector<char>& log;
		Notification lastNotification = EditorBase::NotificationReload;
		EditorBase::EditorNotificationListener* removeOnCall = nullptr;
	};
}

TEST(EditorBase, AddingAListedListenerMovesItToTheEnd)
{
	std::vector<char> log;
	LoggingListener a('a', log), b('b', log);
	// Declared after its listeners, so that its last notification finds them.
	EditorBase editor;
	editor.addNotificationListener(&a);
	editor.addNotificationListener(&b);
	editor.addNotificationListener(&a);
	editor.notifyListener(EditorBase::NotificationChanges);
	EXPECT_EQ(log, (std::vector<char>{'b', 'a'}));

	EXPECT_TRUE(editor.removeNotificationListener(&a));
	EXPECT_FALSE(editor.removeNotificationListener(&a));
	log.clear();
	editor.notifyListener(EditorBase::NotificationChanges);
	EXPECT_EQ(log, (std::vector<char>{'b'}));
}

TEST(EditorBase, ListenerRemovedInsideItsCallIsNotCalledAgain)
{
	std::vector<char> log;
	LoggingListener a('a', log), b('b', log), c('c', log);
	EditorBase editor;
	a.removeOnCall = &a;
	c.removeOnCall = &b;
	editor.addNotificationListener(&a);
	editor.addNotificationListener(&b);
	editor.addNotificationListener(&c);
	editor.notifyListener(EditorBase::NotificationChanges);
	// a goes, so the walk (which reads the count at every step) moves on
	// to c in a's old place; c removes b. Nobody is called past the list.
	EXPECT_EQ(log, (std::vector<char>{'a', 'c'}));
	log.clear();
	editor.notifyListener(EditorBase::NotificationChanges);
	EXPECT_EQ(log, (std::vector<char>{'c'}));
}

TEST(EditorBase, CriticalSectionSendsTenAndElevenWithoutCounting)
{
	std::vector<char> log;
	LoggingListener a('a', log);
	EditorBase editor;
	editor.addNotificationListener(&a);
	editor.enterCriticalSection();
	EXPECT_EQ(a.lastNotification, EditorBase::NotificationPrepareCritical);
	editor.leaveCriticalSection();
	EXPECT_EQ(a.lastNotification, EditorBase::NotificationUnprepareCritical);
	EXPECT_EQ(log.size(), 2u);
}

TEST(EditorBase, DestructionSendsDestroyToEveryListener)
{
	std::vector<char> log;
	LoggingListener a('a', log), b('b', log);
	{
		std::unique_ptr<EditorBase> editor(new EditorBase());
		editor->addNotificationListener(&a);
		editor->addNotificationListener(&b);
	}
	EXPECT_EQ(log, (std::vector<char>{'a', 'b'}));
	EXPECT_EQ(a.lastNotification, EditorBase::NotificationDestroy);
	EXPECT_EQ(b.lastNotification, EditorBase::NotificationDestroy);
}
