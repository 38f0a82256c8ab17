#include "tracker/TitlePageManager.h"

void TitlePageManager::showTitlePage(Pages, bool)
{
}

void TitlePageManager::showSongTitleEditField(bool)
{
}

void TitlePageManager::showTimeCounter(bool)
{
}

void TitlePageManager::showPeakControl(bool)
{
}

TitlePageManager::Pages TitlePageManager::getCurrentTitlePage() const
{
	return PageTitle;
}

void TitlePageManager::setPeakControlHeadingColor(const UxColor&, bool)
{
}
