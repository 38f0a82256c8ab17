// Loading and saving by kind through the Tracker: every kind plain and
// packed through each entry gives what the plain file gives; failures show
// their exact box (or none), keep the song and leave no temporary file;
// the channel question; saves read back; failed saves keep the old file;
// the Protracker warnings and the overwrite question before an imported
// song's save; a song opened by a relative name is saved where it came
// from after the working directory moved.
#include "app/support/TrackerFixture.h"
#include "app/support/ScriptedSavePanel.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/archives/PP20Cruncher.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/SongEquality.h"
#include "support/files/TempDirectory.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "support/archives/UmxBuilder.h"
#include "support/audio/WAVData.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogChannelSelector.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/screen/TabManager.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/System.h"
#include "ui/UxModalDialog.h"
#include "base/UxEvent.h"
#include "base/VirtualKeys.h"
#include "ui/sdl/UxSavePanel.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
	// Scripted answers for the Tracker's open panels, save panels and overwrite questions. Each
	// queue is consumed from the front, and an empty queue answers as a cancel or a No. The base
	// class's save question members (saveAnswers, savePaths, saveQuestionsAsked, savePanel,
	// savePanelFolder) are scripted and read by the tests beside these.
	class LoadSaveQuestions : public ScriptedQuestions
	{
	public:
		// The path each open panel returns in turn. Once they are used up, the panels return an
		// empty path.
		std::deque<std::string> openPaths;
		// The caption of every open panel asked for, so the tests can count the panels and check
		// what they said.
		std::vector<std::string> openCaptions;
		// The path each save panel made returns in turn; an empty path once they run out.
		std::deque<std::string> panelPaths;
		// Caption and proposed name of every save panel made.
		std::vector<std::string> panels;
		// The folder each of them opened in.
		std::vector<std::string> panelFolders;
		// Answers to the overwrite question in turn; once they run out, every answer is No.
		std::deque<bool> overwriteAnswers;
		int overwriteAsked = 0;

		// Records the caption and answers with the next queued path.
		UxString askOpenPath(UxScreen&, const UxString& caption, const char* const*) override
		{
			openCaptions.push_back(caption.getStrBuffer());
			return UxString(next(openPaths).c_str());
		}
		// Records "caption|proposed name" and the folder, then hands back a newly allocated
		// scripted panel that will return the next queued path.
		UxSavePanel* makeSavePanel(UxScreen&, const UxString& caption, const UxString& directory,
		                           const UxString& proposedName) override
		{
			panels.push_back(std::string(caption.getStrBuffer()) + "|" + proposedName.getStrBuffer());
			panelFolders.push_back(directory.getStrBuffer());
			return new ScriptedSavePanel(next(panelPaths));
		}
		// Counts every question, then answers with the next queued answer or, when none is left,
		// with false.
		bool askOverwrite(UxScreen&) override
		{
			overwriteAsked++;
			const bool answer = !overwriteAnswers.empty() && overwriteAnswers.front();
			if (!overwriteAnswers.empty())
				overwriteAnswers.pop_front();
			return answer;
		}

	private:
		// Pops the front path. An empty queue gives an empty string, which the cases use as a
		// cancelled panel.
		static std::string next(std::deque<std::string>& paths)
		{
			if (paths.empty())
				return std::string();
			std::string path = paths.front();
			paths.pop_front();
			return path;
		}
	};

	// Counts the reread events a save sends to the disk panel.
	class Listener : public EventListenerInterface
	{
	public:
		int reloads = 0;
		int handleEvent(UxObject*, UxEvent* event) override
		{
			// The comparison adds 1 for a files-changed event and 0 for any other event.
			reloads += event->getID() == EventFilesChanged;
			return 0;
		}
	};

	// Copies builder bytes (uint8_t) into the qb_ubyte vectors the Tracker's helpers take.
	std::vector<qb_ubyte> bytesOf(const std::vector<uint8_t>& data)
	{
		return std::vector<qb_ubyte>(data.begin(), data.end());
	}

	// A 16-bit WAV of interleaved frames.
	std::vector<qb_ubyte> wav16(const std::vector<qb_sword>& frames, int channels)
	{
		std::vector<qb_ubyte> out;
		// Appends a 32-bit value little-endian, low byte first.
		auto u32 = [&out](qb_uint32 v) {
			for (int i = 0; i < 4; i++)
				out.push_back((qb_ubyte)(v >> (8 * i)));
		};
		// Appends a 16-bit value little-endian.
		auto u16 = [&out](qb_uword v) {
			out.push_back((qb_ubyte)v);
			out.push_back((qb_ubyte)(v >> 8));
		};
		// frames holds one value per channel, so 64 stereo frames are 128 values, or 256 data
		// bytes.
		const qb_uint32 dataSize = (qb_uint32)frames.size() * 2;
		for (char c : std::string("RIFF"))
			out.push_back((qb_ubyte)c);
		// The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and
		// body (8 + 16) and the data chunk header (8) make 36, plus the data.
		u32(36 + dataSize);
		for (char c : std::string("WAVEfmt "))
			out.push_back((qb_ubyte)c);
		u32(16);
		// Format tag 1 (PCM).
		u16(1);
		u16((qb_uword)channels);
		u32(44100);
		// Byte rate = rate × 2 bytes × channels, 176400 for stereo; the block align below is 4 for
		// stereo.
		u32(44100 * 2 * (qb_uint32)channels);
		u16((qb_uword)(2 * channels));
		u16(16);
		for (char c : std::string("data"))
			out.push_back((qb_ubyte)c);
		u32(dataSize);
		for (qb_sword v : frames)
			u16((qb_uword)v);
		return out;
	}

	class TrackerLoadSaveTest : public ::testing::Test
	{
	protected:
		TempDirectory directory;
		TrackerFixture fixture;
		Tracker& tracker = fixture.tracker();
		ModuleEditor& document = *tracker.getModuleEditor();
		// Kept as a plain pointer for scripting after the constructor hands the object to the
		// Tracker in a unique_ptr.
		LoadSaveQuestions* questions = new LoadSaveQuestions();

		TrackerLoadSaveTest()
		{
			tracker.setQuestions(std::unique_ptr<TrackerQuestions>(questions));
			// The system panels, not the disk panel.
			tracker.setUseInternalDiskBrowser(false);
		}

		std::string write(const std::string& name, const std::vector<qb_ubyte>& bytes)
		{
			// Returns the full path of the written file.
			return writeFileIn(directory, name, bytes);
		}

		// The song as an XM file would carry it.
		std::vector<qb_ubyte> songBytes()
		{
			// The song is saved through saveBackup (0 on success), read back and deleted.
			// Comparing two of these byte vectors tells whether a load changed the song.
			const std::string path = directory.file("signature.tmp");
			EXPECT_EQ(0, document.saveBackup(path.c_str()));
			std::vector<qb_ubyte> bytes = readFileBytes(path);
			std::remove(path.c_str());
			return bytes;
		}

		// The song read without the road, the displays at its start and
		// instrument 2 and its first sample selected.
		void reset(const std::string& path)
		{
			// The open must succeed; the update is then told it did, with nothing playing.
			ASSERT_TRUE(document.openSong(path.c_str()));
			tracker.updateAfterLoad(true, false, false);
			tracker.getInstrumentListBox()->setSelectedIndex(1);
		}

		// The shown notice's lines joined by line breaks; empty without
		// one.
		std::string shownBox()
		{
			// Empty unless the message box container is the screen's modal control, so a box that
			// was made but is no longer up does not count.
			UxMessageBoxContainer* box = tracker.getMessageBoxContainer();
			if (!box || fixture.screen().getModalControl() != box)
				return std::string();
			return messageLines(*box);
		}

		// What the private temporary directory holds.
		static std::vector<std::string> temporaryFiles()
		{
			// The private temporary directory is the part of a generated temporary file name
			// before its last '/'.
			std::string name = System::getTempFileName();
			return listDirectory(name.substr(0, name.rfind('/')));
		}

		void drop(const std::string& path)
		{
			// The text lives on this stack frame for the whole handleEvent call, which receives a
			// pointer to it, as for a dropped file.
			UxString text(path.c_str());
			UxEvent event = UxEvent::withPointer(EventOpenFile, &text);
			tracker.handleEvent(nullptr, &event);
		}

		void clickDialog(ux_int32 button)
		{
			// Sends an action event from the given button of the Tracker's current dialog, as a
			// click would; fails the helper when no dialog is up.
			UxDialogBase* dialog = tracker.getTrackerDialog();
			ASSERT_NE(nullptr, dialog);
			UxEvent event(EventAction);
			dialog->handleEvent(dialog->getMessageBoxContainer()->getControlByID(button), &event);
		}

		std::string savedSampleValues(const std::string& name)
		{
			// Saves the selected sample as WAV and joins its values with spaces, e.g. "1 2 3 4 ",
			// so the contents of two samples compare as strings.
			const std::string path = directory.file(name);
			EXPECT_TRUE(document.saveSample(path.c_str(), tracker.getSelectedInstrumentIndex(),
			                                tracker.getSelectedSampleIndex(), ModuleEditor::SampleFormatTypeWAV));
			std::string text;
			for (qb_sword value : readWAVValues(path))
				text += std::to_string(value) + " ";
			return text;
		}
	};

	// How the file is wrapped before it is loaded.
	enum class Packing
	{
		Plain,
		Gzip,
		Zip,
		PP20,
		Lha,
		Umx
	};
	// How the load is started: by kind, as a dropped file, or through the open panel.
	enum class Entry
	{
		ByType,
		Dropped,
		OpenPanel
	};

	struct LoadCase
	{
		FileTypes kind;
		const char* file;
		Packing packing;
		Entry entry;
	};

	// Writes a packed copy beside the plain file and returns its name: the stem is the name before
	// its last dot, so tune.mod packed with gzip becomes tune.gz. Plain returns the name
	// unchanged. gzip and jlha run as external tools; the zip, PP20 and UMX files are built in
	// process.
	std::string pack(const TempDirectory& directory, const std::string& plain, Packing packing)
	{
		const std::string stem = plain.substr(0, plain.rfind('.'));
		const std::vector<qb_ubyte> bytes = readFileBytes(directory.file(plain));
		switch (packing)
		{
			case Packing::Gzip:
				// -c writes to standard output, so the plain file stays for the later cases.
				EXPECT_TRUE(runIn(directory, "gzip -c " + plain + " > " + stem + ".gz"));
				return stem + ".gz";
			case Packing::Zip:
				EXPECT_TRUE(pythonZip(directory.file(stem + ".zip"), { { plain, std::vector<uint8_t>(bytes.begin(), bytes.end()) } }));
				return stem + ".zip";
			case Packing::PP20:
				TempDirectory::writeFile(directory.file(stem + ".pp"),
				                         bytesOf(pp20Crunch(std::vector<uint8_t>(bytes.begin(), bytes.end()))));
				return stem + ".pp";
			case Packing::Lha:
				EXPECT_TRUE(runIn(directory, "jlha a1o5q " + stem + ".lzh " + plain));
				return stem + ".lzh";
			case Packing::Umx:
				TempDirectory::writeFile(directory.file(stem + ".umx"),
				                         bytesOf(umxPackage(std::vector<uint8_t>(bytes.begin(), bytes.end()))));
				return stem + ".umx";
			default:
				return plain;
		}
	}
}

TEST_F(TrackerLoadSaveTest, EveryKindLoadsPackedAndThroughEveryEntryAsThePlainFile)
{
	// The gzip and lha cases need these tools.
	ASSERT_TRUE(toolAvailable("gzip"));
	ASSERT_TRUE(toolAvailable("jlha"));
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	write("tune.mod", bytesOf(tuneModule()));
	// The pattern comes from another song; the instrument and the sample
	// go from the first instrument into the second.
	reset(write("other.xm", XMBuilder::bytes(XMFixtures::allCommands())));
	// The pattern is saved from other.xm. The instrument and sample are then saved from the base
	// song, which each case reloads.
	ASSERT_TRUE(tracker.getPatternEditor()->saveExtendedPattern(directory.file("pat.xp").c_str()));
	reset(base);
	ASSERT_TRUE(document.saveInstrument(directory.file("ins.xi").c_str(), 0));
	ASSERT_TRUE(document.saveSample(directory.file("smp.wav").c_str(), 0, 0, ModuleEditor::SampleFormatTypeWAV));

	// Each file's first case is its plain load by kind, so that load sets the bytes the packed and
	// other entries are compared with.
	const LoadCase cases[] = {
		{ FileTypeSongAllModules, "tune.mod", Packing::Plain, Entry::ByType },
		{ FileTypeSongAllModules, "tune.mod", Packing::Plain, Entry::Dropped },
		{ FileTypeSongAllModules, "tune.mod", Packing::Plain, Entry::OpenPanel },
		{ FileTypeSongAllModules, "tune.mod", Packing::Gzip, Entry::ByType },
		{ FileTypeSongAllModules, "tune.mod", Packing::Zip, Entry::Dropped },
		{ FileTypeSongAllModules, "tune.mod", Packing::Zip, Entry::OpenPanel },
		{ FileTypeSongAllModules, "tune.mod", Packing::PP20, Entry::Dropped },
		{ FileTypeSongAllModules, "tune.mod", Packing::Lha, Entry::ByType },
		{ FileTypeSongAllModules, "tune.mod", Packing::Umx, Entry::Dropped },
		{ FileTypeInstrumentAll, "ins.xi", Packing::Plain, Entry::ByType },
		{ FileTypeInstrumentAll, "ins.xi", Packing::Plain, Entry::Dropped },
		{ FileTypeInstrumentAll, "ins.xi", Packing::Gzip, Entry::OpenPanel },
		{ FileTypeInstrumentAll, "ins.xi", Packing::PP20, Entry::Dropped },
		{ FileTypeSampleAll, "smp.wav", Packing::Plain, Entry::ByType },
		{ FileTypeSampleAll, "smp.wav", Packing::Plain, Entry::Dropped },
		{ FileTypeSampleAll, "smp.wav", Packing::Gzip, Entry::Dropped },
		{ FileTypeSampleAll, "smp.wav", Packing::PP20, Entry::OpenPanel },
		{ FileTypePatternXP, "pat.xp", Packing::Plain, Entry::ByType },
		{ FileTypePatternXP, "pat.xp", Packing::Plain, Entry::Dropped },
		// Packed patterns load by their kind only.
		{ FileTypePatternXP, "pat.xp", Packing::Gzip, Entry::OpenPanel },
	};
	std::map<std::string, std::vector<qb_ubyte>> expected;
	for (const LoadCase& c : cases)
	{
		// Packed again for each case, over any earlier copy of the same name.
		const std::string name = pack(directory, c.file, c.packing);
		const std::string path = directory.file(name);
		SCOPED_TRACE(name + " entry " + std::to_string((int)c.entry));
		// Each case starts from the same song with the same selection, so the loaded song's bytes
		// can be compared across entries.
		reset(base);
		const std::vector<qb_ubyte> before = songBytes();
		bool result = true;
		switch (c.entry)
		{
			case Entry::ByType: result = tracker.loadTypeFromFile(c.kind, path.c_str(), true, true, true); break;
			// A drop reports nothing, so result stays true and only the song's bytes tell.
			case Entry::Dropped: drop(path); break;
			case Entry::OpenPanel:
				questions->openPaths.push_back(path);
				result = tracker.loadTypeWithDialog(c.kind, true, true);
				break;
		}
		EXPECT_TRUE(result);
		EXPECT_EQ("", shownBox());
		EXPECT_EQ(std::vector<std::string>(), temporaryFiles());
		// A sample takes the name of the file it came from.
		if (c.kind == FileTypeSampleAll)
			document.setSampleName(tracker.getSelectedInstrumentIndex(), tracker.getSelectedSampleIndex(), "", 0);
		const std::vector<qb_ubyte> after = songBytes();
		EXPECT_TRUE(before != after) << "nothing was loaded";
		if (!expected.count(c.file))
			expected[c.file] = after;
		EXPECT_TRUE(expected[c.file] == after) << "differs from the plain file's load";
		if (c.kind == FileTypeSongAllModules)
		{
			// Whatever the archive was called, a song takes the name of the module inside, here
			// tune.mod, and counts as unchanged.
			EXPECT_STREQ("tune.mod", tracker.getWindowTitleName().getStrBuffer());
			EXPECT_FALSE(document.hasChanged());
		}
	}
	// The archives and the plain files are all the directory holds.
	for (const std::string& entry : directory.entries())
		EXPECT_EQ(std::string::npos, entry.find("temp")) << entry;
}

TEST_F(TrackerLoadSaveTest, FailuresShowTheirBoxKeepTheSongAndLeaveNoTemporaryFile)
{
	ASSERT_TRUE(toolAvailable("gzip"));
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	std::vector<qb_ubyte> truncated = readFileBytes(base);
	// Cut to 400 bytes, inside the song.
	truncated.resize(400);
	write("truncated.xm", truncated);
	XMBuilder::Song wide = XMFixtures::twoInstruments();
	// 33 channels, which the cases expect to fail to load.
	wide.channels = 33;
	write("wide.xm", XMBuilder::bytes(wide));
	// Plain text under a .zip name, not an archive.
	write("readme.zip", bytesOf(readmeText()));
	write("readme.txt", bytesOf(readmeText()));
	write("empty.wav", {});
	// The first 10 bytes of an XM, under an .xi name.
	std::vector<qb_ubyte> shortXI = readFileBytes(base);
	shortXI.resize(10);
	write("short.xi", shortXI);
	ASSERT_TRUE(runIn(directory, "gzip -c base.xm > flipped.gz"));
	std::vector<qb_ubyte> gz = readFileBytes(directory.file("flipped.gz"));
	// A gzip file ends with a CRC-32 and a size of 4 bytes each; inverting the first CRC byte
	// leaves the data intact but the check failing, which the cases expect to report as corrupt.
	gz[gz.size() - 8] ^= 0xFF;
	write("flipped.gz", gz);
	// A real archive holding only text.
	ASSERT_TRUE(pythonZip(directory.file("text.zip"), { { "readme.txt", readmeText() } }));
	{
		// A separate editor writes a whole instrument from the base song without touching the
		// Tracker's song; the copy is then cut inside the header.
		ModuleEditor other;
		ASSERT_TRUE(other.openSong(base.c_str()));
		ASSERT_TRUE(other.saveInstrument(directory.file("whole.xi").c_str(), 0));
		std::vector<qb_ubyte> xi = readFileBytes(directory.file("whole.xi"));
		// Cut inside the instrument header.
		xi.resize(30);
		write("half.xi", xi);
	}

	const char* const LOAD_FAILED = "Error while loading/unknown format";
	const char* const CORRUPT = "Unrecognized type/corrupt file";
	// Each failure gives a box text, or the empty string for no box at all.
	struct FailureCase
	{
		const char* file;
		// 0: dropped, else loaded as this kind.
		int kind;
		const char* box;
	} cases[] = {
		{ "truncated.xm", FileTypeSongAllModules, LOAD_FAILED },
		{ "wide.xm", FileTypeSongAllModules, LOAD_FAILED },
		{ "readme.zip", FileTypeSongAllModules, LOAD_FAILED },
		{ "flipped.gz", FileTypeSongAllModules, CORRUPT },
		{ "flipped.gz", 0, CORRUPT },
		{ "half.xi", FileTypeInstrumentAll, LOAD_FAILED },
		{ "missing.xm", FileTypeSongAllModules, LOAD_FAILED },
		{ "missing.xm", 0, "" },
		// Only the raw reader would take these: of no known kind.
		{ "readme.txt", 0, "" },
		{ "text.zip", 0, "" },
		{ "empty.wav", 0, "" },
		{ "short.xi", 0, "" },
	};
	reset(base);
	// Marked changed and the caption updated, so every failure must keep the song's bytes, its
	// changed flag and the caption.
	tracker.setChanged();
	tracker.updateWindowTitle(document.getModuleFileName());
	const std::vector<qb_ubyte> song = songBytes();
	const std::string caption = tracker.getWindowTitleName().getStrBuffer();
	for (const FailureCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind));
		const std::string path = directory.file(c.file);
		// By kind, the last argument is false; kind 0 goes through the generic loader a dropped
		// file uses.
		if (c.kind)
			EXPECT_FALSE(tracker.loadTypeFromFile((FileTypes)c.kind, path.c_str(), true, true, false));
		else
			EXPECT_FALSE(tracker.loadGenericFileType(path.c_str()));
		EXPECT_EQ(c.box, shownBox());
		// Closing the box, so the next case's shownBox sees only its own box.
		fixture.screen().setModalControl(nullptr, false);
		EXPECT_TRUE(song == songBytes()) << "the song changed";
		EXPECT_TRUE(document.hasChanged());
		EXPECT_EQ(caption, tracker.getWindowTitleName().getStrBuffer());
		EXPECT_EQ(std::vector<std::string>(), temporaryFiles());
	}
}

TEST_F(TrackerLoadSaveTest, AChangedSongIsAskedAboutBeforeTheOpenPanelWhateverTheTabSetting)
{
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	const std::string tune = write("tune.mod", bytesOf(tuneModule()));
	const std::string saved = directory.file("saved.xm");
	// The folder does not exist, so a save there fails.
	const std::string unwritable = directory.file("missing/saved.xm");
	struct QuestionCase
	{
		const char* name;
		bool changed;
		// The question's answer and the save panel's path.
		ux_int32 answer;
		std::string savePath;
		bool asked;
		bool written;
		bool loaded;
	} cases[] = {
		{ "unchanged", false, 0, "", false, false, true },
		{ "yes, saved", true, UxModalDialog::ReturnCodeOK, saved, true, true, true },
		{ "yes, panel cancelled", true, UxModalDialog::ReturnCodeOK, "", true, false, false },
		{ "yes, save failed", true, UxModalDialog::ReturnCodeOK, unwritable, true, false, false },
		{ "no", true, UxModalDialog::ReturnCodeNO, "", true, false, true },
		{ "cancel", true, UxModalDialog::ReturnCodeCANCEL, "", true, false, false },
	};
	// Both values of the new-tab setting must give the same answers, and the Tracker must still
	// hold one tab afterwards.
	for (ux_uint32 newTab : { 0u, 1u })
	{
		tracker.getSettingsDatabase()->store("TABS_LOADMODULEINNEWTAB", newTab);
		for (const QuestionCase& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + " new tab " + std::to_string(newTab));
			reset(base);
			std::remove(saved.c_str());
			if (c.changed)
				tracker.setChanged();
			questions->saveQuestionsAsked = 0;
			questions->openCaptions.clear();
			// One answer and one save path per case; the open panel always offers tune.mod.
			questions->saveAnswers = { c.answer };
			questions->savePaths = { c.savePath };
			questions->openPaths = { tune };
			EXPECT_EQ(c.loaded, tracker.loadTypeWithDialog(FileTypeSongAllModules, true, true));
			EXPECT_EQ(c.asked ? 1 : 0, questions->saveQuestionsAsked);
			EXPECT_EQ(c.written, fileExists(saved));
			EXPECT_EQ(c.loaded ? 1u : 0u, questions->openCaptions.size());
			// A loaded tune.mod gives the MOD save type; otherwise the base XM is still there.
			EXPECT_EQ(c.loaded ? ModuleEditor::ModSaveTypeMOD : ModuleEditor::ModSaveTypeXM, document.getSaveType());
			// The changed flag stays only on a changed song that was neither saved nor replaced:
			// e.g. "yes, save failed" keeps it.
			EXPECT_EQ(c.changed && !c.loaded && !c.written, document.hasChanged());
			EXPECT_EQ(1, tracker.getTabManager()->getNumTabs());
			fixture.screen().setModalControl(nullptr, false);
		}
	}
	// A cancelled panel is no failure; save kinds have no panel.
	EXPECT_TRUE(tracker.loadTypeWithDialog(FileTypeSampleAll, true, true));
	EXPECT_FALSE(tracker.loadTypeWithDialog(FileTypeSongXM, true, true));
	// Given a file, the same save kind does load.
	EXPECT_TRUE(tracker.loadTypeFromFile(FileTypeSongXM, tune.c_str(), true, true, true));
}

TEST_F(TrackerLoadSaveTest, AStereoSampleAsksForItsChannelUnlessMixedDownBySetting)
{
	ASSERT_TRUE(toolAvailable("gzip"));
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	std::vector<qb_sword> frames;
	std::string left, mixed;
	for (int i = 0; i < 64; i++)
	{
		// The channels are different ramps: left from -9000 up by 300, right from 4000 down by
		// 101. left holds the expected left values.
		const qb_sword l = (qb_sword)(i * 300 - 9000), r = (qb_sword)(4000 - i * 101);
		frames.push_back(l);
		frames.push_back(r);
		left += std::to_string(l) + " ";
	}
	write("stereo.wav", wav16(frames, 2));
	std::vector<qb_sword> mono;
	// Every other value from the interleaved frames: the left channel alone, which must load to
	// the same values as the stereo file's left choice.
	for (size_t i = 0; i < frames.size(); i += 2)
		mono.push_back(frames[i]);
	write("mono.wav", wav16(mono, 1));
	ASSERT_TRUE(runIn(directory, "gzip -c stereo.wav > stereo.gz"));

	// Each answer is tried on the plain and the gzipped file. Yes takes the listed channel (Left,
	// as the expectation shows), the first user button mixes, and Cancel keeps the slot.
	for (const char* file : { "stereo.wav", "stereo.gz" })
	{
		for (ux_int32 button : { (ux_int32)UxDialogBase::MESSAGEBOX_BUTTON_YES,
		                         (ux_int32)UxDialogBase::MESSAGEBOX_BUTTON_USER1,
		                         (ux_int32)UxDialogBase::MESSAGEBOX_BUTTON_CANCEL })
		{
			SCOPED_TRACE(std::string(file) + " button " + std::to_string(button));
			reset(base);
			// The slot's values before the load, for the Cancel case.
			const std::string kept = savedSampleValues("kept.wav");
			// The load reports success while the question is still open.
			ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, directory.file(file).c_str(), true, true, true));
			DialogChannelSelector* dialog = tracker.getDialogChannelSelector();
			ASSERT_NE(nullptr, dialog);
			EXPECT_EQ(dialog->getMessageBoxContainer(), fixture.screen().getModalControl());
			EXPECT_EQ(std::vector<std::string>({ "Left", "Right" }), listItems(*dialog->getListBox()));
			clickDialog(button);
			EXPECT_EQ(nullptr, fixture.screen().getModalControl());
			// Even the unpacked gzip copy is gone once the question is answered.
			EXPECT_EQ(std::vector<std::string>(), temporaryFiles());
			const std::string slot = savedSampleValues("slot.wav");
			if (button == UxDialogBase::MESSAGEBOX_BUTTON_YES)
				EXPECT_EQ(left, slot);
			else if (button == UxDialogBase::MESSAGEBOX_BUTTON_CANCEL)
				EXPECT_EQ(kept, slot);
			else
			{
				// The mixed values are kept for the setting's check below; the last ones recorded
				// come from stereo.gz.
				mixed = slot;
				EXPECT_NE(left, slot);
			}
		}
	}
	// Named relative to the working directory, which moves while the
	// question waits: the answer reads the file that was named.
	{
		// The guard restores the working directory when this block ends, before elsewhere is
		// removed, since it is destroyed first.
		WorkingDirectoryGuard back;
		TempDirectory elsewhere;
		reset(base);
		ASSERT_EQ(0, chdir(directory.path().c_str()));
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, "stereo.wav", true, true, true));
		ASSERT_EQ(0, chdir(elsewhere.path().c_str()));
		clickDialog(UxDialogBase::MESSAGEBOX_BUTTON_YES);
		EXPECT_EQ("", shownBox());
		EXPECT_EQ(left, savedSampleValues("slot.wav"));
	}
	// Mixed down by the setting: no question, the slot as Mix made it.
	tracker.getSettingsDatabase()->store("AUTOMIXDOWNSAMPLES", 1u);
	reset(base);
	EXPECT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, directory.file("stereo.gz").c_str(), true, true, true));
	EXPECT_EQ(nullptr, fixture.screen().getModalControl());
	EXPECT_EQ(mixed, savedSampleValues("slot.wav"));
	// Mono never asks.
	tracker.getSettingsDatabase()->store("AUTOMIXDOWNSAMPLES", 0u);
	// No reset first: loading the mono file into the slot must give the left values.
	EXPECT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, directory.file("mono.wav").c_str(), true, true, true));
	EXPECT_EQ(nullptr, fixture.screen().getModalControl());
	EXPECT_EQ(left, savedSampleValues("slot.wav"));
}

TEST_F(TrackerLoadSaveTest, EachSaveKindWritesWhatReadsBackAndTellsTheListenerOnce)
{
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	write("tune.mod", bytesOf(tuneModule()));
	// panel is the expected start of the made panel's "caption|proposed name". Pattern and track
	// panels propose the song's name with their own extension; instrument and sample panels
	// propose none.
	struct SaveCase
	{
		FileTypes type;
		const char* song;
		const char* panel;
		const char* file;
	} cases[] = {
		{ FileTypeSongMOD, "tune.mod", "Save Protracker Module|tune.mod", "out.mod" },
		{ FileTypeSongXM, "base.xm", "Save Extended Module|base.xm", "out.xm" },
		{ FileTypePatternXP, "tune.mod", "Save Extended Pattern|tune.xp", "out.xp" },
		{ FileTypeTrackXT, "base.xm", "Save Extended Track|base.xt", "out.xt" },
		{ FileTypeInstrumentXI, "base.xm", "Save Instrument|", "out.xi" },
		{ FileTypeSampleWAV, "base.xm", "Save uncompressed WAV|", "out.wav" },
		{ FileTypeSampleIFF, "base.xm", "Save uncompressed IFF|", "out.iff" },
	};
	for (const SaveCase& c : cases)
	{
		SCOPED_TRACE(c.file);
		reset(directory.file(c.song));
		// Instrument index 0 is selected, so the instrument and sample saves take the first
		// instrument.
		tracker.getInstrumentListBox()->setSelectedIndex(0);
		const std::vector<qb_ubyte> song = songBytes();
		XModule original;
		// The song as read straight from its file, to compare with a saved song.
		ASSERT_EQ(0, original.loadModule(directory.file(c.song).c_str()));
		questions->panels.clear();
		questions->panelPaths.push_back(directory.file(c.file));
		Listener listener;
		EXPECT_TRUE(tracker.saveTypeWithDialog(c.type, &listener));
		// A save tells the listener once, with no panel left pending.
		EXPECT_EQ(1, listener.reloads);
		EXPECT_EQ(nullptr, tracker.getPendingSavePanel());
		ASSERT_EQ(1u, questions->panels.size());
		// find == 0 means the recorded string starts with the expected text.
		EXPECT_EQ(0u, questions->panels[0].find(c.panel)) << questions->panels[0];
		const std::string path = directory.file(c.file);
		ASSERT_TRUE(fileExists(path));
		if (c.type == FileTypeSongMOD || c.type == FileTypeSongXM)
		{
			XModule written;
			ASSERT_EQ(0, written.loadModule(path.c_str()));
			EXPECT_EQ("", SongEquality::describe(original, written));
			EXPECT_STREQ(c.file, tracker.getWindowTitleName().getStrBuffer());
			continue;
		}
		// The file loaded back over the song changes nothing.
		const FileTypes load = c.type == FileTypeInstrumentXI ? FileTypeInstrumentAll
		                       : c.type == FileTypeSampleWAV || c.type == FileTypeSampleIFF ? FileTypeSampleAll
		                                                                                     : c.type;
		// A sample file holds the values only: they come back alike.
		const std::string values = savedSampleValues("before.wav");
		EXPECT_TRUE(tracker.loadTypeFromFile(load, path.c_str(), true, true, true));
		EXPECT_EQ("", shownBox());
		if (load == FileTypeSampleAll)
			EXPECT_EQ(values, savedSampleValues("after.wav"));
		else
			EXPECT_TRUE(song == songBytes()) << "the song changed";
	}
	// Cancel writes nothing and is no failure.
	Listener listener;
	// No save path is queued, so the panel returns an empty path.
	EXPECT_TRUE(tracker.saveTypeWithDialog(FileTypeSongXM, &listener));
	EXPECT_EQ(0, listener.reloads);
}

TEST_F(TrackerLoadSaveTest, AFailedSaveKeepsTheOldFileAndTheChangedSong)
{
	const std::string base = write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	const std::vector<qb_ubyte> old = readFileBytes(base);
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, base.c_str(), true, true, true));
	// The song now differs from the file, so a write would change the file.
	document.getModule()->header.speed++;
	tracker.setChanged();
	// The directory's names before the save, so a failed save is seen to leave no new file.
	const std::vector<std::string> entries = directory.entries();
	{
		// Within this block the save is expected to fail, as the box below shows.
		FileSizeLimit limit(64);
		tracker.save();
	}
	// The old file's bytes stay, the song stays changed, and no file is added.
	EXPECT_EQ("Error while saving.\nFile might be write protected.", shownBox());
	EXPECT_EQ(old, readFileBytes(base));
	EXPECT_TRUE(document.hasChanged());
	EXPECT_EQ(entries, directory.entries());
	// Closing the box before the second save.
	fixture.screen().setModalControl(nullptr, false);
	{
		FileSizeLimit limit(64);
		questions->panelPaths.push_back(base);
		// The panel's save fails too and reports false, with a shorter box text than Save's.
		EXPECT_FALSE(tracker.saveTypeWithDialog(FileTypeSongXM, nullptr));
	}
	EXPECT_EQ("Error while saving", shownBox());
	EXPECT_EQ(nullptr, tracker.getPendingSavePanel());
	EXPECT_EQ(old, readFileBytes(base));
	EXPECT_EQ(entries, directory.entries());
	EXPECT_STREQ("base.xm", tracker.getWindowTitleName().getStrBuffer());
}

TEST_F(TrackerLoadSaveTest, ProtrackerWarningsShowTheirTextAndOnlyYesWrites)
{
	const std::string tune = write("tune.mod", bytesOf(tuneModule()));
	// The warning text for each spoil code, at index code - 1.
	const char* const texts[] = {
		"Song contains more than 31 instruments\nSave anyway?",
		"Song uses linear frequencies\nSave anyway?",
		"Song contains incompatible samples \n\nCheck for the following conditions:\n* No 16 bit samples        "
		"        \n* All samples are below 128kb      \n* No ping-pong looping             \n* Panning is set "
		"to 0x80 (middle)  \n* Relative note is C-4 (number 0)  \n\nSave anyway?",
		"Song contains FT2-style instruments\n\nCheck for the following conditions:\n* No envelopes            "
		"         \n* No autovibrato                   \n* Only one sample per instrument   \n\nSave anyway?",
		"Incompatible pattern data          \n\nCheck for the following conditions:\n* Pattern length is exact"
		"ly 64 rows\n* Only notes between C-3 and B-5   \n* Volume column is not used        \n* Only effects be"
		"tween 0 and F     \n\nSave anyway?",
	};
	// Each code breaks one Protracker condition: 1 a named 32nd instrument, 2 linear frequencies,
	// 3 a panned sample, 4 autovibrato, and any other code a pattern of 32 rows.
	const auto spoil = [](XModule& song, int code) {
		switch (code)
		{
			case 1:
				song.header.instrumentCount = 32;
				song.instruments[31].name[0] = 'x';
				break;
			case 2: song.header.frequencyTable |= 1; break;
			case 3: song.samples[0].panning = 0; break;
			case 4:
				song.samples[0].vibratoDepth = 1;
				song.samples[0].vibratoRate = 1;
				break;
			default: song.patterns[0].rows = 32; break;
		}
	};
	// The tune's own file, which Save rewrites. It is written back before each pass, so a changed
	// file shows that Save wrote it.
	const std::string out = directory.file("tune.mod");
	// Escape answers as No does.
	constexpr ux_int32 ESCAPE = -1;
	for (int code = 1; code <= 5; code++)
	{
		for (ux_int32 answer : { (ux_int32)Tracker::MESSAGEBOX_BUTTON_NO, (ux_int32)Tracker::MESSAGEBOX_BUTTON_YES, ESCAPE })
		{
			for (bool saveAs : { false, true })
			{
				SCOPED_TRACE(std::to_string(code) + (saveAs ? " save as" : " save") + " answer " +
				             std::to_string(answer));
				// The tune is loaded again each pass, so only one condition is broken at a time.
				ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, tune.c_str(), true, true, true));
				spoil(*document.getModule(), code);
				TempDirectory::writeFile(out, bytesOf(tuneModule()));
				std::remove(directory.file("as.mod").c_str());
				// The path Save As will take; removed first so its presence shows a write.
				questions->panelPaths.push_back(directory.file("as.mod"));
				if (saveAs)
					tracker.saveAs();
				else
					tracker.save();
				UxDialogBase* warning = tracker.getTrackerDialog();
				ASSERT_NE(nullptr, warning);
				EXPECT_EQ(warning->getMessageBoxContainer(), fixture.screen().getModalControl());
				EXPECT_EQ(texts[code - 1], messageLines(*warning->getMessageBoxContainer()));
				// The warning box is 318 wide for every text.
				EXPECT_EQ(318, warning->getMessageBoxContainer()->getSize().width);
				if (answer == ESCAPE)
				{
					UxEvent escape = UxEvent::key(EventKeyPress, VK_ESCAPE, 0, 0);
					// Escape goes through the screen, as a key press would, rather than to a
					// button.
					fixture.screen().raiseEvent(&escape);
				}
				else
					clickDialog(answer);
				EXPECT_EQ(nullptr, fixture.screen().getModalControl());
				const bool yes = answer == Tracker::MESSAGEBOX_BUTTON_YES;
				// Only Yes writes: to as.mod for Save As, to the tune's file for Save. No and
				// Escape write neither.
				EXPECT_EQ(yes && saveAs, fileExists(directory.file("as.mod")));
				EXPECT_EQ(yes && !saveAs, readFileBytes(out) != bytesOf(tuneModule()));
				EXPECT_EQ(nullptr, tracker.getPendingSavePanel());
				// A plain Save leaves the queued path unused, so it is dropped here.
				questions->panelPaths.clear();
			}
		}
	}
}

TEST_F(TrackerLoadSaveTest, TheDiskPanelsOrderWaitsForTheWarningAndTellsItsListenerOnce)
{
	const std::string tune = write("tune.mod", bytesOf(tuneModule()));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, tune.c_str(), true, true, true));
	// Linear frequencies raise warning 2 before a MOD save.
	document.getModule()->header.frequencyTable |= 1;
	Listener listener;
	// With the warning up, preparation reports false and nothing is saved yet.
	EXPECT_FALSE(tracker.prepareSavingWithDialog(FileTypeSongMOD));
	// The disk panel's order is set as pending, with its listener, before the answer.
	tracker.setPendingSavePanel(new ScriptedSavePanel(directory.file("disk.mod")));
	tracker.setPendingSaveListener(&listener);
	EXPECT_FALSE(fileExists(directory.file("disk.mod")));
	// Yes writes the pending file, tells the listener once and drops the pending panel.
	clickDialog(Tracker::MESSAGEBOX_BUTTON_YES);
	EXPECT_TRUE(fileExists(directory.file("disk.mod")));
	EXPECT_EQ(1, listener.reloads);
	EXPECT_EQ(nullptr, tracker.getPendingSavePanel());
}

namespace
{
	// The song format of a written file, by its signature.
	std::string songFormat(const std::string& path)
	{
		const std::vector<qb_ubyte> bytes = readFileBytes(path);
		const std::string text(bytes.begin(), bytes.end());
		// An XM starts with this text. A MOD of this kind has "M.K." at byte 1080, so the file
		// must run past byte 1084 for this check.
		if (text.compare(0, 17, "Extended Module: ") == 0)
			return "XM";
		if (text.size() > 1084 && text.compare(1080, 4, "M.K.") == 0)
			return "MOD";
		// An empty or missing file gives "none": readFileBytes gives the empty vector either way.
		return bytes.empty() ? "none" : "other";
	}
}

// A name typed with the other song format's extension saves in that format,
// through its road: the Protracker warning comes first, and only Yes
// writes. Another extension keeps the panel's format. The song then takes
// the typed name, so Save writes the same file again.
TEST_F(TrackerLoadSaveTest, ATypedExtensionOfTheOtherSongFormatSavesInThatFormat)
{
	const std::string tune = write("tune.mod", bytesOf(tuneModule()));
	// Any button code is non-zero, so 0 marks a case with no warning.
	constexpr ux_int32 UNASKED = 0;
	struct TypedCase
	{
		FileTypes panel;
		const char* typed;
		bool fits;  // false: linear frequencies, warning 2
		ux_int32 answer;
		const char* written;  // the format found in the typed file
		const char* title;  // empty: the name is not checked
	} cases[] = {
		{ FileTypeSongXM, "typed.mod", true, UNASKED, "MOD", "typed.mod" },
		{ FileTypeSongXM, "typed.MOD", true, UNASKED, "MOD", "" },
		{ FileTypeSongXM, "typed.mod", false, Tracker::MESSAGEBOX_BUTTON_YES, "MOD", "typed.mod" },
		{ FileTypeSongXM, "typed.mod", false, Tracker::MESSAGEBOX_BUTTON_NO, "none", "" },
		{ FileTypeSongMOD, "typed.xm", true, UNASKED, "XM", "typed.xm" },
		// The MOD panel warns before it is shown.
		{ FileTypeSongMOD, "typed.xm", false, Tracker::MESSAGEBOX_BUTTON_YES, "XM", "typed.xm" },
		{ FileTypeSongXM, "typed.txt", true, UNASKED, "XM", "" },
		{ FileTypeSongMOD, "typed.txt", true, UNASKED, "MOD", "" },
	};
	for (const TypedCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.typed) + (c.panel == FileTypeSongXM ? " in the XM panel" : " in the MOD panel") +
		             (c.fits ? "" : ", linear"));
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, tune.c_str(), true, true, true));
		// Linear frequencies make the MOD road warn.
		if (!c.fits)
			document.getModule()->header.frequencyTable |= 1;
		const std::string path = directory.file(c.typed);
		std::remove(path.c_str());
		questions->panelPaths.push_back(path);
		Listener listener;
		// The save reports success while a warning still waits for its answer.
		EXPECT_TRUE(tracker.saveTypeWithDialog(c.panel, &listener));
		const bool warned = c.answer != UNASKED;
		// A warning counts only while its box is the screen's modal control.
		EXPECT_EQ(warned, tracker.getTrackerDialog() &&
		                      fixture.screen().getModalControl() == tracker.getTrackerDialog()->getMessageBoxContainer());
		if (warned)
		{
			// Nothing is written before the answer.
			EXPECT_FALSE(fileExists(path));
			clickDialog(c.answer);
		}
		EXPECT_EQ(c.written, songFormat(path));
		// The listener hears once for each written file and not at all when No wrote nothing.
		EXPECT_EQ(std::string(c.written) == "none" ? 0 : 1, listener.reloads);
		EXPECT_EQ(nullptr, tracker.getPendingSavePanel());
		// An empty title skips the Save check.
		if (!*c.title)
			continue;
		EXPECT_STREQ(c.title, tracker.getWindowTitleName().getStrBuffer());
		const std::vector<std::string> entries = directory.entries();
		tracker.setChanged();
		tracker.save();
		// The linear MOD cases warn again on Save; Yes lets the Save through.
		if (tracker.getTrackerDialog() && fixture.screen().getModalControl())
			clickDialog(Tracker::MESSAGEBOX_BUTTON_YES);
		EXPECT_FALSE(document.hasChanged());
		// Save must rewrite the typed file in the same format, adding no file.
		EXPECT_EQ(entries, directory.entries());
		EXPECT_EQ(c.written, songFormat(path));
	}
}

// A song or sample unpacked from an archive is named after the archive
// without the archive's extension, as gunzip names what it unpacks: an
// extension the song already has is not doubled, a gzip file without a
// stored name opens like any other, and Ctrl+S writes the name beside the
// archive.
TEST_F(TrackerLoadSaveTest, WhatAnArchiveHoldsIsNamedAfterTheArchive)
{
	ASSERT_TRUE(toolAvailable("gzip"));
	const std::vector<qb_ubyte> xm = XMBuilder::bytes(XMFixtures::twoInstruments());
	write("tune.xm", xm);
	write("tune.mod", bytesOf(tuneModule()));
	ASSERT_TRUE(pythonZip(directory.file("pack.zip"), { { "tune.xm", std::vector<uint8_t>(xm.begin(), xm.end()) } }));
	ASSERT_TRUE(pythonZip(directory.file("tune.xm.zip"), { { "inner.xm", std::vector<uint8_t>(xm.begin(), xm.end()) } }));
	// tune.xm.gz stores its name. -n stores none for tune.mod.gz and song.gz. Reading standard
	// input, gzip has no name to store for piped.xm.gz. The plain files are then removed, so any
	// file the saves make is new.
	ASSERT_TRUE(runIn(directory, "gzip -c tune.xm > tune.xm.gz && gzip -nc tune.mod > tune.mod.gz && "
	                             "gzip -c < tune.xm > piped.xm.gz && gzip -nc tune.xm > song.gz && rm tune.xm tune.mod"));
	const struct
	{
		const char* archive;
		const char* name;
	} cases[] = {
		{ "tune.xm.gz", "tune.xm" },   { "tune.mod.gz", "tune.mod" }, { "piped.xm.gz", "piped.xm" },
		{ "song.gz", "song.xm" },      { "pack.zip", "pack.xm" },     { "tune.xm.zip", "tune.xm" },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.archive);
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, directory.file(c.archive).c_str(), true, true, true));
		EXPECT_EQ("", shownBox());
		EXPECT_STREQ(c.name, tracker.getWindowTitleName().getStrBuffer());
		EXPECT_STREQ(c.name, document.getModuleFileName().getStrBuffer());
		tracker.setChanged();
		// Save writes the named file beside the archive; it must load back, and it is removed so
		// that only archives remain.
		tracker.save();
		EXPECT_FALSE(document.hasChanged());
		XModule saved;
		EXPECT_EQ(MODULE_LOAD_OK, saved.loadModule(directory.file(c.name).c_str()));
		std::remove(directory.file(c.name).c_str());
	}
	// None of these saves replaced a file, so none was asked about.
	EXPECT_EQ(0, questions->overwriteAsked);
	// Nothing but the archives is left: no doubled name was written.
	EXPECT_EQ(std::vector<std::string>({ "pack.zip", "piped.xm.gz", "song.gz", "tune.mod.gz", "tune.xm.gz", "tune.xm.zip" }),
	          directory.entries());

	write("kick.wav", wav16({ 1, 2, 3, 4 }, 1));
	ASSERT_TRUE(runIn(directory, "gzip -nc kick.wav > kick.wav.gz"));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, directory.file("kick.wav.gz").c_str(), true, true, true));
	char sampleName[32] = {};
	// The name is read into a 32-byte buffer, up to 22 characters.
	document.getSampleName(tracker.getSelectedInstrumentIndex(), tracker.getSelectedSampleIndex(), sampleName, 22);
	EXPECT_STREQ("kick.wav", sampleName);
}

TEST_F(TrackerLoadSaveTest, SavingAnImportedSongAsksBeforeReplacingAnotherFile)
{
	// An imported S3M; imp.xm beside it is unrelated text that Save would replace.
	const std::string imported = write("imp.s3m", bytesOf(readerFixtureBytes("S3M")));
	const std::vector<qb_ubyte> unrelated = bytesOf(readmeText());
	const std::string beside = write("imp.xm", unrelated);
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, imported.c_str(), true, true, true));
	tracker.setChanged();
	// No keeps the other file and the song's changed flag.
	questions->overwriteAnswers = { false };
	tracker.save();
	EXPECT_EQ(1, questions->overwriteAsked);
	EXPECT_EQ(unrelated, readFileBytes(beside));
	EXPECT_TRUE(document.hasChanged());
	// Yes replaces it, and the song now belongs to imp.xm.
	questions->overwriteAnswers = { true };
	tracker.save();
	EXPECT_NE(unrelated, readFileBytes(beside));
	EXPECT_FALSE(document.hasChanged());
	// Now the song's own file: replaced unasked.
	tracker.setChanged();
	tracker.save();
	// Only the first two saves asked, so the count stays 2.
	EXPECT_EQ(2, questions->overwriteAsked);
	EXPECT_FALSE(document.hasChanged());
}

// A song opened by a name relative to where the process was: after the
// disk panel has gone elsewhere, Save rewrites that file, unasked, and
// writes nothing where the panel went.
TEST_F(TrackerLoadSaveTest, SaveWritesARelativelyOpenedSongWhereItCameFrom)
{
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	write("tune.xm", original);
	TempDirectory elsewhere;
	// Declared after elsewhere, so the working directory is restored before elsewhere is removed.
	WorkingDirectoryGuard back;
	ASSERT_EQ(0, chdir(directory.path().c_str()));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, "tune.xm", true, true, true));
	// The disk panel moves to elsewhere; the song's path must not follow it.
	ASSERT_TRUE(tracker.getSectionDiskMenu()->setCurrentPath(elsewhere.path().c_str(), false));
	// The title change marks the song as changed, so Save has something to write.
	document.setTitle("moved", 5);
	tracker.save();
	EXPECT_EQ(0, questions->overwriteAsked);
	EXPECT_EQ("", shownBox());
	EXPECT_FALSE(document.hasChanged());
	EXPECT_EQ(std::vector<std::string>(), elsewhere.entries());
	// Only tune.xm, now rewritten, sits in its own folder.
	EXPECT_EQ(std::vector<std::string>{ "tune.xm" }, directory.entries());
	EXPECT_NE(original, readFileBytes(directory.file("tune.xm")));
	EXPECT_STREQ("tune.xm", tracker.getWindowTitleName().getStrBuffer());
}

// Every save panel proposing the song's name opens in the song's folder,
// wherever the process is: the save question's (on quit, Zap or before a
// load) and the song's Save As. Ok there rewrites the song in place. An
// untitled song's panel opens in the current folder.
TEST_F(TrackerLoadSaveTest, SavePanelsProposingTheSongOpenInItsFolder)
{
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	write("tune.xm", original);
	TempDirectory elsewhere;
	WorkingDirectoryGuard back;
	// The process works elsewhere; the song is opened by its full path.
	ASSERT_EQ(0, chdir(elsewhere.path().c_str()));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, directory.file("tune.xm").c_str(), true, true, true));
	// Panel folders are reported with a trailing '/'.
	const std::string folder = directory.path() + "/";

	document.setTitle("asked", 5);
	questions->saveAnswers = { UxModalDialog::ReturnCodeOK };
	questions->savePaths = { folder + "tune.xm" };
	// The change question is answered OK and its panel returns the song's own path, so the song is
	// saved in place.
	EXPECT_TRUE(tracker.checkForChanges(nullptr));
	EXPECT_EQ(folder, questions->savePanelFolder);
	// Entry 1 of the recorded save panel is its proposed name.
	EXPECT_EQ("tune.xm", questions->savePanel.at(1));
	EXPECT_FALSE(document.hasChanged());
	EXPECT_EQ(std::vector<std::string>{ "tune.xm" }, directory.entries());
	EXPECT_NE(original, readFileBytes(directory.file("tune.xm")));

	// No path is queued, so both panels cancel; only their folders are checked.
	tracker.saveAs();
	tracker.saveType(FileTypePatternXP);
	EXPECT_EQ((std::vector<std::string>{ folder, folder }), questions->panelFolders);
	EXPECT_EQ(std::vector<std::string>(), elsewhere.entries());

	// A new, untitled, changed song: OK with no path queued cancels the panel, so the check
	// reports false.
	document.createNewSong();
	document.setChanged();
	questions->saveAnswers = { UxModalDialog::ReturnCodeOK };
	EXPECT_FALSE(tracker.checkForChanges(nullptr)) << "the panel was cancelled";
	EXPECT_EQ("", questions->savePanelFolder) << "an untitled song's panel opens where the process is";
}

// A song read straight from a file of its own save type is saved back into
// that file, whatever the case or style of its name; an imported or
// unpacked song is saved beside it with its save type's extension.
TEST_F(TrackerLoadSaveTest, SaveRewritesTheFileTheSongWasReadFrom)
{
	const std::vector<qb_ubyte> xm = XMBuilder::bytes(XMFixtures::twoInstruments());
	const std::vector<qb_ubyte> mod = bytesOf(tuneModule());
	const std::vector<qb_ubyte> s3m = bytesOf(readerFixtureBytes("S3M"));
	// saved is the file the song is saved to and the type it must load as.
	const struct
	{
		const char* file;
		const std::vector<qb_ubyte>& bytes;
		bool zipped;
		const char* saved;
		int savedType;
	} cases[] = {
		{ "UPPER.XM", xm, false, "UPPER.XM", XModule::ModuleType_XM },
		{ "Song.Mod", mod, false, "Song.Mod", XModule::ModuleType_MOD },
		{ "mod.area1", mod, false, "mod.area1", XModule::ModuleType_MOD },
		{ "noext", xm, false, "noext", XModule::ModuleType_XM },
		{ "song.s3m", s3m, false, "song.xm", XModule::ModuleType_XM },
		{ "pack.zip", xm, true, "pack.xm", XModule::ModuleType_XM },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		// A fresh folder for each case, so its entries are that case's files only.
		TempDirectory folder;
		const std::string path = folder.file(c.file);
		if (c.zipped)
			ASSERT_TRUE(pythonZip(path, { { "inner.xm", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()) } }));
		else
			TempDirectory::writeFile(path, c.bytes);
		const std::vector<qb_ubyte> before = readFileBytes(path);
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, path.c_str(), true, true, true));
		// The title already shows the file Save will write: song.s3m shows song.xm, while UPPER.XM
		// shows itself.
		EXPECT_STREQ(c.saved, tracker.getWindowTitleName().getStrBuffer());
		document.setTitle("saved", 5);
		tracker.save();
		EXPECT_EQ(0, questions->overwriteAsked);
		EXPECT_FALSE(document.hasChanged());

		// The read file and the saved file, once each: one entry when they are the same name, two
		// for song.s3m and song.xm.
		std::vector<std::string> expected = { c.file, c.saved };
		std::sort(expected.begin(), expected.end());
		expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
		EXPECT_EQ(expected, folder.entries());
		if (std::string(c.file) != c.saved)
		{
			EXPECT_EQ(before, readFileBytes(path)) << "the original stays as it was";
		}
		XModule saved;
		// The saved file must load back in the expected format with the new title.
		ASSERT_EQ(MODULE_LOAD_OK, saved.loadModule(folder.file(c.saved).c_str()));
		EXPECT_EQ(c.savedType, saved.type);
		EXPECT_STREQ("saved", saved.header.title);
	}
}

TEST_F(TrackerLoadSaveTest, AFailedSaveAfterTheWarningsYesKeepsItsBoxUp)
{
	const std::string tune = write("tune.mod", bytesOf(tuneModule()));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, tune.c_str(), true, true, true));
	// Linear frequencies make Save warn first.
	document.getModule()->header.frequencyTable |= 1;
	tracker.setChanged();
	tracker.save();
	{
		// Within this block the write after Yes is expected to fail.
		FileSizeLimit limit(64);
		clickDialog(Tracker::MESSAGEBOX_BUTTON_YES);
	}
	EXPECT_EQ("Error while saving.\nFile might be write protected.", shownBox());
	// The tune's file keeps its bytes, and its box stays up.
	EXPECT_EQ(bytesOf(tuneModule()), readFileBytes(tune));
	EXPECT_TRUE(document.hasChanged());
}

// The channel question still open when the program ends: the unpacked
// file goes with the Tracker.
TEST(TrackerLoadSaveExit, AnOpenChannelQuestionLeavesNoTemporaryFile)
{
	ASSERT_TRUE(toolAvailable("gzip"));
	TempDirectory directory;
	writeFileIn(directory, "stereo.wav", wav16({ 1, 2, 3, 4 }, 2));
	ASSERT_TRUE(runIn(directory, "gzip -c stereo.wav > stereo.gz"));
	// The private temporary directory is the folder of a generated temporary file name.
	std::string probe = System::getTempFileName();
	const std::string temporary = probe.substr(0, probe.rfind('/'));
	{
		TrackerFixture fixture;
		ASSERT_TRUE(fixture.tracker().loadTypeFromFile(FileTypeSampleAll, directory.file("stereo.gz").c_str(), true,
		                                               true, true));
		ASSERT_NE(nullptr, fixture.tracker().getDialogChannelSelector());
		// The unpacked file waits in the temporary directory while the question is open.
		EXPECT_EQ(1u, listDirectory(temporary).size());
	}
	// The Tracker is gone at the end of the block, and its unpacked file with it.
	EXPECT_EQ(std::vector<std::string>(), listDirectory(temporary));
}

TEST_F(TrackerLoadSaveTest, AZipMemberNamedOutsideMakesNoFileThere)
{
	const std::string inner = directory.makeDirectory("inner");
	const std::string archive = directory.file("inner/evil.zip");
	// The member's name leads out of the inner folder.
	ASSERT_TRUE(pythonZip(archive, { { "../evil.mod", tuneModule() } }));
	const std::vector<std::string> outside = directory.entries();
	drop(archive);
	EXPECT_EQ("", shownBox());
	// The member loads under its own name with the leading "../" gone.
	EXPECT_STREQ("evil.mod", tracker.getWindowTitleName().getStrBuffer());
	// No file is made beside the inner folder or inside it.
	EXPECT_EQ(outside, directory.entries());
	EXPECT_EQ(std::vector<std::string>({ "evil.zip" }), listDirectory(inner));
	EXPECT_EQ(std::vector<std::string>(), temporaryFiles());
}

TEST_F(TrackerLoadSaveTest, TheChannelDialogsControlsSitWhereTheQuestionPutsThem)
{
	write("stereo.wav", wav16({ 1, 2, 3, 4 }, 2));
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, directory.file("stereo.wav").c_str(), true, true, true));
	DialogChannelSelector* dialog = tracker.getDialogChannelSelector();
	ASSERT_NE(nullptr, dialog);
	const UxMessageBoxContainer& frame = *dialog->getMessageBoxContainer();
	EXPECT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, frame.getID());
	// A 290 × 142 box: its centre is x + 145 and its buttons sit 26 above the bottom. E.g. at
	// (100, 50) the centre is 245 and the buttons' row is 166.
	EXPECT_EQ(290, frame.getSize().width);
	EXPECT_EQ(142, frame.getSize().height);
	EXPECT_EQ("Choose channel to load\xef", messageLines(frame));
	const ux_int32 centre = frame.getLocation().x + 145;
	const ux_int32 buttons = frame.getLocation().y + 142 - 26;
	struct Place
	{
		ux_int32 id;
		ux_int32 x;
		ux_int32 y;
	} places[] = {
		{ DialogChannelSelector::LISTBOX_CHANNELS, centre - 50, frame.getLocation().y + 28 + 18 },
		{ UxDialogBase::MESSAGEBOX_BUTTON_USER1, centre - 110, buttons },
		{ UxDialogBase::MESSAGEBOX_BUTTON_YES, centre - 25, buttons },
		{ UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, centre + 45, buttons },
	};
	for (const Place& place : places)
	{
		const UxControl* control = frame.getControlByID(place.id);
		ASSERT_NE(nullptr, control) << place.id;
		EXPECT_EQ(place.x, control->getLocation().x) << place.id;
		EXPECT_EQ(place.y, control->getLocation().y) << place.id;
	}
	// Cancel closes the question and keeps the slot.
	clickDialog(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
}

TEST_F(TrackerLoadSaveTest, AnExplicitSampleLoadStillReadsRawData)
{
	const std::string text = write("readme.txt", bytesOf(readmeText()));
	reset(write("base.xm", XMBuilder::bytes(XMFixtures::twoInstruments())));
	const std::vector<qb_ubyte> before = songBytes();
	// A text file is of no known kind: the generic loader refuses it and leaves the song.
	EXPECT_FALSE(tracker.loadGenericFileType(text.c_str()));
	EXPECT_TRUE(before == songBytes());
	// Asked for a sample, the raw reader takes the text as sample data.
	EXPECT_TRUE(tracker.loadTypeFromFile(FileTypeSampleAll, text.c_str(), true, true, true));
	EXPECT_EQ("", shownBox());
	EXPECT_FALSE(before == songBytes());
}

TEST_F(TrackerLoadSaveTest, TheFileKeysOpenAndSaveThroughTheRoads)
{
	tracker.eventKeyDownBinding_Open();
	// Open asks for a module through the open panel.
	EXPECT_EQ(std::vector<std::string>({ "Open module" }), questions->openCaptions);
	// The new song is untitled: Save asks where, as Save As does.
	tracker.eventKeyDownBinding_Save();
	tracker.eventKeyDownBinding_SaveAs();
	// Save and Save As on the untitled song each make a panel proposing Untitled.xm.
	EXPECT_EQ(std::vector<std::string>({ "Save Extended Module|Untitled.xm", "Save Extended Module|Untitled.xm" }),
	          questions->panels);
}
