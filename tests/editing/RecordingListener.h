// Records an editor's notifications and checks the critical-section rule:
// the watched pattern's cell buffer and row count change only between
// NotificationPrepareCritical and NotificationUnprepareCritical, and those
// never nest.
#ifndef QUIBBTEST_EDITING_RECORDINGLISTENER_H
#define QUIBBTEST_EDITING_RECORDINGLISTENER_H

#include "editing/EditorBase.h"

#include "quibbplay/model/TXMPattern.h"

#include <gtest/gtest.h>

#include <vector>

class RecordingListener : public EditorBase::EditorNotificationListener
{
public:
	explicit RecordingListener(const TXMPattern* watched = nullptr) : watched(watched) { observe(); }

	void editorNotification(EditorBase*, EditorBase::EditorNotifications notification) override
	{
		checkUnchangedOutside();
		if (notification == EditorBase::NotificationPrepareCritical)
		{
			EXPECT_FALSE(inside) << "nested critical section";
			inside = true;
		}
		else if (notification == EditorBase::NotificationUnprepareCritical)
		{
			EXPECT_TRUE(inside) << "critical section left that was never entered";
			inside = false;
		}
		received.push_back(notification);
	}

	// Called after each operation: nothing changed since the last
	// notification unless inside, and no section is left open.
	void checkUnchangedOutside()
	{
		if (watched && (watched->data != data || watched->rows != rows))
		{
			EXPECT_TRUE(inside) << "cell buffer or rows replaced outside the critical section";
		}
		observe();
	}

	void checkClosed()
	{
		checkUnchangedOutside();
		EXPECT_FALSE(inside) << "critical section still entered";
	}

	bool hasReceived(EditorBase::EditorNotifications notification) const
	{
		for (EditorBase::EditorNotifications value : received)
		{
			if (value == notification)
				return true;
		}
		return false;
	}

	std::vector<EditorBase::EditorNotifications> received;

private:
	const TXMPattern* watched;
	const qb_ubyte* data = nullptr;
	qb_uword rows = 0;
	bool inside = false;

	void observe()
	{
		if (!watched)
			return;
		data = watched->data;
		rows = watched->rows;
	}
};

#endif
