// The main screen's "Zap" on the real Tracker with a song of two
// instruments and two patterns (orders 0 1 0): the question as the modal
// layer, each of its answers, the save question before "All" zaps a
// changed song, and a second click replacing the question.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogZap.h"
#include "app/screen/MainScreenIDs.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/support/EventBuilders.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr ux_int32 ALL = UxDialogBase::MESSAGEBOX_BUTTON_USER1;
constexpr ux_int32 SONG = UxDialogBase::MESSAGEBOX_BUTTON_USER2;
constexpr ux_int32 PATTERN = UxDialogBase::MESSAGEBOX_BUTTON_USER3;
constexpr ux_int32 INSTRUMENTS = UxDialogBase::MESSAGEBOX_BUTTON_USER4;
constexpr ux_int32 CANCEL = UxDialogBase::MESSAGEBOX_BUTTON_CANCEL;

// The Tracker on a fresh copy of the song, its own unchanged.
struct ZapStage
{
	ZapStage() :
		path(writeSong(directory)),
		fixture(320, 240, path)
	{
		document().clearChanged();
	}

	static std::string writeSong(TempDirectory& directory)
	{
		const std::string file = directory.file("tune.xm");
		TempDirectory::writeFile(file, XMBuilder::bytes(XMFixtures::twoInstruments()));
		return file;
	}

	Tracker& tracker() { return fixture.tracker(); }
	ModuleEditor& document() { return *tracker().getModuleEditor(); }
	XModule& song() { return *document().getModule(); }
	UxControl* modal() { return fixture.screen().getModalControl(); }

	DialogZap* openQuestion()
	{
		fixture.press(MainScreenIDs::BUTTON_ZAP);
		DialogZap* dialog = dynamic_cast<DialogZap*>(tracker().getTrackerDialog());
		EXPECT_NE(nullptr, dialog);
		if (dialog)
		{
			EXPECT_EQ(dialog->getMessageBoxContainer(), modal()) << "the question is the modal layer";
		}
		return dialog;
	}

	// A left click on the middle of one of the question's button
	void click(const DialogZap& dialog, ux_int32 id)
	{
		const UxControl* button = dialog.getMessageBoxContainer()->getControlByID(id);
		for (UxEvent event : leftClick(UxPoint(button->getLocation().x + button->getSize().width / 2,
		                                       button->getLocation().y + button->getSize().height / 2)))
			fixture.screen().raiseEvent(&event);
	}

	void answer(ux_int32 id)
	{
		DialogZap* dialog = openQuestion();
		ASSERT_NE(nullptr, dialog);
		click(*dialog, id);
	}

	// Without cells, or with every cell cleared.
	bool patternEmpty(int index)
	{
		const TXMPattern& pattern = song().patterns[index];
		for (size_t i = 0; pattern.data && i < pattern.dataSize(); i++)
		{
			if (pattern.data[i] != 0)
				return false;
		}
		return true;
	}

	// The first two lines of the instrument list.
	std::vector<std::string> instrumentNames()
	{
		const std::vector<std::string> items = listItems(*tracker().getInstrumentListBox());
		return std::vector<std::string>(items.begin(), items.begin() + 2);
	}

	bool captionModified()
	{
		const std::string caption = fixture.device().titles().back();
		const std::string modified = " (modified)";
		return caption.size() > modified.size() &&
		       caption.compare(caption.size() - modified.size(), std::string::npos, modified) == 0;
	}

	TempDirectory directory;
	std::string path;
	TrackerFixture fixture;
};
}

// "Pattern" empties the current pattern (order 0 shows pattern 0) without
// an undo step; the song counts as changed and the caption says so.
TEST(TrackerZap, PatternEmptiesTheCurrentPatternAndMarksTheSongChanged)
{
	ZapStage s;
	ASSERT_FALSE(s.patternEmpty(0));
	const std::vector<std::string> names = s.instrumentNames();
	s.answer(PATTERN);
	EXPECT_EQ(nullptr, s.modal());
	EXPECT_TRUE(s.patternEmpty(0));
	EXPECT_FALSE(s.patternEmpty(1));
	EXPECT_EQ(names, s.instrumentNames());
	EXPECT_FALSE(s.tracker().getPatternEditor()->hasUndoStep());
	EXPECT_TRUE(s.document().hasChanged());
	EXPECT_TRUE(s.captionModified()) << s.fixture.device().titles().back();
}

// "Song" leaves the instruments, "Instr." the patterns; "All" on an
// unchanged song asks nothing; "Cancel" changes nothing. Each closes the
// question.
TEST(TrackerZap, EachAnswerZapsItsPart)
{
	struct Case
	{
		ux_int32 button;
		bool patternsKept;
		bool instrumentsKept;
	};
	const Case cases[] = {
		{ CANCEL, true, true },
		{ SONG, false, true },
		{ INSTRUMENTS, true, false },
		{ ALL, false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.button);
		ZapStage s;
		const std::vector<std::string> names = s.instrumentNames();
		s.answer(c.button);
		EXPECT_EQ(nullptr, s.modal());
		EXPECT_EQ(0, s.fixture.questions().saveQuestionsAsked);
		EXPECT_EQ(c.patternsKept, s.song().header.orderCount == 3);
		EXPECT_EQ(c.patternsKept, !s.patternEmpty(1));
		EXPECT_EQ(c.instrumentsKept, s.song().samples[0].data != nullptr);
		EXPECT_EQ(c.instrumentsKept, s.instrumentNames() == names) << ::testing::PrintToString(s.instrumentNames());
	}
}

// "All" on a changed song asks to save first; cancelled, the song stays
// as it was and no modal layer is left.
TEST(TrackerZap, AllOnAChangedSongAsksAndACancelKeepsTheSong)
{
	ZapStage s;
	s.document().setChanged();
	const std::vector<std::string> names = s.instrumentNames();
	s.answer(ALL);
	EXPECT_EQ(1, s.fixture.questions().saveQuestionsAsked);
	EXPECT_EQ(nullptr, s.modal());
	EXPECT_EQ(3, s.song().header.orderCount);
	EXPECT_FALSE(s.patternEmpty(0));
	EXPECT_EQ(names, s.instrumentNames());
	EXPECT_TRUE(s.document().hasChanged());
}

// A second click on "Zap" (as a key binding could make it) replaces the
// question and its handler; the new one answers.
TEST(TrackerZap, ASecondClickReplacesTheQuestion)
{
	ZapStage s;
	s.openQuestion();
	DialogZap* second = s.openQuestion();
	ASSERT_NE(nullptr, second);
	s.click(*second, PATTERN);
	EXPECT_EQ(nullptr, s.modal());
	EXPECT_TRUE(s.patternEmpty(0));
}
