// The document: one song with the editors that change it and what the
// application keeps per open song: file name and save type, the changed
// flag, the order list and header values, patterns in the editors' working
// shape (always 32 channels wide), and the editor-side instrument table in
// which every instrument owns 16 sample slots.
#ifndef TRACKER_EDITING_MODULEEDITOR_H
#define TRACKER_EDITING_MODULEEDITOR_H

#include "tracker/editing/EditorBase.h"

#include "quibbplay/core/BasicTypes.h"

#include "ui/base/UxString.h"

#include <memory>

class EnvelopeEditor;
class ModuleServices;
class PatternEditor;
class SampleEditor;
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
	// song, file name, save type and changed flag as they were.
	bool openSong(const SYSCHAR* path, const SYSCHAR* displayName = nullptr);
	// Adopts path, type and extension and clears changed only when the file
	// was written; false (and nothing adopted) for another type or a
	// failed write, which leaves an existing file as it was.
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
	std::unique_ptr<XModule> module;
	std::unique_ptr<PatternEditor> patternEditor;
	std::unique_ptr<SampleEditor> sampleEditor;
	std::unique_ptr<EnvelopeEditor> envelopeEditor;
	std::unique_ptr<ChangesListener> changesListener;
	std::unique_ptr<ModuleServices> services;
	PlayerCriticalSection* criticalSection;
	bool changed;
	UxString fileName;
	ModSaveTypes saveType;
	std::unique_ptr<TEditorInstrument[]> instruments;
	int lastRequestedPatternIndex;
	int sampleIterationIndex;

	void setUntitled();
	static bool loadForeign(XModule& song, const SYSCHAR* path, bool& isMOD);
	static bool roundTripThroughXM(XModule& song);
	void adoptSong(XModule& song, const SYSCHAR* name, bool isMOD);
	static bool widenPattern(TXMPattern& pattern);
	int findEnvelope(int kind, qb_uword firstSampleNumber);
	void resetInstrumentEntry(TEditorInstrument& entry);
};

#endif
