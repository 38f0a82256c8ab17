/*
 * Owns the song being edited and the pattern, sample and envelope editors attached to its parts,
 * plus the file name, save type and changed flag. Order-list edits go through storeSongField one
 * field at a time, ordered so the replayer reading the list meanwhile sees a consistent list;
 * larger changes take the player's critical section. A non-XM file is loaded through a temporary
 * XM file and then swapped in. A save renames only after a successful write. The sub-editors
 * report back through ChangesListener.
 */
#include "editing/ModuleEditor.h"

#include "editing/EnvelopeEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerCriticalSection.h"
#include "editing/SampleEditor.h"

#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include "base/System.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

namespace
{
const char* const UNTITLED = "Untitled";
const int NEW_PATTERN_ROWS = 64;
const int PATTERN_EFFECT_COLUMNS = 2;
// Highest pattern number; order entries and the restart position are capped here.
const int MAX_PATTERN_NUMBER = 255;

// Both slash kinds count, so paths in either style are split.
bool isSeparator(char c)
{
	return c == '/' || c == '\\';
}

UxString withoutExtension(const UxString& name)
{
	UxString base, extension;
	ModuleServices::splitExtension(name, base, extension);
	return base;
}

// Any type other than MOD maps to .xm.
const char* extensionOf(ModuleEditor::ModSaveTypes type)
{
	return type == ModuleEditor::ModSaveTypeMOD ? ".mod" : ".xm";
}

// The name with the save type's extension in place of its own.
UxString nameForType(const UxString& name, ModuleEditor::ModSaveTypes type)
{
	UxString result = withoutExtension(name);
	result.append(extensionOf(type));
	return result;
}

// The instrument numbers whose first mapped sample is a one-shot-then-loop
// sample; an XM file cannot keep that bit.
std::vector<int> oneShotInstruments(const XModule& song)
{
	std::vector<int> found;
	for (int i = 0; i < song.header.instrumentCount; i++)
	{
		// Only the first sample-map entry is checked, and indexes outside 0..MAX_SAMPLES-1 are
		// skipped.
		const qb_sint32 sample = song.instruments[i].sampleMap[0];
		if (sample >= 0 && sample < (qb_sint32)XModule::MAX_SAMPLES && (song.samples[sample].type & TXMSample::TYPE_ONCE_THEN_LOOP))
			found.push_back(i);
	}
	return found;
}

// Sets the bit again on the first-mapped samples after the round trip. The list must have been
// taken from the song before it was saved.
void restoreOneShots(XModule& song, const std::vector<int>& instruments)
{
	for (int i : instruments)
	{
		const qb_sint32 sample = song.instruments[i].sampleMap[0];
		if (sample >= 0 && sample < (qb_sint32)XModule::MAX_SAMPLES)
			song.samples[sample].type |= TXMSample::TYPE_ONCE_THEN_LOOP;
	}
}

// A pattern with no data, or with only zero bytes, counts as empty; isEmpty and
// cleanUnusedPatterns rely on this.
bool hasContent(const TXMPattern& pattern)
{
	if (!pattern.data)
		return false;
	const qb_ubyte* begin = pattern.data;
	return std::any_of(begin, begin + pattern.dataSize(), [](qb_ubyte b) { return b != 0; });
}

// Created exclusively, so the name is ours and nobody else's file.
bool createExclusively(const char* path)
{
	// O_EXCL makes open fail if the path already exists, so no existing file is reused; mode 0600
	// gives read and write to the owner only.
	const int fd = ::open(path, O_CREAT | O_EXCL | O_WRONLY, 0600);
	if (fd < 0)
		return false;
	::close(fd);
	return true;
}

// Opens a slot at `index` of the order list, which has room for one more.
// The entries move up from the end, so the replayer, reading the list
// meanwhile, never sees a pattern the list does not hold.
void insertOrder(TModuleHeader& header, int index, int pattern)
{
	// Example: orderCount 3 and index 1 give orders[3]=orders[2], then orders[2]=orders[1], then
	// orders[1]=pattern, then count 4. The count rises last, so the new entry is filled before it
	// becomes visible.
	for (int i = header.orderCount; i > index; i--)
		storeSongField(header.orders[i], header.orders[i - 1]);
	storeSongField(header.orders[index], pattern);
	storeSongField(header.orderCount, header.orderCount + 1);
}
}

// Critical-section requests from a sub-editor pass through to the player's section. Any change
// marks the song changed; a change from the sample editor first goes through finishSamples.
void ModuleEditor::ChangesListener::editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification)
{
	switch (notification)
	{
		case EditorBase::NotificationPrepareCritical:
			document.enterCriticalSection();
			break;
		case EditorBase::NotificationUnprepareCritical:
			document.leaveCriticalSection();
			break;
		case EditorBase::NotificationChanges:
			if (editor == document.getSampleEditor())
				document.finishSamples();
			document.setChanged();
			break;
		default:
			break;
	}
}

ModuleEditor::ModuleEditor() :
	currentOrderIndex(0),
	currentPatternIndex(0),
	currentInstrumentIndex(0),
	currentSampleIndex(0),
	currentCursorPositionChannel(0),
	currentCursorPositionRow(0),
	currentCursorPositionInner(PatternEditorTools::INNER_NOTE),
	criticalSection(nullptr),
	changed(false),
	nameIsFile(false),
	saveType(ModSaveTypeXM),
	instruments(new TEditorInstrument[NUM_INSTRUMENTS]),
	lastRequestedPatternIndex(0),
	sampleIterationIndex(-1)
{
	// setUntitled touches only the name and save type, so it can run before the song exists.
	setUntitled();
	module.reset(new XModule());
	// The song is built before the editors, because reloadCurrentPattern and reloadSample attach
	// to its patterns and samples.
	createNewSong(NEW_SONG_CHANNELS);
	changesListener.reset(new ChangesListener(*this));
	patternEditor.reset(new PatternEditor());
	patternEditor->addNotificationListener(changesListener.get());
	reloadCurrentPattern();
	sampleEditor.reset(new SampleEditor());
	sampleEditor->addNotificationListener(changesListener.get());
	// Attaches instrument 0's first used sample if it has one; otherwise nothing is attached.
	reloadSample(0, 0);
	envelopeEditor.reset(new EnvelopeEditor());
	envelopeEditor->addNotificationListener(changesListener.get());
	envelopeEditor->attachEnvelope(nullptr, module.get());
	services.reset(new ModuleServices(module.get()));
}

ModuleEditor::~ModuleEditor()
{
	// The editors tell the changes listener they go, so it goes after them.
	services.reset();
	sampleEditor.reset();
	patternEditor.reset();
	envelopeEditor.reset();
	changesListener.reset();
	// The song goes last, because the editors and services were given pointers into it.
	module.reset();
}

// Gives the default name with .xm appended, not yet a real file.
void ModuleEditor::setUntitled()
{
	saveType = ModSaveTypeXM;
	fileName = UNTITLED;
	nameIsFile = false;
	adjustExtension(false);
}

// Clears both patterns and instruments without taking the critical section, and always returns
// true.
bool ModuleEditor::createNewSong(unsigned short channels)
{
	module->createEmptySong(true, true, channels);
	setUntitled();
	changed = false;
	buildInstrumentTable();
	lastRequestedPatternIndex = 0;
	return true;
}

void ModuleEditor::createEmptySong(bool clearPatterns, bool clearInstruments, int channels)
{
	if (!module)
		return;
	enterCriticalSection();
	currentOrderIndex = 0;
	currentPatternIndex = 0;
	module->createEmptySong(clearPatterns, clearInstruments, channels);
	// Only a full clear counts as a fresh, unchanged song; a partial clear keeps the name and
	// marks the song changed.
	if (clearPatterns && clearInstruments)
	{
		setUntitled();
		changed = false;
	}
	else
		changed = true;
	buildInstrumentTable();
	lastRequestedPatternIndex = 0;
	leaveCriticalSection();
}

// Saves a foreign-format song to a new temporary XM file and loads it back, so the editor works on
// the XM form.
bool ModuleEditor::roundTripThroughXM(XModule& song)
{
	// MOD one-shot bits are recorded before the save, because the XM file drops them.
	const std::vector<int> oneShots = song.type == XModule::ModuleType_MOD ? oneShotInstruments(song) : std::vector<int>();
	const UxString temp = getTempFilename();
	// An empty temporary name, or an existing file at that path, aborts before anything is
	// written.
	if (temp.length() == 0 || !createExclusively(temp.getStrBuffer()))
		return false;
	bool ok = song.saveExtendedModule(temp.getStrBuffer()) == 0;
	if (ok)
		ok = song.loadModule(temp.getStrBuffer(), false) == MODULE_LOAD_OK;
	// The file is removed before ok is checked, so a failed load leaves no temporary file behind.
	XMFile::remove(temp.getStrBuffer());
	if (!ok)
		return false;
	// A MOD keeps its one-shot samples.
	restoreOneShots(song, oneShots);
	return true;
}

// Loads into the given song, not the editor's. Fails when the file is missing, does not load,
// cannot be converted, or has more channels than MAX_CHANNELS. readAs keeps the original type even
// when a later step fails.
bool ModuleEditor::loadForeign(XModule& song, const SYSCHAR* path, int& readAs)
{
	if (!XMFile::exists(path))
		return false;
	const qb_sint32 result = song.loadModule(path, false);
	if (result != MODULE_LOAD_OK)
		return false;
	readAs = song.type;
	if (song.type != XModule::ModuleType_XM && !roundTripThroughXM(song))
		return false;
	return song.header.channelCount <= MAX_CHANNELS;
}

void ModuleEditor::adoptSong(XModule& song, const SYSCHAR* name, int readAs, bool direct)
{
	// What may run out of memory comes first: once the contents are
	// exchanged, nothing may fail. (A pattern that cannot be widened here
	// is widened when it is asked for.)
	const bool isMOD = readAs == XModule::ModuleType_MOD;
	const ModSaveTypes type = isMOD ? ModSaveTypeMOD : ModSaveTypeXM;
	// The name stays the opened path only when the file was opened directly and is already MOD or
	// XM. Otherwise it takes the save type's extension: "song.s3m" becomes "song.xm", with
	// nameIsFile false.
	const bool ownFile = direct && (isMOD || readAs == XModule::ModuleType_XM);
	const UxString full(System::fullPath(name).c_str());
	UxString adoptedName = ownFile ? full : nameForType(full, type);
	CriticalSection section(*this);
	patternEditor->reset();
	sampleEditor->reset();
	// After the exchange, song holds the old contents, which the caller frees.
	module->exchangeContents(song);
	// The envelope editor pointed into the old song's envelope lists.
	envelopeEditor->attachEnvelope(nullptr, module.get());
	lastRequestedPatternIndex = 0;
	changed = false;
	buildInstrumentTable();
	// cleanUnused is false so no pattern is freed mid-loop; each call also allocates or widens
	// that pattern.
	for (int i = 0; i < module->header.patternCount; i++)
		getPattern(i, false);
	// A swap cannot fail, so the name changes only after everything else has been done.
	fileName.swap(adoptedName);
	nameIsFile = ownFile;
	saveType = type;
	cleanUnusedPatterns();
}

// Returns false on load failure or out of memory. The current song is untouched, because the new
// song replaces it only inside adoptSong.
bool ModuleEditor::openSong(const SYSCHAR* path, const SYSCHAR* displayName)
{
	return OutOfMemory::failingWith(false, [&] {
		std::unique_ptr<XModule> song(new XModule());
		int readAs = XModule::ModuleType_NONE;
		if (!loadForeign(*song, path, readAs))
			return false;
		// A display name that differs from the path is used for naming instead, and the file then
		// counts as not the song's own.
		const bool direct = !displayName || std::strcmp(displayName, path) == 0;
		adoptSong(*song, direct ? path : displayName, readAs, direct);
		return true;
	});
}

// Only XM and MOD are written. On failure, the name, save type and changed flag stay as they were.
bool ModuleEditor::saveSong(const SYSCHAR* path, ModSaveTypes type)
{
	if (type != ModSaveTypeXM && type != ModSaveTypeMOD)
		return false;
	return OutOfMemory::failingWith(false, [this, path, type] {
		// Named before the write: once the file is written nothing may fail.
		UxString savedName(System::fullPath(path).c_str());
		const qb_sint32 result = type == ModSaveTypeXM ? module->saveExtendedModule(path) : module->saveProtrackerModule(path);
		if (result != 0)
			return false;
		saveType = type;
		fileName.swap(savedName);
		nameIsFile = true;
		changed = false;
		return true;
	});
}

// Writes XM without touching the name, type or changed flag, and returns the save's result code, 0
// on success.
int ModuleEditor::saveBackup(const SYSCHAR* path)
{
	return module->saveExtendedModule(path);
}

// With removeOld false the extension is simply appended. Either way the name is no longer the
// song's file.
void ModuleEditor::adjustExtension(bool removeOld)
{
	QB_ASSERT(saveType == ModSaveTypeXM || saveType == ModSaveTypeMOD);
	if (removeOld)
		fileName = withoutExtension(fileName);
	fileName.append(extensionOf(saveType));
	nameIsFile = false;
}

// Returns the stored name unchanged for an unknown type, or when it is the real file of that type.
// Otherwise it swaps in the type's extension: "song.xm" asked for as MOD gives "song.mod".
UxString ModuleEditor::getModuleFileNameFull(ModSaveTypes type)
{
	if (type != ModSaveTypeXM && type != ModSaveTypeMOD)
		return fileName;
	if (nameIsFile && type == saveType)
		return fileName;
	return nameForType(fileName, type);
}

// Strips directories by scanning back to the last slash or backslash. Index 0 is never examined,
// so "/song.xm" comes back whole.
UxString ModuleEditor::getModuleFileName(ModSaveTypes type)
{
	const UxString full = getModuleFileNameFull(type);
	const char* text = full.getStrBuffer();
	for (int i = (int)full.length() - 1; i > 0; i--)
		if (isSeparator(text[i]))
			return full.subString((ux_uint32)i + 1, full.length() - (ux_uint32)i - 1);
	return full;
}

UxString ModuleEditor::getTempFilename()
{
	return UxString(System::getTempFileName());
}

// Empty means exactly one pattern, whose bytes are all zero or unallocated, and no used
// instruments.
bool ModuleEditor::isEmpty() const
{
	if (module->header.patternCount != 1)
		return false;
	return !hasContent(module->patterns[0]) && module->getNumUsedInstruments() == 0;
}

// Does nothing until a critical section with a controller is set.
void ModuleEditor::enterCriticalSection()
{
	if (criticalSection && criticalSection->controller)
		criticalSection->controller->enterCriticalSection();
}

void ModuleEditor::leaveCriticalSection()
{
	if (criticalSection && criticalSection->controller)
		criticalSection->controller->leaveCriticalSection();
}

// 0 outside the order array; entries past orderCount are still read.
int ModuleEditor::getOrderPosition(int index) const
{
	return index >= 0 && index < (int)XModule::MAX_ORDERS ? module->header.orders[index] : 0;
}

// Capped at MAX_PATTERN_NUMBER so the entry stays a valid pattern number.
void ModuleEditor::increaseOrderPosition(int index)
{
	if (index < 0 || index >= MAX_ORDERS || module->header.orders[index] >= MAX_PATTERN_NUMBER)
		return;
	storeSongField(module->header.orders[index], module->header.orders[index] + 1);
	changed = true;
}

void ModuleEditor::decreaseOrderPosition(int index)
{
	if (index < 0 || index >= MAX_ORDERS || module->header.orders[index] == 0)
		return;
	storeSongField(module->header.orders[index], module->header.orders[index] - 1);
	changed = true;
}

// Lengthening exposes whatever entry already sits at the new end.
void ModuleEditor::increaseSongLength()
{
	if (module->header.orderCount >= MAX_ORDERS)
		return;
	storeSongField(module->header.orderCount, module->header.orderCount + 1);
	changed = true;
}

// The song is never shortened below one order here.
void ModuleEditor::decreaseSongLength()
{
	if (module->header.orderCount <= 1)
		return;
	storeSongField(module->header.orderCount, module->header.orderCount - 1);
	changed = true;
}

// Clamped to 1..MAX_ORDERS; for example, 0 becomes 1.
void ModuleEditor::setNumOrders(int count)
{
	count = std::max(1, std::min(count, MAX_ORDERS));
	if (module->header.orderCount == count)
		return;
	storeSongField(module->header.orderCount, count);
	changed = true;
}

// Keeps restart below orderCount. For example, with orderCount 4 and restart 3, restart stays 3
// and nothing is marked changed.
void ModuleEditor::increaseRepeatPos()
{
	TModuleHeader& header = module->header;
	int restart = header.restartPosition;
	if (restart < MAX_PATTERN_NUMBER)
		restart++;
	if (restart >= header.orderCount)
		restart = header.orderCount - 1;
	if (restart == header.restartPosition)
		return;
	storeSongField(header.restartPosition, restart);
	changed = true;
}

void ModuleEditor::decreaseRepeatPos()
{
	if (module->header.restartPosition == 0)
		return;
	storeSongField(module->header.restartPosition, module->header.restartPosition - 1);
	changed = true;
}

// Duplicates the entry at index right after it: orders 0,1,2 with index 1 become 0,1,1,2.
bool ModuleEditor::insertNewOrderPosition(int index)
{
	TModuleHeader& header = module->header;
	if (header.orderCount >= MAX_ORDERS || index < 0 || index >= header.orderCount)
		return false;
	insertOrder(header, index + 1, header.orders[index]);
	changed = true;
	return true;
}

// Inserts after index the pattern numbered one above the highest in use, first copying the pattern
// at index into it if clonePattern is set. Example: orders 0,3,1, index 0, clone gives
// patterns[4]=patterns[0] and orders 0,4,3,1.
bool ModuleEditor::seqCurrentOrderPosition(int index, bool clonePattern)
{
	TModuleHeader& header = module->header;
	if (header.orderCount >= MAX_ORDERS || index < 0 || index >= header.orderCount)
		return false;
	const int highest = *std::max_element(header.orders, header.orders + header.orderCount);
	// The next pattern number would not fit the song's 256 patterns.
	if (highest >= MAX_PATTERN_NUMBER)
		return false;
	// The copy is whole before the order list names it to the replayer.
	// It may replace the pattern still playing after its order went from
	// the list, so the copy alone pauses the player.
	if (clonePattern)
	{
		enterCriticalSection();
		module->patterns[highest + 1] = module->patterns[header.orders[index]];
		leaveCriticalSection();
	}
	insertOrder(header, index + 1, highest + 1);
	changed = true;
	return true;
}

// Later entries shift down over the deleted one before the count shrinks, and at least two entries
// are needed.
void ModuleEditor::deleteOrderPosition(int index)
{
	TModuleHeader& header = module->header;
	if (index < 0 || index >= header.orderCount || header.orderCount < 2)
		return;
	for (int i = index; i < header.orderCount - 1; i++)
		storeSongField(header.orders[i], header.orders[i + 1]);
	storeSongField(header.orderCount, header.orderCount - 1);
	changed = true;
}

// True when the pattern editor is attached to the pattern this order entry names.
bool ModuleEditor::isEditingOrderPosition(int index) const
{
	if (index < 0 || index >= module->header.orderCount)
		return false;
	return patternEditor->getPattern() == &module->patterns[module->header.orders[index]];
}

void ModuleEditor::setNumChannels(unsigned channels)
{
	if (module->header.channelCount == channels)
		return;
	storeSongField(module->header.channelCount, channels);
	changed = true;
}

// Replaces only bit 0 of the table field, and does not mark the song changed.
void ModuleEditor::setFrequency(Frequencies frequency)
{
	module->header.frequencyTable = (qb_uword)((module->header.frequencyTable & ~1u) | (frequency & 1u));
}

// Copies into a zero-terminated buffer because text need not end in a null; insertText then cuts
// it to TITLE_LENGTH.
void ModuleEditor::setTitle(const char* text, unsigned length)
{
	std::vector<char> title(length + 1, 0);
	std::memcpy(title.data(), text, length);
	insertText(module->header.title, title.data(), (int)TITLE_LENGTH);
	changed = true;
}

// At most TITLE_LENGTH characters are converted, whatever the buffer length.
void ModuleEditor::getTitle(char* buffer, unsigned length) const
{
	XModule::convertStr(buffer, module->header.title, (qb_sint32)std::min(length, TITLE_LENGTH), false);
}

// Copies at most max bytes (clamped to 0..MAX_TEXT) and zero-pads the rest, so a full-length src
// leaves no terminator: "ab" into 5 gives a,b,0,0,0.
void ModuleEditor::insertText(char* dst, const char* src, int max)
{
	max = std::max(0, std::min(max, MAX_TEXT));
	const int count = std::min((int)std::strlen(src), max);
	std::memcpy(dst, src, (size_t)count);
	std::memset(dst + count, 0, (size_t)(max - count));
}

// New patterns get 64 rows, the editor's channel count and two effect columns.
bool ModuleEditor::allocatePattern(TXMPattern* pattern)
{
	return pattern->allocate(NEW_PATTERN_ROWS, PATTERN_CHANNELS, PATTERN_EFFECT_COLUMNS);
}

// Builds a zeroed full-width copy and copies each old row into the start of its new row, so the
// added channels stay zero. The old data is freed only after the allocation succeeds.
bool ModuleEditor::widenPattern(TXMPattern& pattern)
{
	TXMPattern wide;
	std::memset(static_cast<void*>(&wide), 0, sizeof(wide));
	if (!wide.allocate(pattern.rows, PATTERN_CHANNELS, pattern.effectColumns))
		return false;
	for (qb_uint32 row = 0; row < pattern.rows; row++)
		std::memcpy(wide.cell(row, 0), pattern.cell(row, 0), pattern.rowSize());
	pattern.freeData();
	// Only data and channels are taken over; rows and effect columns already match.
	pattern.data = wide.data;
	pattern.channels = PATTERN_CHANNELS;
	return true;
}

// Returns the pattern ready for editing: allocated if missing, widened if narrow, and counted in
// patternCount. Returns null for a bad index or a failed allocation.
TXMPattern* ModuleEditor::getPattern(int index, bool cleanUnused)
{
	if (index < 0 || index >= (int)XModule::MAX_PATTERNS)
		return nullptr;
	// Recorded before cleaning, so cleanUnusedPatterns never frees the pattern being asked for.
	lastRequestedPatternIndex = index;
	if (cleanUnused)
		cleanUnusedPatterns();
	TXMPattern* pattern = &module->patterns[index];
	if (!pattern->data && !allocatePattern(pattern))
		return nullptr;
	if (pattern->channels < PATTERN_CHANNELS && !widenPattern(*pattern))
		return nullptr;
	if (module->header.patternCount < index + 1)
		module->header.patternCount = (qb_uword)(index + 1);
	return pattern;
}

// Frees trailing patterns above the last requested one, from the top down, while each is all zero
// and absent from the order list. It stops at the first pattern it must keep, and skips
// unallocated ones without lowering the count.
void ModuleEditor::cleanUnusedPatterns()
{
	if (!module)
		return;
	TModuleHeader& header = module->header;
	for (int i = header.patternCount - 1; i > lastRequestedPatternIndex; i--)
	{
		TXMPattern& pattern = module->patterns[i];
		if (!pattern.data)
			continue;
		if (hasContent(pattern))
			return;
		if (std::find(header.orders, header.orders + header.orderCount, i) != header.orders + header.orderCount)
			return;
		pattern.freeData();
		std::memset(static_cast<void*>(&pattern), 0, sizeof(pattern));
		header.patternCount = (qb_uword)i;
	}
}

// Does nothing when the editor already holds the current pattern, allocated and full width.
// Otherwise it attaches what getPattern gives, which may be null.
void ModuleEditor::reloadCurrentPattern()
{
	const TXMPattern* attached = patternEditor->getPattern();
	if (currentPatternIndex >= 0 && currentPatternIndex < (int)XModule::MAX_PATTERNS &&
		attached == &module->patterns[currentPatternIndex] && attached->data && attached->channels == PATTERN_CHANNELS)
		return;
	patternEditor->attachPattern(getPattern(currentPatternIndex, false), module.get());
}

void ModuleEditor::setCurrentPatternIndex(int index)
{
	if (index < 0 || index >= (int)XModule::MAX_PATTERNS)
		return;
	currentPatternIndex = index;
	reloadCurrentPattern();
}

// An out-of-range instrument or slot leaves the editor on its previous sample.
void ModuleEditor::reloadSample(int instrument, int slot)
{
	if (instrument < 0 || instrument >= NUM_INSTRUMENTS || slot < 0 || slot >= instruments[instrument].numUsedSamples)
		return;
	sampleEditor->attachSample(&module->samples[instruments[instrument].usedSamples[slot]], module.get());
}

void ModuleEditor::reloadEnvelope(int instrument, int slot, int type)
{
	envelopeEditor->attachEnvelope(getEnvelope(instrument, slot, type), module.get());
}

// A sample with no envelope gets its instrument's; the sample fields are 1-based, so instrument
// envelope 0 is stored as 1. Type 0 is volume, 1 is panning, and any other type gives null.
TEnvelope* ModuleEditor::getEnvelope(int instrument, int slot, int type)
{
	if (instrument < 0 || instrument >= std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS))
		return nullptr;
	const TEditorInstrument& entry = instruments[instrument];
	if (slot < 0 || slot >= entry.numUsedSamples)
		return nullptr;
	TXMSample& sample = module->samples[entry.usedSamples[slot]];
	if (sample.volumeEnvelope == 0)
		sample.volumeEnvelope = (qb_uword)(entry.volumeEnvelope + 1);
	if (sample.panningEnvelope == 0)
		sample.panningEnvelope = (qb_uword)(entry.panningEnvelope + 1);
	switch (type)
	{
		case 0:
			return module->getEnvelope(XModule::EnvelopeVolume, sample.volumeEnvelope);
		case 1:
			return module->getEnvelope(XModule::EnvelopePanning, sample.panningEnvelope);
		default:
			return nullptr;
	}
}

// Restarts the walk over samples 0..sampleCount-1; getNextSampleInfo returns null and resets after
// the last one.
TXMSample* ModuleEditor::getFirstSampleInfo()
{
	sampleIterationIndex = 0;
	return getNextSampleInfo();
}

TXMSample* ModuleEditor::getNextSampleInfo()
{
	if (sampleIterationIndex < 0 || sampleIterationIndex >= module->header.sampleCount)
	{
		sampleIterationIndex = -1;
		return nullptr;
	}
	return &module->samples[sampleIterationIndex++];
}
