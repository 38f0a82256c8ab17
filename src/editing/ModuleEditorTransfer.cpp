// Moving instruments and samples within a document and between two: XI
// copies, block copies into the song's sample-memory pool, and the
// write-back of the table's values into the song's records.
#include "editing/ModuleEditor.h"

#include "editing/SampleEditor.h"

#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/formats/xm/XIInstrument.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"

#include <algorithm>
#include <cstring>

namespace
{
const qb_uword NO_FADEOUT = 0xFFFF;
const qb_ubyte EMPTY_SAMPLE_VOLUME = 255;
const qb_ubyte EMPTY_SAMPLE_PANNING = 128;
const unsigned NAME_LENGTH = 22;
const qb_ubyte UNMAPPED_SLOT = 255;

// The sample's fadeout from the table's: doubled, with 0xFFFE as 0xFFFF.
qb_uword sampleFadeout(qb_uword fadeout)
{
	const qb_uword doubled = (qb_uword)(fadeout * 2);
	return doubled == NO_FADEOUT - 1 ? NO_FADEOUT : doubled;
}

qb_uint32 byteLength(const TXMSample& sample)
{
	return sample.is16Bit() ? sample.length * 2 : sample.length;
}

bool hasBlock(const TXMSample& sample)
{
	return sample.data && byteLength(sample) != 0;
}

// A copy of the whole block (header, data, spare bytes), outside any pool;
// null when memory runs out.
qb_ubyte* copyBlock(const qb_ubyte* source)
{
	const qb_uint32 bytes = SampleBlock::length(source);
	qb_ubyte* block = SampleBlock::allocate(bytes);
	if (block)
		std::memcpy(block - SampleBlock::HEADER_SIZE, source - SampleBlock::HEADER_SIZE,
			(size_t)bytes + SampleBlock::OVERHEAD);
	return block;
}

qb_uint32 freePoolSlots(const XModule& song)
{
	qb_uint32 used = 0;
	for (qb_uint32 slot = 0; slot < song.getSamplePoolCount(); slot++)
		used += song.getSamplePoolEntry(slot) != nullptr;
	return XModule::MAX_SAMPLE_BLOCKS - used;
}

void freeSampleData(XModule& song, TXMSample& sample)
{
	if (sample.data)
		song.freeSampleMem(sample.data, false);
	sample.data = nullptr;
}

UxString afterLastSeparator(const SYSCHAR* path)
{
	const char* name = path;
	for (const char* c = path; *c; c++)
	{
		if (*c == '/' || *c == '\\')
			name = c + 1;
	}
	return UxString(name);
}
}

// ---- Blocks prepared before anything is changed ----

ModuleEditor::PreparedBlocks::~PreparedBlocks()
{
	for (qb_ubyte*& block : blocks)
	{
		SampleBlock::release(block);
		block = nullptr;
	}
}

bool ModuleEditor::PreparedBlocks::prepare(const TXMSample* samples, int count)
{
	for (int i = 0; i < count; i++)
	{
		if (!hasBlock(samples[i]))
			continue;
		blocks[i] = copyBlock(samples[i].data);
		if (!blocks[i])
			return false;
	}
	return true;
}

int ModuleEditor::PreparedBlocks::size() const
{
	return (int)std::count_if(std::begin(blocks), std::end(blocks), [](const qb_ubyte* b) { return b != nullptr; });
}

// Into the song's pool; the caller made sure there are slots.
qb_ubyte* ModuleEditor::PreparedBlocks::adopt(int index, XModule& song)
{
	qb_ubyte* block = blocks[index];
	blocks[index] = nullptr;
	if (block)
		QB_ASSERT(song.insertSamplePtr(block));
	return block;
}

bool ModuleEditor::hasPoolSlots(int index, const PreparedBlocks& blocks) const
{
	qb_uint32 released = 0;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
		released += module->samples[index * SLOTS_PER_INSTRUMENT + slot].data != nullptr;
	return freePoolSlots(*module) + released >= (qb_uint32)blocks.size();
}

bool ModuleEditor::isInstrument(int index) const
{
	return index >= 0 && index < std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS);
}

TXMSample* ModuleEditor::slotSample(int instrument, int slot) const
{
	if (!isInstrument(instrument) || slot < 0 || slot >= SLOTS_PER_INSTRUMENT ||
		instruments[instrument].numUsedSamples != SLOTS_PER_INSTRUMENT)
		return nullptr;
	return &module->samples[instruments[instrument].usedSamples[slot]];
}

// ---- The table written back ----

void ModuleEditor::updateSampleTable(int index, const qb_ubyte* map)
{
	if (!map || !isInstrument(index))
		return;
	TEditorInstrument& entry = instruments[index];
	std::memcpy(entry.noteMap, map, NUM_NOTES);
	for (int note = 0; note < NUM_NOTES; note++)
	{
		// Bytes naming no slot of the instrument play its first one.
		const qb_ubyte slot = map[note] < entry.numUsedSamples || map[note] == UNMAPPED_SLOT ? map[note] : 0;
		entry.instrument->sampleMap[note] = slot == UNMAPPED_SLOT ? UNMAPPED_SLOT : (qb_sword)entry.usedSamples[slot];
	}
	changed = true;
}

void ModuleEditor::stampSample(TXMSample& sample, const TEditorInstrument& entry)
{
	sample.flags = TXMSample::FLAGS_DEFAULT;
	sample.volumeEnvelope = (qb_uword)(entry.volumeEnvelope + 1);
	sample.panningEnvelope = (qb_uword)(entry.panningEnvelope + 1);
	sample.frequencyEnvelope = 0;
	sample.vibratoEnvelope = 0;
	stampVibrato(sample, entry);
}

void ModuleEditor::stampVibrato(TXMSample& sample, const TEditorInstrument& entry)
{
	sample.vibratoType = entry.vibratoType;
	sample.vibratoSweep = entry.vibratoSweep;
	sample.vibratoDepth = (qb_ubyte)(entry.vibratoDepth * 2);
	sample.vibratoRate = entry.vibratoRate;
	sample.fadeout = sampleFadeout(entry.fadeout);
}

void ModuleEditor::updateInstrumentData(int index)
{
	if (!isInstrument(index))
		return;
	const TEditorInstrument& entry = instruments[index];
	for (int slot = 0; slot < entry.numUsedSamples; slot++)
		stampVibrato(module->samples[entry.usedSamples[slot]], entry);
	changed = true;
}

// ---- Whole instruments ----

XIInstrument* ModuleEditor::extractXIInstrument(int index)
{
	QB_ASSERT(index < module->header.instrumentCount && "index < module->header.insnum");
	QB_ASSERT(instruments[index].numUsedSamples == 16 && "instruments[index].numUsedSamples == 16");
	const TEditorInstrument& entry = instruments[index];
	XIInstrument* xi = new XIInstrument();
	std::memcpy(xi->noteMap, entry.noteMap, NUM_NOTES);
	std::memcpy(xi->name, entry.instrument->name, NAME_LENGTH);
	xi->numSamples = SLOTS_PER_INSTRUMENT;
	if (TEnvelope* volume = module->getEnvelope(XModule::EnvelopeVolume, (qb_uint32)(entry.volumeEnvelope + 1)))
		xi->volumeEnvelope = *volume;
	if (TEnvelope* panning = module->getEnvelope(XModule::EnvelopePanning, (qb_uint32)(entry.panningEnvelope + 1)))
		xi->panningEnvelope = *panning;
	xi->fadeout = (qb_uword)(entry.fadeout * 2);
	xi->vibratoType = entry.vibratoType;
	xi->vibratoSweep = entry.vibratoSweep;
	xi->vibratoDepth = (qb_ubyte)(entry.vibratoDepth * 2);
	xi->vibratoRate = entry.vibratoRate;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
	{
		TXMSample& sample = xi->samples[slot];
		sample = module->samples[entry.usedSamples[slot]];
		sample.flags = TXMSample::FLAGS_DEFAULT;
		sample.volumeEnvelope = (qb_uword)(entry.volumeEnvelope + 1);
		sample.panningEnvelope = (qb_uword)(entry.panningEnvelope + 1);
		sample.frequencyEnvelope = 0;
		sample.vibratoEnvelope = 0;
	}
	// The blocks stay the song's.
	xi->ownsData = false;
	return xi;
}

bool ModuleEditor::insertXIInstrument(int index, const XIInstrument* xi)
{
	QB_ASSERT(index < module->header.instrumentCount && "index < module->header.insnum");
	QB_ASSERT(instruments[index].numUsedSamples == 16 && "instruments[index].numUsedSamples == 16");
	PreparedBlocks blocks;
	if (!prepareInsert(index, *xi, blocks))
		return false;
	commitInsert(index, *xi, blocks);
	return true;
}

bool ModuleEditor::prepareInsert(int index, const XIInstrument& xi, PreparedBlocks& blocks) const
{
	return blocks.prepare(xi.samples, std::min<int>(xi.numSamples, SLOTS_PER_INSTRUMENT)) &&
		hasPoolSlots(index, blocks);
}

void ModuleEditor::commitInsert(int index, const XIInstrument& xi, PreparedBlocks& blocks)
{
	TEditorInstrument& entry = instruments[index];
	TModuleInstrument& instrument = *entry.instrument;
	const int first = index * SLOTS_PER_INSTRUMENT;
	for (int note = 0; note < NUM_NOTES; note++)
	{
		entry.noteMap[note] = xi.noteMap[note];
		instrument.sampleMap[note] = (qb_sword)(first + xi.noteMap[note]);
	}
	std::memcpy(instrument.name, xi.name, NAME_LENGTH);
	instrument.sampleCount = xi.numSamples;
	if (TEnvelope* volume = module->getEnvelope(XModule::EnvelopeVolume, (qb_uint32)(entry.volumeEnvelope + 1)))
		*volume = xi.volumeEnvelope;
	if (TEnvelope* panning = module->getEnvelope(XModule::EnvelopePanning, (qb_uint32)(entry.panningEnvelope + 1)))
		*panning = xi.panningEnvelope;
	entry.fadeout = (qb_uword)(xi.fadeout / 2);
	entry.vibratoType = xi.vibratoType;
	entry.vibratoSweep = xi.vibratoSweep;
	entry.vibratoDepth = (qb_ubyte)(xi.vibratoDepth / 2);
	entry.vibratoRate = xi.vibratoRate;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
		emptySample(module->samples[first + slot]);
	for (int slot = 0; slot < std::min<int>(xi.numSamples, SLOTS_PER_INSTRUMENT); slot++)
	{
		TXMSample& sample = module->samples[first + slot];
		const TXMSample& source = xi.samples[slot];
		qb_ubyte* data = blocks.adopt(slot, *module);
		sample.length = data ? source.length : 0;
		sample.loopStart = source.loopStart;
		sample.loopLength = source.loopLength;
		sample.volume = source.volume;
		sample.finetune = source.finetune;
		sample.type = source.type;
		sample.panning = source.panning;
		sample.relativeNote = source.relativeNote;
		sample.vibratoType = source.vibratoType;
		sample.vibratoSweep = source.vibratoSweep;
		sample.vibratoDepth = source.vibratoDepth;
		sample.vibratoRate = source.vibratoRate;
		sample.fadeout = source.fadeout;
		std::memcpy(sample.name, source.name, sizeof(sample.name));
		sample.flags = TXMSample::FLAGS_DEFAULT;
		sample.volumeEnvelope = (qb_uword)(entry.volumeEnvelope + 1);
		sample.panningEnvelope = (qb_uword)(entry.panningEnvelope + 1);
		sample.frequencyEnvelope = 0;
		sample.vibratoEnvelope = 0;
		sample.data = data;
	}
	changed = true;
}

void ModuleEditor::emptySample(TXMSample& sample)
{
	freeSampleData(*module, sample);
	sample.length = sample.loopStart = sample.loopLength = 0;
	sample.finetune = 0;
	sample.relativeNote = 0;
	sample.type = 0;
	sample.flags = 0;
	sample.volume = EMPTY_SAMPLE_VOLUME;
	sample.panning = EMPTY_SAMPLE_PANNING;
	std::memset(sample.name, 0, sizeof(sample.name));
}

void ModuleEditor::finishInstruments()
{
	finishSamples();
	validateInstruments();
}

bool ModuleEditor::copyInstrument(ModuleEditor& dst, int dstIndex, ModuleEditor& src, int srcIndex)
{
	QB_ASSERT(srcIndex < src.module->header.instrumentCount && "srcIndex < srcModule.module->header.insnum");
	QB_ASSERT(dstIndex < dst.module->header.instrumentCount && "dstIndex < dstModule.module->header.insnum");
	// The prepared blocks are copies, so the source's blocks may go with
	// the destination's old content when both are one instrument.
	std::unique_ptr<XIInstrument> copy(src.extractXIInstrument(srcIndex));
	PreparedBlocks blocks;
	if (!dst.prepareInsert(dstIndex, *copy, blocks))
		return false;
	CriticalSection section(dst);
	dst.commitInsert(dstIndex, *copy, blocks);
	dst.finishInstruments();
	return true;
}

bool ModuleEditor::swapInstruments(ModuleEditor& dst, int dstIndex, ModuleEditor& src, int srcIndex)
{
	QB_ASSERT(srcIndex < src.module->header.instrumentCount && "srcIndex < srcModule.module->header.insnum");
	QB_ASSERT(dstIndex < dst.module->header.instrumentCount && "dstIndex < dstModule.module->header.insnum");
	std::unique_ptr<XIInstrument> fromSource(src.extractXIInstrument(srcIndex));
	std::unique_ptr<XIInstrument> fromDestination(dst.extractXIInstrument(dstIndex));
	// Both inserts get their blocks first: a failure changes neither song.
	PreparedBlocks intoDestination, intoSource;
	if (!dst.prepareInsert(dstIndex, *fromSource, intoDestination) ||
		!src.prepareInsert(srcIndex, *fromDestination, intoSource))
		return false;
	CriticalSections sections(src, dst);
	dst.commitInsert(dstIndex, *fromSource, intoDestination);
	src.commitInsert(srcIndex, *fromDestination, intoSource);
	src.finishInstruments();
	if (&src != &dst)
		dst.finishInstruments();
	return true;
}

bool ModuleEditor::zapInstrument(int index)
{
	CriticalSection section(*this);
	return zapInstrumentInside(index);
}

bool ModuleEditor::zapInstrumentInside(int index)
{
	const XIInstrument empty;
	if (!insertXIInstrument(index, &empty))
		return false;
	finishInstruments();
	changed = true;
	return true;
}

bool ModuleEditor::loadInstrument(const SYSCHAR* path, int index)
{
	return OutOfMemory::failingWith(false, [&] {
		XIInstrument loaded;
		if (loaded.load(path) != 0)
			return false;
		PreparedBlocks blocks;
		if (!isInstrument(index) || !prepareInsert(index, loaded, blocks))
			return false;
		CriticalSection section(*this);
		commitInsert(index, loaded, blocks);
		finishInstruments();
		return true;
	});
}

bool ModuleEditor::saveInstrument(const SYSCHAR* path, int index)
{
	return OutOfMemory::failingWith(false, [&] {
		std::unique_ptr<XIInstrument> xi(extractXIInstrument(index));
		return xi->save(path) == 0;
	});
}

int ModuleEditor::allocateInstrument()
{
	if (module->header.instrumentCount >= NUM_INSTRUMENTS)
		return -1;
	CriticalSection section(*this);
	const int index = module->header.instrumentCount++;
	module->header.sampleCount = (qb_uword)(module->header.sampleCount + SLOTS_PER_INSTRUMENT);
	convertInstrument(index);
	validateInstruments();
	changed = true;
	return 0;
}

void ModuleEditor::freeInstrument()
{
	if (module->header.instrumentCount < 2)
		return;
	CriticalSection section(*this);
	module->header.instrumentCount--;
	module->header.sampleCount = (qb_uword)(module->header.sampleCount - SLOTS_PER_INSTRUMENT);
	changed = true;
}

// ---- Single samples ----

bool ModuleEditor::copySample(ModuleEditor& dst, int dstIns, int dstSlot, ModuleEditor& src, int srcIns, int srcSlot)
{
	QB_ASSERT(srcIns < src.module->header.instrumentCount && "srcInsIndex < srcModule.module->header.insnum");
	QB_ASSERT(dstIns < dst.module->header.instrumentCount && "dstInsIndex < dstModule.module->header.insnum");
	QB_ASSERT(srcSlot < SLOTS_PER_INSTRUMENT && "srcIndex < 16");
	QB_ASSERT(dstSlot < SLOTS_PER_INSTRUMENT && "dstIndex < 16");
	const TXMSample& source = src.module->samples[src.instruments[srcIns].usedSamples[srcSlot]];
	TXMSample& destination = dst.module->samples[dst.instruments[dstIns].usedSamples[dstSlot]];
	PreparedBlocks blocks;
	if (!blocks.prepare(&source, 1) ||
		freePoolSlots(*dst.module) + (destination.data != nullptr) < (qb_uint32)blocks.size())
		return false;
	CriticalSection section(dst);
	if (&source != &destination)
	{
		freeSampleData(*dst.module, destination);
		destination = source;
		destination.data = blocks.adopt(0, *dst.module);
		dst.stampSample(destination, dst.instruments[dstIns]);
	}
	dst.finishInstruments();
	dst.changed = true;
	return true;
}

bool ModuleEditor::swapSamples(ModuleEditor& dst, int dstIns, int dstSlot, ModuleEditor& src, int srcIns, int srcSlot)
{
	QB_ASSERT(srcIns < src.module->header.instrumentCount && "srcInsIndex < srcModule.module->header.insnum");
	QB_ASSERT(dstIns < dst.module->header.instrumentCount && "dstInsIndex < dstModule.module->header.insnum");
	QB_ASSERT(srcSlot < SLOTS_PER_INSTRUMENT && "srcIndex < 16");
	QB_ASSERT(dstSlot < SLOTS_PER_INSTRUMENT && "dstIndex < 16");
	TXMSample& a = src.module->samples[src.instruments[srcIns].usedSamples[srcSlot]];
	TXMSample& b = dst.module->samples[dst.instruments[dstIns].usedSamples[dstSlot]];
	// A block moving into another song needs a slot of its pool.
	if (&src != &dst && ((a.data && !b.data && freePoolSlots(*dst.module) == 0) ||
		(b.data && !a.data && freePoolSlots(*src.module) == 0)))
		return false;
	CriticalSections sections(src, dst);
	src.module->removeSamplePtr(a.data);
	dst.module->removeSamplePtr(b.data);
	std::swap(a, b);
	if (a.data)
		src.module->insertSamplePtr(a.data);
	if (b.data)
		dst.module->insertSamplePtr(b.data);
	src.stampSample(a, src.instruments[srcIns]);
	dst.stampSample(b, dst.instruments[dstIns]);
	src.changed = dst.changed = true;
	return true;
}

void ModuleEditor::clearSample(int globalIndex)
{
	if (globalIndex < 0 || globalIndex >= (int)XModule::MAX_SAMPLES)
		return;
	CriticalSection section(*this);
	clearSampleInside(module->samples[globalIndex]);
}

void ModuleEditor::clearSample(int instrument, int slot)
{
	if (TXMSample* sample = slotSample(instrument, slot))
	{
		CriticalSection section(*this);
		clearSampleInside(*sample);
	}
}

void ModuleEditor::clearSampleInside(TXMSample& sample)
{
	freeSampleData(*module, sample);
	sample.length = sample.loopStart = sample.loopLength = 0;
	changed = true;
}

bool ModuleEditor::loadSample(const SYSCHAR* path, int instrument, int slot, int channel, const SYSCHAR* name)
{
	return OutOfMemory::failingWith(false, [&] {
		const UxString displayName = afterLastSeparator(name ? name : path);
		TXMSample* sample = slotSample(instrument, slot);
		if (!sample)
			return false;
		CriticalSection section(*this);
		SampleLoaderGeneric loader(path, *module);
		loader.setPreferredDefaultName(displayName.getStrBuffer());
		if (loader.loadSample((qb_sint32)(sample - module->samples), channel) != 0)
			return false;
		stampSample(*sample, instruments[instrument]);
		finishInstruments();
		changed = true;
		return true;
	});
}

bool ModuleEditor::saveSample(const SYSCHAR* path, int instrument, int slot, SampleFormatTypes format)
{
	TXMSample* sample = slotSample(instrument, slot);
	if (!sample || (format != SampleFormatTypeWAV && format != SampleFormatTypeIFF))
		return false;
	SampleLoaderGeneric saver(path, *module);
	return saver.saveSample(path, (qb_sint32)(sample - module->samples),
		(SampleLoaderGeneric::OutputFiletypes)format) == 0;
}

int ModuleEditor::getNumSampleChannels(const SYSCHAR* path)
{
	return OutOfMemory::failingWith(0, [&] {
		XModule scratch;
		return SampleLoaderGeneric(path, scratch).getNumChannels();
	});
}

UxString ModuleEditor::getNameOfSampleChannel(const SYSCHAR* path, int channel)
{
	return OutOfMemory::failingWith(UxString(), [&] {
		XModule scratch;
		const char* name = SampleLoaderGeneric(path, scratch).getChannelName(channel);
		return UxString(name ? name : "");
	});
}
