// The document: one song with the editors that change it and what the
// application keeps per open song: file name and save type, the changed
// flag, the order list and header values, patterns in the editors' working
// shape (always 32 channels wide), and the editor-side instrument table in
// which every instrument owns 16 sample slots.
#ifndef TRACKER_EDITING_MODULEEDITOR_H
#define TRACKER_EDITING_MODULEEDITOR_H

#include "editing/EditorBase.h"
#include "editing/PatternEditorTools.h"

#include "quibbplay/core/BasicTypes.h"

#include "base/UxString.h"

#include <bitset>
#include <memory>

class EnvelopeEditor;
class ModuleServices;
class PatternEditor;
class SampleEditor;
class XIInstrument;
class XModule;
struct PlayerCriticalSection;
struct TEnvelope;
struct TModuleInstrument;
struct TXMPattern;
struct TXMSample;

class ModuleEditor
{
public:
	enum ModSaveTypes
	{
		ModSaveTypeDefault = -1,
		ModSaveTypeXM = 0,
		ModSaveTypeMOD = 1
	};

	enum Frequencies
	{
		FrequenciesAmiga = 0,
		FrequenciesLinear = 1
	};

	enum SampleFormatTypes
	{
		SampleFormatTypeWAV = 0,
		SampleFormatTypeIFF = 1
	};

	enum PanConversionTypes
	{
		PanConversionTypeConvertE8x = 0,
		PanConversionTypeConvert80x = 1,
		PanConversionTypeRemoveE8x = 2,
		PanConversionTypeRemove8xx = 3
	};

	static constexpr int NUM_INSTRUMENTS = 255;
	static constexpr int SLOTS_PER_INSTRUMENT = 16;
	static constexpr int NUM_NOTES = 96;
	// Every pattern the editors get is this wide.
	static constexpr int PATTERN_CHANNELS = 32;
	static constexpr int MAX_ORDERS = 255;
	static constexpr int MAX_CHANNELS = 32;
	static constexpr int NEW_SONG_CHANNELS = 8;
	static constexpr unsigned TITLE_LENGTH = 20;
	// The largest text field insertText fills.
	static constexpr int MAX_TEXT = 33;

	struct TEditorInstrument
	{
		TModuleInstrument* instrument;
		int numUsedSamples;
		int usedSamples[SLOTS_PER_INSTRUMENT];
		// Slot 0..15 for each of the 96 notes.
		qb_ubyte noteMap[NUM_NOTES];
		// 0-based into the song's lists, -1 none.
		int volumeEnvelope;
		int panningEnvelope;
		// In instrument units: the samples hold twice the fadeout and depth.
		qb_uword fadeout;
		qb_ubyte vibratoType;
		qb_ubyte vibratoSweep;
		qb_ubyte vibratoDepth;
		qb_ubyte vibratoRate;
	};

	// Turns the editors' notifications into the changed flag and into
	// pauses of the document's player.
	class ChangesListener : public EditorBase::EditorNotificationListener
	{
	public:
		explicit ChangesListener(ModuleEditor& document) : document(document) {}
		void editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification) override;

	private:
		ModuleEditor& document;
	};

	ModuleEditor();
	~ModuleEditor();

	ModuleEditor(const ModuleEditor&) = delete;
	ModuleEditor& operator=(const ModuleEditor&) = delete;

	XModule* getModule() const { return module.get(); }
	PatternEditor* getPatternEditor() const { return patternEditor.get(); }
	SampleEditor* getSampleEditor() const { return sampleEditor.get(); }
	EnvelopeEditor* getEnvelopeEditor() const { return envelopeEditor.get(); }
	ModuleServices* getModuleServices() const { return services.get(); }

	// Files.
	bool createNewSong(unsigned short channels = NEW_SONG_CHANNELS);
	void createEmptySong(bool clearPatterns, bool clearInstruments, int channels);
	// Foreign formats come in through an XM copy, so the song is XM-shaped
	// afterwards; a MOD keeps its save type. Every failure keeps the open
	// song, file name, save type and changed flag as they were. The file
	// name is kept as a full path, a relative one taken from the working
	// directory of the open or save: the file browser changes directory.
	// A song read straight from a file of its own save type (an XM as XM, a
	// MOD as MOD) keeps that file's name as it stands, whatever its case or
	// extension, so that Save rewrites it; an imported one, or one given a
	// display name other than its path (unpacked from an archive), is named
	// with its save type's extension, to be saved beside the original.
	bool openSong(const SYSCHAR* path, const SYSCHAR* displayName = nullptr);
	// Adopts path and type and clears changed only when the file was
	// written, so Save rewrites the file written; false (and nothing
	// adopted) for another type or a failed write, which leaves an existing
	// file as it was.
	bool saveSong(const SYSCHAR* path, ModSaveTypes type = ModSaveTypeXM);
	// The XM writer's code (0 success); the document is left as it is.
	int saveBackup(const SYSCHAR* path);

	bool hasChanged() const { return changed; }
	void setChanged() { changed = true; }
	void clearChanged() { changed = false; }

	ModSaveTypes getSaveType() const { return saveType; }
	UxString getModuleFileNameFull(ModSaveTypes type = ModSaveTypeDefault);
	UxString getModuleFileName(ModSaveTypes type = ModSaveTypeDefault);
	void setModuleFileName(const UxString& name) { fileName = name; }
	static UxString getTempFilename();
	void adjustExtension(bool removeOld = true);
	bool isEmpty() const;

	// The player controller's pause bracket, lent by the application.
	void setPlayerCriticalSection(PlayerCriticalSection* section) { criticalSection = section; }
	PlayerCriticalSection* getPlayerCriticalSection() const { return criticalSection; }
	void enterCriticalSection();
	void leaveCriticalSection();

	// Order list and header.
	int getOrderPosition(int index) const;
	void increaseOrderPosition(int index);
	void decreaseOrderPosition(int index);
	void increaseSongLength();
	void decreaseSongLength();
	void setNumOrders(int count);
	void increaseRepeatPos();
	void decreaseRepeatPos();
	bool insertNewOrderPosition(int index);
	bool seqCurrentOrderPosition(int index, bool clonePattern = false);
	void deleteOrderPosition(int index);
	bool isEditingOrderPosition(int index) const;
	void setNumChannels(unsigned channels);
	void setFrequency(Frequencies frequency);
	void setTitle(const char* text, unsigned length);
	void getTitle(char* buffer, unsigned length) const;
	// Up to max (at most 33) characters of src into dst, the rest of the
	// max bytes zero; no terminator beyond max.
	static void insertText(char* dst, const char* src, int max);

	// Patterns and editors.
	TXMPattern* getPattern(int index, bool cleanUnused = true);
	static bool allocatePattern(TXMPattern* pattern);
	void cleanUnusedPatterns();
	void reloadCurrentPattern();
	int getCurrentPatternIndex() const { return currentPatternIndex; }
	// Makes that pattern the one the pattern editor works on; an index
	// outside the pattern table changes nothing.
	void setCurrentPatternIndex(int index);
	void reloadSample(int instrument, int slot);
	void reloadEnvelope(int instrument, int slot, int type);
	TEnvelope* getEnvelope(int instrument, int slot, int type);
	TXMSample* getFirstSampleInfo();
	TXMSample* getNextSampleInfo();

	// The instrument table.
	void buildInstrumentTable();
	void convertInstrument(int index);
	void validateInstruments();
	qb_ubyte* getSampleTable(int index);
	void finishSamples();
	// The entry's note map written into the song (slot bytes beyond the
	// instrument's samples play its first one), and its fadeout and vibrato
	// into its samples.
	void updateSampleTable(int index, const qb_ubyte* map);
	void updateInstrumentData(int index);

	// Whole instruments. An extracted instrument shares the song's blocks
	// and is the caller's to delete. Inserts are all or nothing: every new
	// block is made before anything is freed, so a failure (false) leaves
	// the destination as it was.
	XIInstrument* extractXIInstrument(int index);
	bool insertXIInstrument(int index, const XIInstrument* xi);
	static bool copyInstrument(ModuleEditor& dst, int dstIndex, ModuleEditor& src, int srcIndex);
	static bool swapInstruments(ModuleEditor& dst, int dstIndex, ModuleEditor& src, int srcIndex);
	bool zapInstrument(int index);
	bool loadInstrument(const SYSCHAR* path, int index);
	bool saveInstrument(const SYSCHAR* path, int index);
	// -1 at the most instruments, else 0.
	int allocateInstrument();
	// Keeps the records beyond the count: allocating brings them back.
	void freeInstrument();

	// Single samples, addressed by instrument and slot. Copies and swaps
	// stamp the moved samples with their new instrument's envelopes,
	// vibrato and fadeout.
	static bool copySample(ModuleEditor& dst, int dstIns, int dstSlot, ModuleEditor& src, int srcIns, int srcSlot);
	static bool swapSamples(ModuleEditor& dst, int dstIns, int dstSlot, ModuleEditor& src, int srcIns, int srcSlot);
	void clearSample(int globalIndex);
	void clearSample(int instrument, int slot);
	// channel: -1 mixes a stereo file to mono, 0 left, 1 right.
	bool loadSample(const SYSCHAR* path, int instrument, int slot, int channel, const SYSCHAR* name = nullptr);
	bool saveSample(const SYSCHAR* path, int instrument, int slot, SampleFormatTypes format);
	static int getNumSampleChannels(const SYSCHAR* path);
	static UxString getNameOfSampleChannel(const SYSCHAR* path, int channel);

	// Names of at most 22 characters; the buffer needs length + 1 bytes.
	void getInstrumentName(int index, char* buffer, unsigned length) const;
	void getSampleName(int instrument, int slot, char* buffer, unsigned length) const;
	void setInstrumentName(int index, const char* text, unsigned length);
	void setSampleName(int instrument, int slot, const char* text, unsigned length);
	void setCurrentSampleName(const char* text, unsigned length);
	// Valid until the next call of the same operation.
	const UxString& getInstrumentFileName(int index);
	const UxString& getSampleFileName(int instrument, int slot);
	// Of the first 32 characters of src, those allowed in file names; how
	// many were kept.
	static int convertStr(char* dst, const char* src);

	// Song-wide pattern tools: the sums over every pattern; with evaluate
	// the song stays as it is.
	int noteTransposeSong(const PatternEditorTools::TransposeParameters& parameters, bool evaluate);
	int insRemapSong(int oldIns, int newIns);
	int fillOperands(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	int zeroOperands(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	int relocateCommands(const PatternEditorTools::RelocateParameters& parameters, bool evaluate);
	int panConvertSong(PanConversionTypes type);

	// Removal of what the song does not use; the count removed (or that
	// would be, with evaluate).
	int removeUnusedPatterns(bool evaluate);
	int removeUnusedInstruments(bool evaluate, bool);
	int removeUnusedSamples(bool evaluate);
	// Through the sample editor, without undo: 16-bit samples made 8-bit,
	// then looped samples cut at their loop end (not those played whole
	// once before they loop).
	void optimizeSamples(bool convertTo8Bit, bool minimize, int& converted, int& minimized, bool evaluate);

	// Null for an instrument beyond the count or a slot outside 0..15.
	TXMSample* slotSample(int instrument, int slot) const;
	TEditorInstrument* getInstrumentInfo(int index) { return index >= 0 && index < NUM_INSTRUMENTS ? &instruments[index] : nullptr; }

	// Kept for the application.
	int currentOrderIndex;
	int currentPatternIndex;
	int currentInstrumentIndex;
	int currentSampleIndex;
	int currentCursorPositionChannel;
	int currentCursorPositionRow;
	int currentCursorPositionInner;

private:
	// The document's pause bracket for one scope. One document's brackets
	// never nest: code inside one calls only the forms that enter none.
	class CriticalSection
	{
	public:
		explicit CriticalSection(ModuleEditor& document) : document(document) { document.enterCriticalSection(); }
		~CriticalSection() { document.leaveCriticalSection(); }
		CriticalSection(const CriticalSection&) = delete;
		CriticalSection& operator=(const CriticalSection&) = delete;

	private:
		ModuleEditor& document;
	};

	// Two documents' brackets: the source's first, left in reverse; one
	// bracket when both are one document.
	class CriticalSections
	{
	public:
		CriticalSections(ModuleEditor& source, ModuleEditor& destination) :
			source(source), destination(destination)
		{
			source.enterCriticalSection();
			if (&destination != &source)
				destination.enterCriticalSection();
		}
		~CriticalSections()
		{
			if (&destination != &source)
				destination.leaveCriticalSection();
			source.leaveCriticalSection();
		}
		CriticalSections(const CriticalSections&) = delete;
		CriticalSections& operator=(const CriticalSections&) = delete;

	private:
		ModuleEditor& source;
		ModuleEditor& destination;
	};

	// Copies of sample blocks made outside any pool before an insert
	// changes anything; released unless adopted.
	struct PreparedBlocks
	{
		qb_ubyte* blocks[SLOTS_PER_INSTRUMENT] = {};

		PreparedBlocks() = default;
		~PreparedBlocks();
		PreparedBlocks(const PreparedBlocks&) = delete;
		PreparedBlocks& operator=(const PreparedBlocks&) = delete;

		// False when memory runs out.
		bool prepare(const TXMSample* samples, int count);
		int size() const;
		qb_ubyte* adopt(int index, XModule& song);
	};

	typedef std::bitset<4096> SampleMarks;

	std::unique_ptr<XModule> module;
	std::unique_ptr<PatternEditor> patternEditor;
	std::unique_ptr<SampleEditor> sampleEditor;
	std::unique_ptr<EnvelopeEditor> envelopeEditor;
	std::unique_ptr<ChangesListener> changesListener;
	std::unique_ptr<ModuleServices> services;
	PlayerCriticalSection* criticalSection;
	bool changed;
	UxString fileName;
	// The file name is the song's own file's and is kept as it stands: the
	// save type's extension is not forced on it.
	bool nameIsFile;
	ModSaveTypes saveType;
	std::unique_ptr<TEditorInstrument[]> instruments;
	int lastRequestedPatternIndex;
	int sampleIterationIndex;
	UxString instrumentFileName;
	UxString sampleFileName;

	void setUntitled();
	// `readAs` is the type the file was read as, before any trip through XM.
	static bool loadForeign(XModule& song, const SYSCHAR* path, int& readAs);
	static bool roundTripThroughXM(XModule& song);
	void adoptSong(XModule& song, const SYSCHAR* name, int readAs, bool direct);
	static bool widenPattern(TXMPattern& pattern);
	int findEnvelope(int kind, qb_uword firstSampleNumber);
	void resetInstrumentEntry(TEditorInstrument& entry);

	bool isInstrument(int index) const;
	bool hasPoolSlots(int index, const PreparedBlocks& blocks) const;
	bool prepareInsert(int index, const XIInstrument& xi, PreparedBlocks& blocks) const;
	void commitInsert(int index, const XIInstrument& xi, PreparedBlocks& blocks);
	void emptySample(TXMSample& sample);
	void finishInstruments();
	static void stampSample(TXMSample& sample, const TEditorInstrument& entry);
	static void stampVibrato(TXMSample& sample, const TEditorInstrument& entry);
	bool zapInstrumentInside(int index);
	void clearSampleInside(TXMSample& sample);
	void moveInstrument(int from, int to);

	template<class Tool>
	int sumOverPatterns(Tool tool);
	template<class Visit>
	void forEachCell(Visit visit);
	int markChanged(int count);
	// markChanged for a change of pattern cells made without the pattern
	// editor: its undo steps go.
	int markCellsChanged(int count);
	void markPlayedSamples(SampleMarks& marks) const;
	// Whether any sample moved.
	bool compactSlots(int index, const SampleMarks& marks);
};

#endif
