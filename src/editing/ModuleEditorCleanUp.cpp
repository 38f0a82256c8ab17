// Song-wide pattern tools and the removal of what the song does not use.
#include "editing/ModuleEditor.h"

#include "editing/PatternEditor.h"
#include "editing/PatternEditorTools.h"
#include "editing/SampleEditor.h"

#include "quibbplay/formats/xm/XIInstrument.h"
#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <vector>

namespace
{
const qb_ubyte PANNING_FULL_RIGHT = 255;
const int PANNING_POSITIONS = 15;
const int EFFECT_BYTE = 4;
const int OPERAND_BYTE = 5;

typedef std::bitset<XModule::MAX_SAMPLES> SampleMarks;

bool isPlayedNote(int note)
{
	return note >= 1 && note <= XModule::NOTE_LAST;
}

void markSample(SampleMarks& marks, qb_sint32 sample)
{
	if (sample >= 0 && sample < (qb_sint32)XModule::MAX_SAMPLES)
		marks.set((size_t)sample);
}

// Both byte 2 and the effect byte are checked, so a tone portamento in either column counts.
bool hasTonePortamento(const qb_ubyte* cell)
{
	for (int byte : {2, EFFECT_BYTE})
	{
		if (cell[byte] == EffectTonePortamento || cell[byte] == EffectTonePortamentoVolumeSlide)
			return true;
	}
	return false;
}

// A 4-bit panning position on the 0..255 scale.
qb_ubyte panningFromPosition(int position)
{
	// Positions step by 16 up to 14: position 4 gives 64 and 14 gives 224. Position 15, and any
	// operand above it, gives 255 rather than 240, so the top position reaches full right.
	return position < PANNING_POSITIONS ? (qb_ubyte)(position * 16) : PANNING_FULL_RIGHT;
}
}

// ---- Song-wide pattern tools ----

template<class Tool>
int ModuleEditor::sumOverPatterns(Tool tool)
{
	int sum = 0;
	// Bounded by both the header's count and the table size, so a header count above MAX_PATTERNS
	// visits only the table.
	for (int i = 0; i < module->header.patternCount && i < (int)XModule::MAX_PATTERNS; i++)
	{
		PatternEditorTools tools(&module->patterns[i]);
		// Each pattern gets its own tools object, and the per-pattern counts are simply added
		// together.
		sum += tool(tools);
	}
	return sum;
}

int ModuleEditor::markChanged(int count)
{
	// A zero count leaves the flag as it was. Returning the count lets callers wrap their result
	// in one expression.
	if (count)
		changed = true;
	return count;
}

// The song-wide tools record no undo step; the pattern editor's steps
// would put back cells from before them (and redo could not bring the
// change back), so they go.
int ModuleEditor::markCellsChanged(int count)
{
	if (count)
		patternEditor->clearUndoHistory();
	return markChanged(count);
}

int ModuleEditor::noteTransposeSong(const PatternEditorTools::TransposeParameters& parameters, bool evaluate)
{
	const auto transpose = [&](bool counting)
	{ return sumOverPatterns([&](PatternEditorTools& t) { return t.noteTranspose(parameters, counting); }); };
	// The first pass only counts, and the song is untouched. With evaluate that count is the whole
	// answer.
	const int erased = transpose(true);
	if (evaluate)
		return erased;
	// The count is of the notes moved; erased notes change the song too.
	const int moved = transpose(false);
	// The sum decides whether undo is cleared and changed is set. A run that only erases notes
	// still counts as a change even when moved is 0.
	markCellsChanged(moved + erased);
	return moved;
}

int ModuleEditor::insRemapSong(int oldIns, int newIns)
{
	// This tool has no evaluate form and always applies. removeUnusedInstruments also calls it for
	// each instrument it moves, so every such move clears the pattern undo history.
	return markCellsChanged(sumOverPatterns([&](PatternEditorTools& t) { return t.insRemap(oldIns, newIns); }));
}

int ModuleEditor::fillOperands(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate)
{
	const int count = sumOverPatterns([&](PatternEditorTools& t) { return t.fillOperands(parameters, evaluate); });
	// An evaluating run leaves the undo history and changed flag alone.
	return evaluate ? count : markCellsChanged(count);
}

int ModuleEditor::zeroOperands(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate)
{
	const int count = sumOverPatterns([&](PatternEditorTools& t) { return t.zeroOperands(parameters, evaluate); });
	return evaluate ? count : markCellsChanged(count);
}

int ModuleEditor::relocateCommands(const PatternEditorTools::RelocateParameters& parameters, bool evaluate)
{
	const int count = sumOverPatterns([&](PatternEditorTools& t) { return t.relocateCommands(parameters, evaluate); });
	return evaluate ? count : markCellsChanged(count);
}

template<class Visit>
void ModuleEditor::forEachCell(Visit visit)
{
	for (int i = 0; i < module->header.patternCount && i < (int)XModule::MAX_PATTERNS; i++)
	{
		TXMPattern& pattern = module->patterns[i];
		if (!PatternEditorTools::hasCells(&pattern))
			continue;
		// A cell is SLOT_SIZE bytes, and rows × channels cells run back to back from data.
		for (qb_uint32 cell = 0; cell < (qb_uint32)pattern.rows * pattern.channels; cell++)
			visit(pattern.data + cell * PatternEditorTools::SLOT_SIZE);
	}
}

int ModuleEditor::panConvertSong(PanConversionTypes type)
{
	int count = 0;
	forEachCell([&](qb_ubyte* cell)
	{
		qb_ubyte& effect = cell[EFFECT_BYTE];
		qb_ubyte& operand = cell[OPERAND_BYTE];
		// Only cells with one of the two panning effects are touched. Every other cell returns
		// early and is not counted.
		const bool extended = effect == EffectSetCoarsePanning;
		const bool panning = effect == EffectSetPanning;
		switch (type)
		{
			case PanConversionTypeConvertE8x:
				if (!extended)
					return;
				effect = EffectSetPanning;
				// The 4-bit operand is rescaled as it moves to the full panning effect: E8x with
				// operand 8 becomes 8xx with 128.
				operand = panningFromPosition(operand);
				break;
			case PanConversionTypeConvert80x:
				if (!panning)
					return;
				// The effect stays as it is and only the operand is rescaled.
				operand = panningFromPosition(operand);
				break;
			case PanConversionTypeRemoveE8x:
			case PanConversionTypeRemove8xx:
				if (type == PanConversionTypeRemoveE8x ? !extended : !panning)
					return;
				// Both the effect and its operand are cleared, leaving the cell with no effect.
				effect = operand = 0;
				break;
		}
		// Only cells actually rewritten reach this, so the count is the number of effects
		// converted or removed.
		count++;
	});
	return markCellsChanged(count);
}

// ---- Removing what the song does not use ----

int ModuleEditor::removeUnusedPatterns(bool evaluate)
{
	// The song renumbers its patterns itself.
	const int count = module->removeUnusedPatterns(evaluate);
	if (evaluate || !count)
		return count;
	// The patterns moved to new numbers under their undo steps.
	markCellsChanged(count);
	// The current pattern may now lie beyond the shortened table, so it is pulled back to the last
	// pattern.
	currentPatternIndex = std::min(currentPatternIndex, module->header.patternCount - 1);
	return count;
}

int ModuleEditor::removeUnusedInstruments(bool evaluate, bool)
{
	const int count = std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS);
	// Cells naming numbers beyond the count (real files have them) mark
	// nothing: there is no instrument to keep.
	std::vector<bool> marked((size_t)count, false);
	forEachCell([&](const qb_ubyte* cell)
	{
		// Instrument numbers in cells are 1-based, and 0 means none.
		if (cell[1] >= 1 && cell[1] <= count)
			marked[cell[1] - 1u] = true;
	});
	const int kept = (int)std::count(marked.begin(), marked.end(), true);
	// One instrument always stays.
	const int removed = kept || !count ? count - kept : count - 1;
	if (evaluate || !removed)
		return removed;
	// One pause covers every zap and move. The calls inside use only the forms that enter no
	// bracket of their own.
	CriticalSection section(*this);
	for (int i = 0; i < count; i++)
	{
		// The unused instruments are emptied first, so each kept one can be moved into a free
		// lower slot.
		if (!marked[(size_t)i])
			zapInstrumentInside(i);
	}
	for (int i = 0, target = 0; i < count; i++)
	{
		if (!marked[(size_t)i])
			continue;
		if (target < i)
		{
			// Kept instruments move down in ascending order. Each remap therefore goes from i + 1
			// to a number no cell still uses: unused numbers appear in no cell, and lower kept
			// ones were already moved. With 2 and 4 kept, 2 becomes 1 and then 4 becomes 2.
			moveInstrument(i, target);
			insRemapSong(i + 1, target + 1);
		}
		target++;
	}
	const int remaining = std::max(kept, 1);
	// The cleared records hold no samples: the XM writer, which counts the
	// instruments with samples, would save them again as empty ones.
	for (int i = remaining; i < count; i++)
		module->instruments[i].sampleCount = 0;
	// The sample count follows the 16 slots per instrument.
	module->header.instrumentCount = (qb_uword)remaining;
	module->header.sampleCount = (qb_uword)(remaining * SLOTS_PER_INSTRUMENT);
	return markChanged(removed);
}

// The instrument's blocks go along with its records; nothing is allocated.
void ModuleEditor::moveInstrument(int from, int to)
{
	// The extracted copy shares the song's sample blocks.
	std::unique_ptr<XIInstrument> xi(extractXIInstrument(from));
	PreparedBlocks blocks;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
	{
		TXMSample& sample = module->samples[from * SLOTS_PER_INSTRUMENT + slot];
		// Each block is taken out of the song's list and its data pointer nulled. The source
		// records then no longer name it when the source is zapped, and commitInsert receives the
		// blocks as already prepared, so nothing is copied.
		module->removeSamplePtr(sample.data);
		blocks.blocks[slot] = sample.data;
		sample.data = nullptr;
	}
	commitInsert(to, *xi, blocks);
	zapInstrumentInside(from);
}

// Conservatively what the song may play: every sample a note can reach by
// any path through the order list (jumps included), and every sample of
// an instrument that appears without a note it could be told from.
void ModuleEditor::markPlayedSamples(SampleMarks& marks) const
{
	const int orders = std::min<int>(module->header.orderCount, XModule::MAX_ORDERS);
	std::vector<std::vector<bool>> named;
	const auto walk = [&](auto visit)
	{
		// Orders are visited in list order. A pattern used by several orders is walked once for
		// each of them.
		for (int order = 0; order < orders; order++)
		{
			const TXMPattern& pattern = module->patterns[module->header.orders[order]];
			if (!PatternEditorTools::hasCells(&pattern))
				continue;
			for (qb_uint32 row = 0; row < pattern.rows; row++)
			{
				for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
					visit(pattern.cell(row, channel), channel);
			}
		}
	};
	// The instruments each channel names anywhere in the walked patterns.
	named.assign(XModule::MAX_CHANNELS, std::vector<bool>(XModule::MAX_INSTRUMENTS, false));
	walk([&](const qb_ubyte* cell, qb_uint32 channel)
	{
		// A first pass over everything, so that a note with no instrument can be credited to every
		// instrument its channel ever names.
		if (cell[1] && channel < XModule::MAX_CHANNELS)
			named[channel][cell[1]] = true;
	});
	walk([&](const qb_ubyte* cell, qb_uint32 channel)
	{
		const int note = cell[0], instrument = cell[1];
		// An instrument with no note, or one with a tone portamento, keeps the sample already
		// sounding, which cannot be known here. Every sample in its map is marked.
		if (instrument && (!note || hasTonePortamento(cell)))
		{
			for (qb_sint32 sample : module->instruments[instrument - 1].sampleMap)
				markSample(marks, sample);
		}
		else if (isPlayedNote(note) && instrument)
			markSample(marks, module->instruments[instrument - 1].sampleMap[note - 1]);
		else if (isPlayedNote(note) && channel < XModule::MAX_CHANNELS)
		{
			for (int i = 1; i < (int)XModule::MAX_INSTRUMENTS; i++)
			{
				if (named[channel][(size_t)i])
					markSample(marks, module->instruments[i - 1].sampleMap[note - 1]);
			}
		}
	});
}

int ModuleEditor::removeUnusedSamples(bool evaluate)
{
	SampleMarks marks;
	markPlayedSamples(marks);
	const int samples = std::min<int>(module->header.sampleCount, XModule::MAX_SAMPLES);
	int count = 0;
	// Only unplayed samples that hold data are counted. Empty slots are never reported as removed.
	for (int i = 0; i < samples; i++)
		count += !marks[(size_t)i] && module->samples[i].data;
	if (evaluate)
		return count;
	CriticalSection section(*this);
	for (int i = 0; i < samples; i++)
	{
		if (marks[(size_t)i] || !module->samples[i].data)
			continue;
		clearSampleInside(module->samples[i]);
		// After the sample's data is released, its record is zeroed so the slot reads as empty.
		std::memset(static_cast<void*>(&module->samples[i]), 0, sizeof(TXMSample));
	}
	bool moved = false;
	for (int i = 0; i < std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS); i++)
		moved |= compactSlots(i, marks);
	// Moving samples without removing any changes the song too.
	if (moved)
		changed = true;
	return markChanged(count);
}

bool ModuleEditor::compactSlots(int index, const SampleMarks& marks)
{
	TEditorInstrument& entry = instruments[index];
	const int first = index * SLOTS_PER_INSTRUMENT;
	// Slots that are not marked keep the value 0 here. A note that mapped to a removed sample
	// therefore falls back to the instrument's first slot.
	qb_ubyte newSlot[SLOTS_PER_INSTRUMENT] = {};
	int kept = 0;
	bool moved = false;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
	{
		if (!marks[(size_t)(first + slot)])
			continue;
		if (kept != slot)
		{
			moved = true;
			module->samples[first + kept] = module->samples[first + slot];
			std::memset(static_cast<void*>(&module->samples[first + slot]), 0, sizeof(TXMSample));
		}
		// For example, with slots 0, 2 and 5 marked, slot 2 moves to 1 and slot 5 moves to 2,
		// giving newSlot 0, 1 and 2 for them.
		newSlot[slot] = (qb_ubyte)kept++;
	}
	for (int note = 0; note < NUM_NOTES; note++)
	{
		const qb_ubyte slot = entry.noteMap[note];
		entry.noteMap[note] = slot < SLOTS_PER_INSTRUMENT ? newSlot[slot] : 0;
		// The song's map holds global sample numbers, first plus the slot, so it is rebuilt from
		// the editor's map.
		module->instruments[index].sampleMap[note] = (qb_sword)(first + entry.noteMap[note]);
	}
	return moved;
}

void ModuleEditor::optimizeSamples(bool convertTo8Bit, bool minimize, int& converted, int& minimized, bool evaluate)
{
	converted = minimized = 0;
	// The undo setting and the attached sample are saved here and restored below, so the user's
	// sample editor is left as it was found.
	const bool activated = sampleEditor->isUndoStackActivated();
	sampleEditor->activateUndoStack(false);
	TXMSample* attached = sampleEditor->getSample();
	for (TXMSample* sample = getFirstSampleInfo(); sample; sample = getNextSampleInfo())
	{
		if (!sample->data || !sample->length)
			continue;
		sampleEditor->attachSample(sample, module.get());
		if (convertTo8Bit && sample->is16Bit())
		{
			if (!evaluate)
				sampleEditor->convertSampleResolution(true);
			converted++;
		}
		// A sample played whole once before it loops needs its tail.
		const bool tail = sample->hasLoop() && (qb_uint64)sample->loopStart + sample->loopLength < sample->length &&
			!(sample->type & TXMSample::TYPE_ONCE_THEN_LOOP);
		if (minimize && tail)
		{
			if (!evaluate)
				sampleEditor->minimizeSample();
			minimized++;
		}
	}
	sampleEditor->activateUndoStack(activated);
	sampleEditor->attachSample(attached, module.get());
	// With evaluate only the two counts are filled in, and the changed flag is left alone.
	if (!evaluate)
		markChanged(converted + minimized);
}
