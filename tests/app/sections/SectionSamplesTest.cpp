// The sample panel on the real Tracker over the panels' song (the lead's
// looped 8-bit wave of 1200 values): the offset fields in their three
// formats, the range fields, which commands are clickable, the questions
// of the whole-sample commands with sample undo on and off, the preview
// note's bounds, saving, and the sample tools' values kept in the
// settings.
#include "app/support/TrackerFixture.h"

#include "app/support/PanelSongs.h"
#include "app/support/ScriptedSavePanel.h"
#include "support/files/TempDirectory.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSamples.h"
#include "app/views/SampleEditorControl.h"
#include "editing/FilterParameters.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "editing/TMixerSettings.h"
#include "quibbplay/core/AllocationFaults.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxStaticText.h"
#include "base/UxDictionaryKey.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	typedef SectionSamples S;

	class SaveQuestions : public ScriptedQuestions
	{
	public:
		std::vector<std::string> saveCaptions;

		UxSavePanel* makeSavePanel(UxScreen&, const UxString& caption, const UxString&, const UxString&) override
		{
			saveCaptions.push_back(caption.getStrBuffer());
			return new ScriptedSavePanel(std::string());
		}
	};

	class SectionSamplesTest : public ::testing::Test
	{
	protected:
		SectionSamplesTest() : path(writeSong(directory)), app(320, 240, path)
		{
			tracker().setUseInternalDiskBrowser(false);
		}

		static std::string writeSong(TempDirectory& directory)
		{
			const std::string file = directory.file("tune.xm");
			TempDirectory::writeFile(file, XMBuilder::bytes(PanelSongs::tune()));
			return file;
		}

		Tracker& tracker() { return app.tracker(); }
		SectionSamples& panel() { return *tracker().getSectionSamples(); }
		SampleEditor& editor() { return *tracker().getSampleEditor(); }
		SampleEditorControl& view() { return *panel().getSampleEditorControl(false); }
		TXMSample& lead() { return *editor().getSample(); }
		void open() { app.press(BUTTON_SAMPLE_EDITOR); }
		UxControl& child(ux_int32 id) { return panelChild(*panel().getOuterContainer(), id); }
		std::string text(ux_int32 id) { return static_cast<UxStaticText&>(child(id)).getText().getStrBuffer(); }
		std::string buttonText(ux_int32 id) { return static_cast<UxButton&>(child(id)).getText().getStrBuffer(); }
		bool clickable(ux_int32 id) { return static_cast<UxButton&>(child(id)).isClickable(); }
		void press(ux_int32 id, bool repeat = false) { app.press(&child(id), repeat); }
		void choose(ux_int32 radio, ux_int32 choice)
		{
			static_cast<UxRadioGroup&>(child(radio)).setChoice(choice);
			UxEvent chosen = UxEvent::withInt(EventSelectionMade, choice);
			panel().handleEvent(&child(radio), &chosen);
		}
		// The lead made a silent sample of that many 8-bit values.
		void makeLength(qb_sint32 length)
		{
			FilterParameters parameters(2);
			parameters.setParameter(0, length);
			parameters.setParameter(1, (qb_sint32)8);
			editor().tool_newSample(&parameters);
			panel().refresh(false);
		}
		UxMessageBoxContainer* box() { return static_cast<UxMessageBoxContainer*>(app.screen().getModalControl()); }
		void answer(ux_int32 button) { app.press(box()->getControlByID(button)); }
		std::string boxText() { return static_cast<UxStaticText*>(box()->getControlByID(1))->getText().getStrBuffer(); }
		// Undo on with a stack for the lead: one comes with an attach of
		// another sample.
		void undoWithStack()
		{
			editor().enableUndoStack(true);
			editor().attachSample(tracker().getModuleEditor()->slotSample(1, 0), tracker().getModuleEditor()->getModule());
			panel().update(false);
		}

		TempDirectory directory;
		std::string path;
		TrackerFixture app;
	};
}

// 8363 values at C-4 last one second; an octave up half of it; a length
// of ten minutes, five seconds and 250 ms drops its fraction. Hex and
// decimal fill eight digits.
TEST_F(SectionSamplesTest, TheOffsetFieldsInTheirThreeFormats)
{
	open();
	EXPECT_EQ("000004B0", text(S::STATICTEXT_LENGTH));
	EXPECT_EQ("000004B0", text(S::STATICTEXT_DISPLAY));
	EXPECT_EQ("000000C8", text(S::STATICTEXT_START));
	EXPECT_EQ("00000320", text(S::STATICTEXT_END));
	press(S::BUTTON_OFFSET_FORMAT);
	EXPECT_EQ("00001200", text(S::STATICTEXT_LENGTH));
	press(S::BUTTON_OFFSET_FORMAT);
	// At C-4 a sample without relative note and finetune plays 8363 values
	// a second.
	editor().increaseRelNoteNum(-lead().relativeNote);
	editor().setFinetune(0);
	makeLength(8363);
	EXPECT_EQ("  1.000s", text(S::STATICTEXT_LENGTH));
	for (int i = 0; i < 12; i++)
		press(S::BUTTON_NOTE_UP);
	EXPECT_EQ("C-5", text(S::STATICTEXT_PREVIEW_NOTE));
	EXPECT_EQ("   500ms", text(S::STATICTEXT_LENGTH));
	for (int i = 0; i < 12; i++)
		press(S::BUTTON_NOTE_DOWN);
	makeLength(5061706);
	EXPECT_EQ("   10m5s", text(S::STATICTEXT_LENGTH));
}

// The offset button cycles H, D, T and H again, and the view with it.
TEST_F(SectionSamplesTest, TheFormatButtonCyclesThePanelAndTheView)
{
	open();
	const std::vector<std::string> letters = {"D", "T", "H"};
	for (ux_uint32 i = 0; i < letters.size(); i++)
	{
		press(S::BUTTON_OFFSET_FORMAT);
		EXPECT_EQ(letters[i], buttonText(S::BUTTON_OFFSET_FORMAT));
		EXPECT_EQ((i + 1) % 3, view().getOffsetFormat());
		EXPECT_EQ((i + 1) % 3, panel().getOffsetFormat());
	}
}

// The range fields: dashes without a range, the smaller end first, both
// ends inside the sample; the loop again with the next click.
TEST_F(SectionSamplesTest, TheRangeFieldsShowTheSelectionInOrder)
{
	open();
	EXPECT_EQ("Rep", buttonText(S::BUTTON_RANGE_OR_LOOP));
	press(S::STATICTEXT_END);
	EXPECT_TRUE(panel().isRangeShown());
	EXPECT_EQ("Rng", buttonText(S::BUTTON_RANGE_OR_LOOP));
	EXPECT_EQ("RStart", text(S::LABEL_START));
	EXPECT_EQ("REnd", text(S::LABEL_END));
	EXPECT_EQ("--------", text(S::STATICTEXT_START));
	EXPECT_EQ("--------", text(S::STATICTEXT_END));
	struct Case
	{
		qb_sint32 start, end;
		const char* shownStart;
		const char* shownEnd;
	};
	for (const Case& c : { Case{900, 300, "0000012C", "00000384"}, Case{-1, 500, "00000000", "000001F4"},
	                       Case{700, 5000, "000002BC", "000004B0"} })
	{
		editor().selectionStart = c.start;
		editor().selectionEnd = c.end;
		panel().refresh(false);
		EXPECT_EQ(c.shownStart, text(S::STATICTEXT_START)) << c.start;
		EXPECT_EQ(c.shownEnd, text(S::STATICTEXT_END)) << c.end;
	}
	// The range's steps move the view's range; the loop's the loop.
	editor().selectionStart = 300;
	editor().selectionEnd = 900;
	press(S::BUTTON_START_PLUS);
	press(S::BUTTON_END_MINUS, true);
	EXPECT_EQ("0000012D", text(S::STATICTEXT_START));
	EXPECT_EQ("00000383", text(S::STATICTEXT_END));
	press(S::BUTTON_RANGE_OR_LOOP);
	EXPECT_EQ("Repeat", text(S::LABEL_START));
	press(S::BUTTON_START_PLUS);
	press(S::BUTTON_END_MINUS);
	// The start's step keeps the loop's end.
	EXPECT_EQ(201u, lead().loopStart);
	EXPECT_EQ(798u, lead().loopLength);
	EXPECT_EQ("000000C9", text(S::STATICTEXT_START));
}

// What each command needs to be clickable.
TEST_F(SectionSamplesTest, CommandsAreClickableWhenTheyApply)
{
	open();
	const std::vector<ux_int32> needData = { S::BUTTON_RANGE_ALL, S::BUTTON_SHOW_ALL, S::BUTTON_VOLUME, S::BUTTON_DRAW,
		                                     S::BUTTON_PLAY_WAVE, S::BUTTON_PLAY_DISPLAY, S::BUTTON_SAVE };
	const std::vector<ux_int32> needRange = { S::BUTTON_SHOW_RANGE, S::BUTTON_CROP, S::BUTTON_PLAY_RANGE };
	for (ux_int32 id : needData)
		EXPECT_TRUE(clickable(id)) << id;
	for (ux_int32 id : needRange)
		EXPECT_FALSE(clickable(id)) << id;
	EXPECT_FALSE(clickable(S::BUTTON_ZOOM_OUT));
	EXPECT_FALSE(clickable(S::BUTTON_CUT));
	EXPECT_FALSE(clickable(S::BUTTON_UNDO));
	EXPECT_FALSE(clickable(S::BUTTON_REDO_FILTER));

	// An insert position is no range.
	editor().selectionStart = editor().selectionEnd = 100;
	panel().refresh(false);
	EXPECT_FALSE(clickable(S::BUTTON_CUT));
	press(S::BUTTON_RANGE_ALL);
	for (ux_int32 id : needRange)
		EXPECT_TRUE(clickable(id)) << id;
	EXPECT_TRUE(clickable(S::BUTTON_CUT));
	EXPECT_TRUE(clickable(S::BUTTON_COPY));
	press(S::BUTTON_ZOOM_IN_STEP);
	EXPECT_TRUE(clickable(S::BUTTON_ZOOM_OUT));
	press(S::BUTTON_COPY);
	panel().refresh(false);
	EXPECT_TRUE(clickable(S::BUTTON_PASTE));

	undoWithStack();
	press(S::BUTTON_CLEAR);
	EXPECT_TRUE(clickable(S::BUTTON_UNDO));
	for (ux_int32 id : needData)
		EXPECT_FALSE(clickable(id)) << id;
	// Undo switched off hides the steps.
	editor().enableUndoStack(false);
	panel().refresh(false);
	EXPECT_FALSE(clickable(S::BUTTON_UNDO));
}

namespace
{
	enum Command
	{
		Clear,
		Minimize,
		Crop,
		Resolution
	};

	// A command with sample undo on (with a stack) or off, the box it
	// shows (0 none) and the answer given, and the lead's length and
	// width afterwards.
	struct Confirmation
	{
		Command command;
		bool undo;
		ux_int32 box;
		ux_int32 answer;
		qb_uint32 length;
		bool wide;
	};

	// The crop keeps 300..900, the minimise ends at the loop's end (1000).
	const Confirmation CONFIRMATIONS[] = {
		{ Clear, true, 0, 0, 0, false },
		{ Clear, false, S::MESSAGEBOX_CLEAR, UxDialogBase::MESSAGEBOX_BUTTON_YES, 0, false },
		{ Clear, false, S::MESSAGEBOX_CLEAR, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 1200, false },
		{ Minimize, true, 0, 0, 1000, false },
		{ Minimize, false, S::MESSAGEBOX_MINIMIZE, UxDialogBase::MESSAGEBOX_BUTTON_YES, 1000, false },
		{ Minimize, false, S::MESSAGEBOX_MINIMIZE, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 1200, false },
		{ Crop, true, 0, 0, 600, false },
		{ Crop, false, S::MESSAGEBOX_CROP, UxDialogBase::MESSAGEBOX_BUTTON_YES, 600, false },
		{ Crop, false, S::MESSAGEBOX_CROP, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 1200, false },
		// The resolution is asked even with undo on; No reinterprets the
		// bytes as half as many 16-bit values.
		{ Resolution, true, S::MESSAGEBOX_CONVERT, UxDialogBase::MESSAGEBOX_BUTTON_YES, 1200, true },
		{ Resolution, false, S::MESSAGEBOX_CONVERT, UxDialogBase::MESSAGEBOX_BUTTON_NO, 600, true },
		{ Resolution, false, S::MESSAGEBOX_CONVERT, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 1200, false },
	};

	const char* questionText(ux_int32 box)
	{
		switch (box)
		{
			case S::MESSAGEBOX_CLEAR: return "Clear sample?";
			case S::MESSAGEBOX_MINIMIZE: return "Minimize sample?";
			case S::MESSAGEBOX_CROP: return "Crop sample?";
			default: return "Convert sample data?";
		}
	}
}

TEST_F(SectionSamplesTest, WholeSampleCommandsAskUnlessTheirStepIsUndoable)
{
	open();
	const std::vector<qb_sint32> values = [this] {
		std::vector<qb_sint32> read;
		for (qb_uint32 i = 0; i < lead().length; i++)
			read.push_back(lead().getSampleValue(i));
		return read;
	}();
	for (const Confirmation& c : CONFIRMATIONS)
	{
		SCOPED_TRACE(std::to_string(c.command) + (c.undo ? " undo" : " no undo") + " " + std::to_string(c.answer));
		if (c.undo)
			undoWithStack();
		else
			editor().enableUndoStack(false);
		editor().selectionStart = 300;
		editor().selectionEnd = 900;
		panel().refresh(false);
		const ux_int32 buttons[] = { S::BUTTON_CLEAR, S::BUTTON_MINIMIZE, S::BUTTON_CROP };
		if (c.command == Resolution)
			choose(S::RADIOGROUP_RESOLUTION, 1);
		else
			press(buttons[c.command]);
		if (c.box)
		{
			ASSERT_NE(nullptr, box());
			EXPECT_EQ(c.box, box()->getID());
			EXPECT_EQ(questionText(c.box), boxText());
			EXPECT_EQ(1200u, lead().length) << "nothing before the answer";
			answer(c.answer);
		}
		EXPECT_EQ(nullptr, app.screen().getModalControl());
		EXPECT_EQ(c.length, lead().length);
		EXPECT_EQ(c.wide, lead().is16Bit());
		// The next case starts from the original sample.
		makeLength((qb_sint32)values.size());
		for (qb_uint32 i = 0; i < values.size(); i++)
			lead().setSampleValue(lead().data, i, values[i]);
		lead().loopStart = PanelSongs::TUNE_LOOP_START;
		lead().loopLength = PanelSongs::TUNE_LOOP_LENGTH;
		lead().type = (lead().type & ~3) | 1;
	}
}

// With undo just switched on the lead has no stack yet, and with the
// snapshot refused it would change without a step: both ask, and nothing
// changes before the answer.
TEST_F(SectionSamplesTest, AStepThatCannotBeRecordedIsAskedFor)
{
	open();
	editor().enableUndoStack(false);
	editor().enableUndoStack(true);
	press(S::BUTTON_CLEAR);
	ASSERT_NE(nullptr, box());
	EXPECT_EQ(S::MESSAGEBOX_CLEAR, box()->getID());
	EXPECT_EQ(1200u, lead().length);
	answer(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);

	undoWithStack();
	// The snapshot's block: the view's own state is copied first.
	AllocationFaults::failNth(2);
	press(S::BUTTON_MINIMIZE);
	AllocationFaults::failNth(0);
	ASSERT_NE(nullptr, box());
	EXPECT_EQ(S::MESSAGEBOX_MINIMIZE, box()->getID());
	EXPECT_EQ(1200u, lead().length);
	answer(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(1000u, lead().length);
	EXPECT_TRUE(editor().canUndo()) << "the step, now that its snapshot could be taken";
}

// An empty sample switches its resolution unasked and cannot be saved;
// a sample is saved as the disk panel's sample format.
TEST_F(SectionSamplesTest, AnEmptySampleAndSaving)
{
	SaveQuestions* questions = new SaveQuestions();
	tracker().setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	open();
	press(S::BUTTON_SAVE);
	tracker().getSectionDiskMenu()->selectSaveType(FileTypeSampleIFF);
	press(S::BUTTON_SAVE);
	EXPECT_EQ((std::vector<std::string>{"Save uncompressed WAV", "Save uncompressed IFF"}), questions->saveCaptions);

	editor().enableUndoStack(false);
	press(S::BUTTON_CLEAR);
	answer(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	ASSERT_TRUE(panel().isEmptySample());
	choose(S::RADIOGROUP_RESOLUTION, 1);
	EXPECT_EQ(nullptr, app.screen().getModalControl());
	EXPECT_TRUE(lead().is16Bit());
	EXPECT_EQ(1, static_cast<UxRadioGroup&>(child(S::RADIOGROUP_RESOLUTION)).getChoice());

	press(S::BUTTON_SAVE);
	ASSERT_NE(nullptr, box());
	EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, box()->getID());
	EXPECT_EQ("Sample is empty.", boxText());
	EXPECT_EQ(UxSize(290, 74), box()->getSize());
	EXPECT_EQ(2u, questions->saveCaptions.size());
}

// The preview note stops at B-7 and C-0, also while the buttons repeat.
TEST_F(SectionSamplesTest, ThePreviewNoteStaysInsideC0ToB7)
{
	open();
	EXPECT_EQ("C-4", text(S::STATICTEXT_PREVIEW_NOTE));
	for (int i = 0; i < 60; i++)
		press(S::BUTTON_NOTE_UP, i > 0);
	EXPECT_EQ(95, panel().getPreviewNote());
	EXPECT_EQ("B-7", text(S::STATICTEXT_PREVIEW_NOTE));
	for (int i = 0; i < 100; i++)
		press(S::BUTTON_NOTE_DOWN, i > 0);
	EXPECT_EQ(0, panel().getPreviewNote());
	EXPECT_EQ("C-0", text(S::STATICTEXT_PREVIEW_NOTE));
	// The note survives hiding.
	press(S::BUTTON_EXIT);
	open();
	EXPECT_EQ("C-0", text(S::STATICTEXT_PREVIEW_NOTE));
}

// Showing takes the bottom area with the lists 56 high; hiding reattaches
// the current sample while the panel goes.
TEST_F(SectionSamplesTest, ShowingAndHidingAttachTheCurrentSample)
{
	open();
	EXPECT_FALSE(tracker().getPatternEditorControl()->isVisible());
	EXPECT_EQ(56, app.screen().getControlByID(CONTAINER_LISTS)->getSize().height);
	EXPECT_EQ(UxRect(0, 56, 320, 240), panel().getOuterContainer()->getBounds());
	EXPECT_EQ(tracker().getModuleEditor()->slotSample(0, 0), editor().getSample());
	editor().attachSample(nullptr, nullptr);
	press(S::BUTTON_EXIT);
	EXPECT_TRUE(tracker().getPatternEditorControl()->isVisible());
	EXPECT_EQ(tracker().getModuleEditor()->slotSample(0, 0), editor().getSample());
}

// The sample tools' values come from the settings and go back into them
// at shut-down.
TEST_F(SectionSamplesTest, TheToolValuesAreKeptInTheSettings)
{
	UxDictionaryKey setting("SAMPLEEDITORLASTVALUES", "boostSampleVolume=1065353216;silenceSize=77");
	TMixerSettings mixer;
	tracker().applySettingByKey(setting, mixer, 36997);
	EXPECT_EQ(1.0f, view().getLastValues().boostSampleVolume);
	EXPECT_EQ(77, view().getLastValues().silenceSize);
	view().getLastValues().newSampleSize = 1000;
	ASSERT_TRUE(tracker().shutDown());
	const std::string stored = tracker().getSettingsDatabase()->restore("SAMPLEEDITORLASTVALUES")->getStringValue().getStrBuffer();
	EXPECT_NE(std::string::npos, stored.find("newSampleSize=1000;"));
	EXPECT_NE(std::string::npos, stored.find("boostSampleVolume=1065353216;"));
	EXPECT_NE(std::string::npos, stored.find("silenceSize=77;"));
	// A malformed text restores nothing.
	UxDictionaryKey broken("SAMPLEEDITORLASTVALUES", "nonsense");
	tracker().applySettingByKey(broken, mixer, 36997);
	EXPECT_EQ(77, view().getLastValues().silenceSize);
}

// An unforced refresh waits while the Tracker's own box holds the screen;
// the view's notices refresh all the same.
TEST_F(SectionSamplesTest, TheRefreshWaitsUnderTheTrackersBox)
{
	open();
	tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Notice", Tracker::MessageBox_OK);
	press(S::BUTTON_NOTE_UP);
	EXPECT_EQ(49, panel().getPreviewNote());
	EXPECT_EQ("C-4", text(S::STATICTEXT_PREVIEW_NOTE));
	UxEvent notice(EventViewNotice);
	panel().handleEvent(&view(), &notice);
	EXPECT_EQ("C#4", text(S::STATICTEXT_PREVIEW_NOTE));
}

// Undoing a step puts back the sample as its snapshot holds it, finetune,
// relative note and loop included, though their setters make no step.
TEST_F(SectionSamplesTest, UndoPutsBackTheSnapshotsFinetuneRelativeNoteAndLoop)
{
	open();
	undoWithStack();
	const qb_sbyte finetune = lead().finetune;
	const qb_sbyte relativeNote = lead().relativeNote;
	editor().selectionStart = 300;
	editor().selectionEnd = 900;
	press(S::BUTTON_CROP);
	ASSERT_EQ(600u, lead().length);
	editor().setFinetune(50);
	editor().increaseRelNoteNum(5);
	press(S::BUTTON_START_PLUS);
	press(S::BUTTON_UNDO);
	EXPECT_EQ(1200u, lead().length);
	EXPECT_EQ(finetune, lead().finetune);
	EXPECT_EQ(relativeNote, lead().relativeNote);
	EXPECT_EQ(PanelSongs::TUNE_LOOP_START, lead().loopStart);
	EXPECT_TRUE(clickable(S::BUTTON_REDO));
}
