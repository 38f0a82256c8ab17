// Memory running out in the middle of a load, an unpack or a save: each
// allocation the operation makes fails in turn (operator new throws, its
// nothrow form gives null). The operation then either fails and leaves the
// document, the files on disk and the document's temporary files as they
// were, or it succeeds as it does with memory enough; it never ends the
// program.
#include "DocumentFiles.h"

#include "allocation/FailingAllocations.h"
#include "support/archives/LhaFixtures.h"
#include "support/archives/UnpackFixtures.h"

#include "compression/Decompressor.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/SampleEditor.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace
{
typedef std::map<std::string, std::vector<qb_ubyte>> Files;

// What a load or a save may change.
struct Snapshot
{
	// The song as the XM writer writes it.
	std::vector<qb_ubyte> song;
	std::string fileName;
	int saveType;
	bool changed;
	Files files;
	std::vector<std::string> temporaryFiles;
};

std::string differences(const Snapshot& expected, const Snapshot& actual)
{
	std::string text;
	if (expected.song != actual.song)
		text += " song;";
	if (expected.fileName != actual.fileName)
		text += " file name " + actual.fileName + " for " + expected.fileName + ";";
	if (expected.saveType != actual.saveType || expected.changed != actual.changed)
		text += " save type or changed flag;";
	for (const auto& file : actual.files)
		if (expected.files.count(file.first) == 0 || expected.files.at(file.first) != file.second)
			text += " file " + file.first + ";";
	for (const auto& file : expected.files)
		if (actual.files.count(file.first) == 0)
			text += " no file " + file.first + ";";
	if (expected.temporaryFiles != actual.temporaryFiles)
		text += " temporary files;";
	return text;
}

// A load, unpack or save as the program makes it. Its paths and objects
// are made with the table, so that only the program's own allocations fail.
struct Road
{
	std::string name;
	std::function<bool(ModuleEditor&)> run;
};

const std::vector<qb_ubyte> OLD_FILE = {'o', 'l', 'd'};
}

class LoadSaveOutOfMemory : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		inputs["base.xm"] = XMBuilder::bytes(smallXMSong());
		inputs["tune.mod"] = oneShotMOD();
		for (const UnpackFixture& archive : unpackFixtures())
			inputs[archive.name] = archive.bytes;
		inputs["tune.lzh"] = readFileBytes(lhaFixtureDirectory() + "/lh5-level1.lzh");
		// An instrument, samples, a pattern and a track of the MOD, as the
		// program writes them.
		TempDirectory made;
		ModuleEditor source;
		TempDirectory::writeFile(made.file("tune.mod"), inputs["tune.mod"]);
		ASSERT_TRUE(source.openSong(made.file("tune.mod").c_str()));
		ASSERT_TRUE(source.saveInstrument(made.file("lead.xi").c_str(), 0));
		ASSERT_TRUE(source.saveSample(made.file("sample.wav").c_str(), 0, 0, ModuleEditor::SampleFormatTypeWAV));
		ASSERT_TRUE(source.saveSample(made.file("sample.iff").c_str(), 0, 0, ModuleEditor::SampleFormatTypeIFF));
		ASSERT_TRUE(source.getPatternEditor()->saveExtendedPattern(made.file("pattern.xp").c_str()));
		ASSERT_TRUE(source.getPatternEditor()->saveExtendedTrack(made.file("track.xt").c_str()));
		for (const char* name : {"lead.xi", "sample.wav", "sample.iff", "pattern.xp", "track.xt"})
			inputs[name] = readFileBytes(made.file(name));
		// Good files where the saves go.
		for (const char* name : {"saved.xm", "saved.mod", "backup.xm", "saved.xi", "saved.wav", "saved.iff", "saved.xp",
			     "saved.xt", "render.wav"})
			inputs[name] = OLD_FILE;
	}

	static void TearDownTestSuite() { inputs.clear(); }

	std::string file(const std::string& name) const { return directory.file(name); }

	// The pattern editor's file operation on the directory's file of that
	// name.
	template <class Operation>
	std::function<bool(ModuleEditor&)> withPatternFile(const char* name, Operation operation) const
	{
		return [path = UxString(file(name).c_str()), operation](ModuleEditor& document) {
			return (document.getPatternEditor()->*operation)(path);
		};
	}

	// The directory holds the inputs alone, and the document the base
	// song, changed, with its first sample in the sample editor.
	void prepare()
	{
		for (const std::string& name : directory.entries())
			std::remove(file(name).c_str());
		for (const auto& input : inputs)
			TempDirectory::writeFile(file(input.first), input.second);
		ASSERT_TRUE(document.openSong(file("base.xm").c_str()));
		document.setChanged();
		document.reloadSample(0, 0);
	}

	Snapshot snapshot()
	{
		const std::string song = scratch.file("song.xm");
		EXPECT_EQ(0, document.getModule()->saveExtendedModule(song.c_str()));
		Snapshot result{readFileBytes(song), document.getModuleFileNameFull().getStrBuffer(), document.getSaveType(),
			document.hasChanged(), Files(), temporaryFiles()};
		for (const std::string& name : directory.entries())
			result.files[name] = readFileBytes(file(name));
		return result;
	}

	// Allocation n fails for n = 1, 2, ... until the road makes fewer; that
	// last run, with memory enough, shows what the road makes. A road that
	// failed and changed nothing leaves the document and the files for the
	// next run.
	void failEachAllocation(const std::vector<Road>& roads)
	{
		for (const Road& road : roads)
		{
			SCOPED_TRACE(road.name);
			std::vector<std::pair<qb_uint64, Snapshot>> succeeded;
			bool prepared = false;
			Snapshot before;
			for (qb_uint64 n = 1;; n++)
			{
				if (!prepared)
				{
					prepare();
					before = snapshot();
				}
				bool done;
				qb_uint64 made;
				{
					const FailingAllocations failing(n);
					done = road.run(document);
					made = failing.made();
				}
				const Snapshot after = snapshot();
				if (done)
					succeeded.push_back({n, after});
				else
					EXPECT_EQ("", differences(before, after)) << "allocation " << n << " failed, and the road";
				if (made < n)
				{
					ASSERT_TRUE(done);
					for (const auto& run : succeeded)
						EXPECT_EQ("", differences(after, run.second)) << "allocation " << run.first << " failed, yet the road";
					break;
				}
				prepared = !done && differences(before, after).empty();
			}
		}
	}

	static Files inputs;
	TempDirectory directory;
	TempDirectory scratch;
	ModuleEditor document;
};

Files LoadSaveOutOfMemory::inputs;

TEST_F(LoadSaveOutOfMemory, ALoadChangesTheDocumentWholeOrNotAtAll)
{
	// As the program loads a sample: its channels first.
	const auto loadSample = [this](const char* name) {
		return [path = file(name)](ModuleEditor& document) {
			return ModuleEditor::getNumSampleChannels(path.c_str()) == 1 && document.loadSample(path.c_str(), 0, 0, 0);
		};
	};
	failEachAllocation({
		// Read, written as XM, read again and adopted: every step of an open.
		{"open a MOD", [path = file("tune.mod")](ModuleEditor& document) { return document.openSong(path.c_str()); }},
		{"load an instrument",
			[path = file("lead.xi")](ModuleEditor& document) { return document.loadInstrument(path.c_str(), 0); }},
		{"load a WAV sample", loadSample("sample.wav")},
		{"load an IFF sample", loadSample("sample.iff")},
		{"load a pattern", withPatternFile("pattern.xp", &PatternEditor::loadExtendedPattern)},
		{"load a track", withPatternFile("track.xt", &PatternEditor::loadExtendedTrack)},
	});
}

TEST_F(LoadSaveOutOfMemory, ASaveWritesTheWholeFileOrLeavesTheOldOne)
{
	const auto saveSong = [this](const char* name, ModuleEditor::ModSaveTypes type) {
		return [path = file(name), type](ModuleEditor& document) { return document.saveSong(path.c_str(), type); };
	};
	const auto saveSample = [this](const char* name, ModuleEditor::SampleFormatTypes format) {
		return [path = file(name), format](ModuleEditor& document) {
			return document.saveSample(path.c_str(), 0, 0, format);
		};
	};
	failEachAllocation({
		{"save an XM", saveSong("saved.xm", ModuleEditor::ModSaveTypeXM)},
		{"save a MOD", saveSong("saved.mod", ModuleEditor::ModSaveTypeMOD)},
		{"save a backup",
			[path = file("backup.xm")](ModuleEditor& document) { return document.saveBackup(path.c_str()) == 0; }},
		{"save an instrument",
			[path = file("saved.xi")](ModuleEditor& document) { return document.saveInstrument(path.c_str(), 0); }},
		{"save a WAV sample", saveSample("saved.wav", ModuleEditor::SampleFormatTypeWAV)},
		{"save an IFF sample", saveSample("saved.iff", ModuleEditor::SampleFormatTypeIFF)},
		{"save a pattern", withPatternFile("saved.xp", &PatternEditor::saveExtendedPattern)},
		{"save a track", withPatternFile("saved.xt", &PatternEditor::saveExtendedTrack)},
	});
}

TEST_F(LoadSaveOutOfMemory, AnUnpackLeavesTheWholeFileOrNone)
{
	std::vector<Road> roads;
	for (const char* name : {"tune.pp", "tune.gz", "tune.umx", "tune.zip", "tune.lzh"})
	{
		const std::shared_ptr<Decompressor> decompressor(new Decompressor(UxString(file(name).c_str())));
		roads.push_back({std::string("unpack ") + name,
			[decompressor, unpacked = UxString(file("unpacked").c_str())](ModuleEditor&) {
				return decompressor->decompress(unpacked, DecompressorBase::HintAll);
			}});
	}
	failEachAllocation(roads);
}

// The recorder's roads: the song to a WAV file and into the sample being
// edited, and the measure of its loudness.
TEST_F(LoadSaveOutOfMemory, ARecordingIsWholeOrNothing)
{
	failEachAllocation({
		{"record to a WAV file",
			[path = UxString(file("render.wav").c_str())](ModuleEditor& document) {
				ModuleServices::WAVWriterParameters parameters;
				return document.getModuleServices()->exportToWAV(path, parameters) > 0;
			}},
		{"record into a sample",
			[](ModuleEditor& document) {
				ModuleServices::WAVWriterParameters parameters;
				ModuleServices& services = *document.getModuleServices();
				SampleEditor& editor = *document.getSampleEditor();
				const int length = services.estimateWaveLengthInSamples(parameters);
				const std::unique_ptr<SampleEditor::WorkSample> work(
					length > 0 ? editor.createWorkSample((qb_uint32)length, 16, (qb_uint32)parameters.sampleRate) : nullptr);
				return work &&
					services.exportToBuffer16Bit(parameters, reinterpret_cast<qb_sword*>(work->data), (unsigned)length, true) >= 0 &&
					editor.pasteOther(*work);
			}},
		{"measure the loudness",
			[](ModuleEditor& document) {
				ModuleServices::WAVWriterParameters parameters;
				return document.getModuleServices()->estimateMixerVolume(parameters) > 0;
			}},
	});
}
