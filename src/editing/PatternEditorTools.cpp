/*
 * Edits pattern cells in place at the level of inner columns: note, instrument nibbles, volume
 * pair, effect and operand nibbles. hasValidSelection checks a selection, normalizeSelection
 * clamps and orders it, and normalizeBlock widens it so a block edge never splits the instrument
 * or volume byte. walkBlock and walkColumn then hand each cell its inner-column range. The slot
 * helpers copy, clear or transparently copy only the parts in that range. Transpose, remap,
 * relocate and the operand tools each come in selection, track and whole-pattern forms. Where they
 * take an evaluate flag, they count without writing.
 */
#include "editing/PatternEditorTools.h"

#include "editing/PatternTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace
{
	// Byte offsets inside a cell of two effect columns: the volume column
	// is column 0, the effect column column 1.
	const qb_sint32 NOTE_BYTE = 0;
	const qb_sint32 INSTRUMENT_BYTE = 1;
	// Each column pair is an effect byte followed by its operand byte. The volume pair follows the
	// head bytes, and the effect pair comes one column after it.
	const qb_sint32 VOLUME_EFFECT_BYTE = TXMCell::HEAD_SIZE;
	const qb_sint32 VOLUME_OPERAND_BYTE = VOLUME_EFFECT_BYTE + 1;
	const qb_sint32 EFFECT_BYTE = TXMCell::HEAD_SIZE + TXMCell::COLUMN_SIZE;
	const qb_sint32 OPERAND_BYTE = EFFECT_BYTE + 1;

	// One part of a cell: a byte under a mask, or for the volume column
	// both bytes of pair 0.
	struct SlotPart
	{
		qb_sint32 inner;
		qb_sint32 byte;
		qb_ubyte mask;
	};

	// The instrument and operand bytes each appear twice, once per nibble mask, so a range can
	// take one nibble of either. forEachPart handles the volume pair separately.
	const SlotPart SLOT_PARTS[] = {
		{PatternEditorTools::INNER_NOTE, NOTE_BYTE, 0xFF},
		{PatternEditorTools::INNER_INSTRUMENT_HIGH, INSTRUMENT_BYTE, 0xF0},
		{PatternEditorTools::INNER_INSTRUMENT_LOW, INSTRUMENT_BYTE, 0x0F},
		{PatternEditorTools::INNER_EFFECT, EFFECT_BYTE, 0xFF},
		{PatternEditorTools::INNER_OPERAND_HIGH, OPERAND_BYTE, 0xF0},
		{PatternEditorTools::INNER_OPERAND_LOW, OPERAND_BYTE, 0x0F},
	};

	bool inRange(qb_sint32 inner, qb_sint32 from, qb_sint32 to)
	{
		return from <= inner && inner <= to;
	}

	// Every part in range, with whether the source's part is empty.
	template<class Apply>
	void forEachPart(const qb_ubyte* source, qb_sint32 from, qb_sint32 to, Apply apply)
	{
		for (const SlotPart& part : SLOT_PARTS)
		{
			// empty is judged only on the masked bits, so an instrument byte of 0x30 has an empty
			// low nibble but a non-empty high one.
			if (inRange(part.inner, from, to))
				apply(part.byte, part.mask, (source[part.byte] & part.mask) == 0);
		}
		if (inRange(PatternEditorTools::INNER_VOLUME_HIGH, from, to))
		{
			// Both volume bytes move together and count as empty only when both are zero. This way
			// a transparent paste never joins one byte of one pair with the other byte of another.
			const bool empty = source[VOLUME_EFFECT_BYTE] == 0 && source[VOLUME_OPERAND_BYTE] == 0;
			apply(VOLUME_EFFECT_BYTE, 0xFF, empty);
			apply(VOLUME_OPERAND_BYTE, 0xFF, empty);
		}
	}

	void copyMasked(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 byte, qb_ubyte mask)
	{
		// Bits outside the mask keep the destination's value: destination 0x3A, source 0x51 and
		// mask 0xF0 give 0x5A.
		storeCellByte(destination[byte], (qb_ubyte)((destination[byte] & ~mask) | (source[byte] & mask)));
	}

	qb_sint32 clampInto(qb_sint32 value, qb_sint32 last)
	{
		// Pulls a coordinate into 0..last, so -1 becomes 0 and a row past the end becomes the last
		// row.
		return std::max(0, std::min(value, last));
	}
}

// A block that starts on the low nibble of the instrument or volume column starts on its high
// nibble instead, so the whole byte is taken. widenEnd does the same for a block that ends on a
// high nibble.
qb_sint32 PatternEditorTools::widenStart(qb_sint32 inner)
{
	if (inner == INNER_INSTRUMENT_LOW)
		return INNER_INSTRUMENT_HIGH;
	return inner == INNER_VOLUME_LOW ? INNER_VOLUME_HIGH : inner;
}

qb_sint32 PatternEditorTools::widenEnd(qb_sint32 inner)
{
	if (inner == INNER_INSTRUMENT_HIGH)
		return INNER_INSTRUMENT_LOW;
	return inner == INNER_VOLUME_HIGH ? INNER_VOLUME_LOW : inner;
}

bool PatternEditorTools::normalizeSelection(const TXMPattern* pattern, const Position& start, const Position& end,
	Position& normalizedStart, Position& normalizedEnd)
{
	// All four coordinates negative is the same all -1 marker an empty ClipBoard holds, and it
	// means no selection.
	if (start.channel < 0 && start.row < 0 && end.channel < 0 && end.row < 0)
		return false;
	if (!hasCells(pattern) || pattern->channels == 0 || pattern->rows == 0)
		return false;
	const qb_sint32 lastChannel = pattern->channels - 1;
	const qb_sint32 lastRow = pattern->rows - 1;
	Position first = {clampInto(start.channel, lastChannel), clampInto(start.row, lastRow),
		clampInto(start.inner, INNER_LAST)};
	Position second = {clampInto(end.channel, lastChannel), clampInto(end.row, lastRow),
		clampInto(end.inner, INNER_LAST)};
	// Each inner column belongs to its channel's edge, so it swaps with the channel, while rows
	// swap alone. Start (3, 10, OPERAND_LOW) and end (1, 2, NOTE) become (1, 2, NOTE) and (3, 10,
	// OPERAND_LOW).
	if (first.channel > second.channel)
	{
		std::swap(first.channel, second.channel);
		std::swap(first.inner, second.inner);
	}
	if (first.row > second.row)
		std::swap(first.row, second.row);
	// Within a single channel only the inner order is left to fix, so the range runs from the
	// smaller inner column to the larger.
	if (first.channel == second.channel && second.inner < first.inner)
		std::swap(first.inner, second.inner);
	normalizedStart = first;
	normalizedEnd = second;
	return true;
}

bool PatternEditorTools::hasValidSelection(const TXMPattern* pattern, const Position& start, const Position& end,
	qb_sint32 channelLimit)
{
	if (!pattern || !pattern->data)
		return false;
	// A channelLimit of -1 means every channel; any other value is capped at the channel count.
	const qb_sint32 limit = channelLimit == -1 ? pattern->channels : std::min<qb_sint32>(channelLimit, pattern->channels);
	// True when the selection rectangle reaches into the pattern at all, even if it sticks out on
	// any side; clamping happens later.
	return std::min(start.channel, end.channel) <= limit - 1 && std::min(start.row, end.row) <= pattern->rows - 1 &&
		std::max(start.channel, end.channel) >= 0 && std::max(start.row, end.row) >= 0;
}

bool PatternEditorTools::normalizeBlock(const TXMPattern* pattern, const Position& start, const Position& end,
	Position& blockStart, Position& blockEnd)
{
	// hasValidSelection must come first, because normalizeSelection alone would clamp a selection
	// lying wholly outside the pattern onto its edge cell.
	if (!hasValidSelection(pattern, start, end) || !normalizeSelection(pattern, start, end, blockStart, blockEnd))
		return false;
	blockStart.inner = widenStart(blockStart.inner);
	blockEnd.inner = widenEnd(blockEnd.inner);
	return true;
}

// Turns an arpeggio with operand 0 into EffectNone in every effect column of every cell.
void PatternEditorTools::normalize()
{
	if (!hasCells(pattern))
		return;
	const qb_uint32 cells = pattern->rows * pattern->channels;
	for (qb_uint32 i = 0; i < cells; i++)
	{
		// Cells are contiguous SLOT_SIZE slots starting at data, so one index covers all rows and
		// channels.
		const TXMCell cell(pattern->data + i * SLOT_SIZE);
		for (qb_uint32 column = 0; column < pattern->effectColumns; column++)
		{
			if (cell.effect(column) == EffectArpeggio && cell.operand(column) == 0)
				cell.effect(column) = EffectNone;
		}
	}
}

void PatternEditorTools::clearSelection(const Position& start, const Position& end)
{
	Position blockStart, blockEnd;
	if (!normalizeBlock(pattern, start, end, blockStart, blockEnd))
		return;
	walkBlock(blockStart, blockEnd, [&](qb_sint32 i, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		// Only the parts inside each cell's inner range are zeroed; the rest of the cell stays.
		slotClear(pattern->cell((qb_uint32)(blockStart.row + i), (qb_uint32)(blockStart.channel + j)), from, to);
	});
}

void PatternEditorTools::slotCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to)
{
	forEachPart(source, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool)
	{
		copyMasked(destination, source, byte, mask);
	});
}

void PatternEditorTools::slotTransparentCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from,
	qb_sint32 to)
{
	forEachPart(source, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool empty)
	{
		// Parts that are empty in the source are skipped, so the destination keeps what it had
		// there.
		if (!empty)
			copyMasked(destination, source, byte, mask);
	});
}

// Copies whole bytes without masks, each through storeCellByte.
void PatternEditorTools::copyCells(qb_ubyte* destination, const qb_ubyte* source, qb_uint32 bytes)
{
	for (qb_uint32 i = 0; i < bytes; i++)
		storeCellByte(destination[i], source[i]);
}

void PatternEditorTools::clearCells(qb_ubyte* cells, qb_uint32 bytes)
{
	for (qb_uint32 i = 0; i < bytes; i++)
		storeCellByte(cells[i], 0);
}

void PatternEditorTools::slotClear(qb_ubyte* cell, qb_sint32 from, qb_sint32 to)
{
	forEachPart(cell, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool)
	{
		storeCellByte(cell[byte], (qb_ubyte)(cell[byte] & ~mask));
	});
}

// ---- Tools over many cells ----

namespace
{
	// Transposing leaves notes above this value alone, and interpolation does not read them as
	// anchors.
	const qb_sint32 HIGHEST_TRANSPOSED_NOTE = 96;
	// Length of an instrument's sample map, which is indexed by note - 1.
	const qb_sint32 INSTRUMENT_SAMPLES = 120;
	// Instead of the volume of a sample that has none.
	const qb_sint32 VOLUME_WITHOUT_SAMPLE = 64;
	// The effect operand that makes every FT2 digit show whether it is a
	// command of its own.
	const int PROBE_OPERAND = 15;

	// Stored effects of each operand-optimise kind: the volume-slide
	// family shares one memory.
	const qb_ubyte KIND_EFFECTS[PatternEditorTools::OperandOptimizeParameters::KIND_COUNT][3] = {
		{EffectPortamentoUp}, {EffectPortamentoDown}, {EffectTonePortamento}, {EffectVibrato},
		{EffectTonePortamentoVolumeSlide, EffectVibratoVolumeSlide, EffectVolumeSlide}, {EffectTremolo},
		{EffectFinePortamentoUp}, {EffectFinePortamentoDown}, {EffectFineVolumeSlideUp}, {EffectFineVolumeSlideDown},
		{EffectGlobalVolumeSlide}, {EffectPanningSlide}, {EffectMultiRetrigger}, {EffectExtraFinePortamentoUp},
		{EffectExtraFinePortamentoDown},
	};

	// The enabled kind of a stored effect; -1 for none.
	qb_sint32 operandKind(const PatternEditorTools::OperandOptimizeParameters& parameters, qb_ubyte effect)
	{
		// EffectNone never gets a kind, whatever the zero-filled tails of the shorter rows hold.
		if (effect == EffectNone)
			return -1;
		for (qb_sint32 kind = 0; kind < PatternEditorTools::OperandOptimizeParameters::KIND_COUNT; kind++)
		{
			for (qb_ubyte code : KIND_EFFECTS[kind])
			{
				if (code == effect)
					return parameters.command[kind] ? kind : -1;
			}
		}
		return -1;
	}

	bool bothNibbles(qb_ubyte operand)
	{
		// 0x35 has both nibbles set; 0x30 and 0x05 do not.
		return (operand & 0xF0) && (operand & 0x0F);
	}

	// Whether the effect column's pair may move into the volume column.
	bool relocatable(const PatternEditorTools::RelocateParameters& parameters, qb_ubyte effect, qb_ubyte operand)
	{
		// An effect moves only when its switch is on and its operand passes the test below. For
		// example, vibrato 0x40 may move but 0x48 may not, and a volume or panning slide needs a
		// nonzero operand that uses one nibble.
		switch (effect)
		{
			case EffectTonePortamento:
				return parameters.tonePortamento && (operand & 0x0F) == 0;
			case EffectVibrato:
				return parameters.vibrato && !bothNibbles(operand);
			case EffectSetPanning:
				return parameters.setPanning && ((operand & 0x0F) == 0 || operand == 0xFF);
			case EffectVolumeSlide:
				return parameters.volumeSlide && operand && !bothNibbles(operand);
			case EffectSetVolume:
				return parameters.setVolume;
			case EffectPanningSlide:
				return parameters.panningSlide && operand && !bothNibbles(operand);
			case EffectFineVolumeSlideUp:
				return parameters.fineVolumeUp && operand;
			case EffectFineVolumeSlideDown:
				return parameters.fineVolumeDown && operand;
			default:
				return false;
		}
	}

	// A 0..255 volume scaled; see scaleVolume.
	qb_ubyte scaleOperand(qb_sint32 value, float scale)
	{
		// s maps 0..255 to 0..64, and the scaled value is clamped to 0..64 and truncated. The last
		// step rounds it back up into 0..255: value 255 at scale 0.5 gives s 64, t 32 and (32 *
		// 261120 + 0xFFFF) >> 16 = 128, while t 64 gives 255.
		const qb_sint32 s = value * 64 / 255;
		const qb_sint32 t = (qb_sint32)std::max(0.0f, std::min(scale * (float)s, 64.0f));
		return (qb_ubyte)std::min((t * 261120 + 0xFFFF) >> 16, 255);
	}

	// The volume of the sample the instrument plays for the note: notes
	// outside the map take the first note's sample.
	qb_sint32 instrumentVolume(const XModule* module, qb_sint32 instrument, qb_sint32 note)
	{
		if (!module || !module->instruments || !module->samples)
			return VOLUME_WITHOUT_SAMPLE;
		// The entry index is instrument - 1; scaleVolume only calls this for a nonzero instrument
		// byte.
		const TModuleInstrument& entry = module->instruments[instrument - 1];
		// Note 1 reads map entry 0; note 0 and notes above 120 also read entry 0.
		const qb_sint32 sample = entry.sampleMap[note >= 1 && note <= INSTRUMENT_SAMPLES ? note - 1 : 0];
		// A map entry outside the sample table, or one naming a sample without data, gives the
		// fallback volume.
		if (sample < 0 || sample >= (qb_sint32)XModule::MAX_SAMPLES || !module->samples[sample].data)
			return VOLUME_WITHOUT_SAMPLE;
		return module->samples[sample].volume;
	}

	bool isEmptyCell(const qb_ubyte* cell)
	{
		for (qb_uint32 i = 0; i < PatternEditorTools::SLOT_SIZE; i++)
		{
			if (cell[i])
				return false;
		}
		return true;
	}

	bool hasTonePortamento(const qb_ubyte* cell)
	{
		// Tone portamento counts in either column, alone or combined with volume slide.
		for (qb_sint32 byte : {VOLUME_EFFECT_BYTE, EFFECT_BYTE})
		{
			if (cell[byte] == EffectTonePortamento || cell[byte] == EffectTonePortamentoVolumeSlide)
				return true;
		}
		return false;
	}

	// The interpolated columns in the order they are done: the operand
	// before the effect digit, whose new digits would otherwise count as
	// operands of their rows.
	enum InterpolatedColumn
	{
		ColumnNote,
		ColumnInstrument,
		ColumnVolume,
		ColumnOperand,
		ColumnEffect,
		ColumnCount
	};

	// Each column's inner-column range.
	const qb_sint32 COLUMN_INNER[ColumnCount][2] = {
		{PatternEditorTools::INNER_NOTE, PatternEditorTools::INNER_NOTE},
		{PatternEditorTools::INNER_INSTRUMENT_HIGH, PatternEditorTools::INNER_INSTRUMENT_LOW},
		{PatternEditorTools::INNER_VOLUME_HIGH, PatternEditorTools::INNER_VOLUME_LOW},
		{PatternEditorTools::INNER_OPERAND_HIGH, PatternEditorTools::INNER_OPERAND_LOW},
		{PatternEditorTools::INNER_EFFECT, PatternEditorTools::INNER_EFFECT},
	};

	// Whether a value was found, and the value.
	bool readColumn(const qb_ubyte* cell, qb_sint32 column, qb_sint32& value)
	{
		// The effect digit is converted with the probe operand instead of its real one, so whether
		// it is found depends only on the digit.
		int effect = cell[EFFECT_BYTE], operand = PROBE_OPERAND;
		switch (column)
		{
			case ColumnNote:
				value = cell[NOTE_BYTE];
				return value >= 1 && value <= HIGHEST_TRANSPOSED_NOTE;
			case ColumnInstrument:
				value = cell[INSTRUMENT_BYTE];
				return value != 0;
			case ColumnVolume:
				effect = cell[VOLUME_EFFECT_BYTE];
				operand = cell[VOLUME_OPERAND_BYTE];
				PatternTools::convertEffectsToFT2(effect, operand);
				value = PatternTools::getVolumeFromEffect(effect, operand);
				// The volume pair is read as an FT2 volume; a result of 0 means the cell has no
				// volume to anchor on.
				return value != 0;
			case ColumnOperand:
				value = cell[OPERAND_BYTE];
				// An operand of 0 still anchors when the effect byte is set, so 0x00 after an
				// effect is a real endpoint.
				return cell[EFFECT_BYTE] || cell[OPERAND_BYTE];
			default:
				PatternTools::convertEffectsToFT2(effect, operand);
				value = effect;
				// The digit is found only when the conversion leaves the probe operand nonzero.
				return operand != 0;
		}
	}

	void writeColumn(qb_ubyte* cell, qb_sint32 column, qb_sint32 value)
	{
		int effect = value, operand = PROBE_OPERAND;
		switch (column)
		{
			case ColumnNote:
			case ColumnInstrument:
			{
				qb_ubyte& byte = cell[column == ColumnNote ? NOTE_BYTE : INSTRUMENT_BYTE];
				// Existing notes and instruments are never overwritten, so only the empty rows
				// between anchors are filled.
				if (!byte)
					storeCellByte(byte, (qb_ubyte)value);
				break;
			}
			case ColumnVolume:
				PatternTools::convertVolumeToEffect(value, effect, operand);
				// A volume for which the conversion gives no effect leaves the volume pair as it
				// was.
				if (effect)
				{
					storeCellByte(cell[VOLUME_EFFECT_BYTE], (qb_ubyte)effect);
					storeCellByte(cell[VOLUME_OPERAND_BYTE], (qb_ubyte)operand);
				}
				break;
			case ColumnOperand:
				storeCellByte(cell[OPERAND_BYTE], (qb_ubyte)value);
				break;
			default:
				PatternTools::convertEffectsFromFT2(effect, operand);
				// The effect digit is written only when the conversion keeps a nonzero operand.
				if (operand)
					storeCellByte(cell[EFFECT_BYTE], (qb_ubyte)effect);
				break;
		}
	}
}

PatternEditorTools::Position PatternEditorTools::getMarkStart(const TXMPattern*)
{
	return {0, 0, INNER_NOTE};
}

PatternEditorTools::Position PatternEditorTools::getMarkEnd(const TXMPattern* pattern)
{
	// For a pattern without channels or rows both marks fall back to the origin, which
	// hasValidSelection then rejects.
	if (!hasCells(pattern) || pattern->channels == 0 || pattern->rows == 0)
		return {0, 0, INNER_NOTE};
	return {pattern->channels - 1, pattern->rows - 1, INNER_LAST};
}

template<class Visit>
void PatternEditorTools::walkColumn(const Position& start, const Position& end, qb_sint32 first, qb_sint32 last,
	Visit visit)
{
	Position blockStart, blockEnd;
	if (!normalizeBlock(pattern, start, end, blockStart, blockEnd))
		return;
	// A column counts as inside when the block covers any of its inner
	// columns: an effect column begun at the operand still counts whole.
	walkBlock(blockStart, blockEnd, [&](qb_sint32 i, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		// visit receives the cell plus its row and channel offsets inside the normalized block,
		// not absolute positions.
		if (from <= last && first <= to)
			visit(pattern->cell((qb_uint32)(blockStart.row + i), (qb_uint32)(blockStart.channel + j)), i, j);
	});
}

// With evaluate set, the result counts notes that would be erased and nothing changes. Otherwise
// erased notes become 0, and the result counts notes that were moved and kept.
qb_sint32 PatternEditorTools::noteTransposeSelection(const Position& start, const Position& end,
	const TransposeParameters& parameters, bool evaluate)
{
	qb_sint32 count = 0;
	walkColumn(start, end, INNER_NOTE, INNER_NOTE, [&](qb_ubyte* cell, qb_sint32, qb_sint32)
	{
		const qb_sint32 note = cell[NOTE_BYTE];
		const qb_sint32 instrument = cell[INSTRUMENT_BYTE];
		// Only notes 1..96 whose instrument and note both fall in the inclusive parameter ranges
		// are touched. A row without an instrument counts as instrument 0.
		if (note < 1 || note > HIGHEST_TRANSPOSED_NOTE || instrument < parameters.insRangeStart ||
			instrument > parameters.insRangeEnd || note < parameters.noteRangeStart || note > parameters.noteRangeEnd)
			return;
		const qb_sint32 moved = note + parameters.amount;
		// A note pushed outside 1..noteRange is erased: with noteRange 96, note 90 and amount 12
		// give 102, so the note is cleared.
		const bool erased = moved < 1 || moved > parameters.noteRange;
		if (evaluate)
		{
			count += erased;
			return;
		}
		storeCellByte(cell[NOTE_BYTE], erased ? 0 : (qb_ubyte)moved);
		count += !erased;
	});
	return count;
}

qb_sint32 PatternEditorTools::noteTransposeTrack(qb_sint32 channel, const TransposeParameters& parameters,
	bool evaluate)
{
	return noteTransposeSelection(trackStart(channel), trackEnd(channel), parameters, evaluate);
}

qb_sint32 PatternEditorTools::noteTranspose(const TransposeParameters& parameters, bool evaluate)
{
	return noteTransposeSelection(getMarkStart(pattern), getMarkEnd(pattern), parameters, evaluate);
}

qb_sint32 PatternEditorTools::insRemapSelection(const Position& start, const Position& end, qb_sint32 from,
	qb_sint32 to)
{
	qb_sint32 count = 0;
	walkColumn(start, end, INNER_INSTRUMENT_HIGH, INNER_INSTRUMENT_LOW, [&](qb_ubyte* cell, qb_sint32, qb_sint32)
	{
		// Every match counts, even when from equals to.
		if (cell[INSTRUMENT_BYTE] != from)
			return;
		storeCellByte(cell[INSTRUMENT_BYTE], (qb_ubyte)to);
		count++;
	});
	return count;
}

qb_sint32 PatternEditorTools::insRemapTrack(qb_sint32 channel, qb_sint32 from, qb_sint32 to)
{
	return insRemapSelection(trackStart(channel), trackEnd(channel), from, to);
}

qb_sint32 PatternEditorTools::insRemap(qb_sint32 from, qb_sint32 to)
{
	return insRemapSelection(getMarkStart(pattern), getMarkEnd(pattern), from, to);
}

qb_sint32 PatternEditorTools::relocateCommandsSelection(const Position& start, const Position& end,
	const RelocateParameters& parameters, bool evaluate)
{
	qb_sint32 count = 0;
	walkColumn(start, end, INNER_EFFECT, INNER_OPERAND_LOW, [&](qb_ubyte* cell, qb_sint32, qb_sint32)
	{
		// A move needs an empty volume effect byte and an effect pair that relocatable accepts;
		// the effect pair is emptied afterwards.
		if (cell[VOLUME_EFFECT_BYTE] != EffectNone || !relocatable(parameters, cell[EFFECT_BYTE], cell[OPERAND_BYTE]))
			return;
		// The count is taken before the evaluate check, so an evaluation reports exactly the moves
		// a real run would make.
		count++;
		if (evaluate)
			return;
		storeCellByte(cell[VOLUME_EFFECT_BYTE], cell[EFFECT_BYTE]);
		storeCellByte(cell[VOLUME_OPERAND_BYTE], cell[OPERAND_BYTE]);
		storeCellByte(cell[EFFECT_BYTE], 0);
		storeCellByte(cell[OPERAND_BYTE], 0);
	});
	return count;
}

qb_sint32 PatternEditorTools::relocateCommandsTrack(qb_sint32 channel, const RelocateParameters& parameters,
	bool evaluate)
{
	return relocateCommandsSelection(trackStart(channel), trackEnd(channel), parameters, evaluate);
}

qb_sint32 PatternEditorTools::relocateCommands(const RelocateParameters& parameters, bool evaluate)
{
	return relocateCommandsSelection(getMarkStart(pattern), getMarkEnd(pattern), parameters, evaluate);
}

template<class Step>
qb_sint32 PatternEditorTools::walkOperands(const Position& start, const Position& end,
	const OperandOptimizeParameters& parameters, Step step)
{
	// The last nonzero operand of each kind, per channel of the block.
	typedef std::array<qb_ubyte, OperandOptimizeParameters::KIND_COUNT> Memory;
	// Memory is zeroed on each call and indexed by the channel offset within the block, so nothing
	// is remembered from outside the block. It is sized by the pattern's channel count, which the
	// offsets stay below.
	std::vector<Memory> memory(hasCells(pattern) ? pattern->channels : 0, Memory());
	qb_sint32 count = 0;
	walkColumn(start, end, INNER_EFFECT, INNER_OPERAND_LOW, [&](qb_ubyte* cell, qb_sint32, qb_sint32 channel)
	{
		const qb_sint32 kind = operandKind(parameters, cell[EFFECT_BYTE]);
		// step may rewrite the operand and the memory through its references, and its return value
		// says whether the cell counts.
		if (kind >= 0)
			count += step(cell[OPERAND_BYTE], memory[(size_t)channel][(size_t)kind]);
	});
	return count;
}

qb_sint32 PatternEditorTools::fillOperandsSelection(const Position& start, const Position& end,
	const OperandOptimizeParameters& parameters, bool evaluate)
{
	return walkOperands(start, end, parameters, [evaluate](qb_ubyte& operand, qb_ubyte& remembered)
	{
		// A nonzero operand becomes the memory, and a zero operand takes the memory. So 0x05
		// followed by 0x00 of the same kind turns the 0x00 into 0x05, while a zero with nothing
		// remembered stays 0.
		if (operand)
		{
			remembered = operand;
			return false;
		}
		if (!remembered)
			return false;
		if (!evaluate)
			operand = remembered;
		return true;
	});
}

qb_sint32 PatternEditorTools::fillOperandsTrack(qb_sint32 channel, const OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return fillOperandsSelection(trackStart(channel), trackEnd(channel), parameters, evaluate);
}

qb_sint32 PatternEditorTools::fillOperands(const OperandOptimizeParameters& parameters, bool evaluate)
{
	return fillOperandsSelection(getMarkStart(pattern), getMarkEnd(pattern), parameters, evaluate);
}

qb_sint32 PatternEditorTools::zeroOperandsSelection(const Position& start, const Position& end,
	const OperandOptimizeParameters& parameters, bool evaluate)
{
	return walkOperands(start, end, parameters, [evaluate](qb_ubyte& operand, qb_ubyte& remembered)
	{
		// An operand equal to the remembered one becomes 0 and the memory keeps its value, so
		// 0x05, 0x05, 0x05 becomes 0x05, 0x00, 0x00. A different nonzero operand replaces the
		// memory.
		if (!operand)
			return false;
		if (operand != remembered)
		{
			remembered = operand;
			return false;
		}
		if (!evaluate)
			operand = 0;
		return true;
	});
}

qb_sint32 PatternEditorTools::zeroOperandsTrack(qb_sint32 channel, const OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return zeroOperandsSelection(trackStart(channel), trackEnd(channel), parameters, evaluate);
}

qb_sint32 PatternEditorTools::zeroOperands(const OperandOptimizeParameters& parameters, bool evaluate)
{
	return zeroOperandsSelection(getMarkStart(pattern), getMarkEnd(pattern), parameters, evaluate);
}

qb_sint32 PatternEditorTools::scaleVolume(const Position& start, const Position& end, float startScale,
	float endScale, qb_sint32 channelLimit, const XModule* module)
{
	if (!hasCells(pattern) || !hasValidSelection(pattern, start, end, channelLimit))
		return 0;
	// Unlike the block tools, this clamps rows and channels itself and ignores inner columns; a
	// channelLimit below 0 means every channel.
	const qb_sint32 firstRow = std::max(0, std::min(start.row, end.row));
	const qb_sint32 lastRow = std::min(std::max(start.row, end.row), pattern->rows - 1);
	const qb_sint32 limit = channelLimit < 0 ? pattern->channels : std::min<qb_sint32>(channelLimit, pattern->channels);
	const qb_sint32 firstChannel = std::max(0, std::min(start.channel, end.channel));
	const qb_sint32 lastChannel = std::min(std::max(start.channel, end.channel), limit - 1);
	// The scale runs linearly from startScale on the first row to endScale on the last. Rows 0..4
	// going from 1.0 to 0.5 step by 0.125, so row 2 uses 0.75; a single row uses startScale.
	const float step = (endScale - startScale) / (float)std::max(1, lastRow - firstRow);
	float scale = startScale;
	qb_sint32 count = 0;
	for (qb_sint32 row = firstRow; row <= lastRow; row++, scale += step)
	{
		for (qb_sint32 channel = firstChannel; channel <= lastChannel; channel++)
		{
			qb_ubyte* cell = pattern->cell((qb_uint32)row, (qb_uint32)channel);
			bool scaled = false;
			for (qb_sint32 byte : {VOLUME_EFFECT_BYTE, EFFECT_BYTE})
			{
				// A set-volume in either column is rescaled in place; byte + 1 is that pair's
				// operand.
				if (cell[byte] != EffectSetVolume)
					continue;
				storeCellByte(cell[byte + 1], scaleOperand(cell[byte + 1], scale));
				scaled = true;
				count++;
			}
			// A cell with an instrument but no set-volume gets one in its first fully empty pair,
			// volume column first. The value comes from its sample's volume at this row's scale.
			if (scaled || !cell[INSTRUMENT_BYTE])
				continue;
			for (qb_sint32 byte : {VOLUME_EFFECT_BYTE, EFFECT_BYTE})
			{
				if (cell[byte] || cell[byte + 1])
					continue;
				storeCellByte(cell[byte], EffectSetVolume);
				storeCellByte(cell[byte + 1], scaleOperand(instrumentVolume(module, cell[INSTRUMENT_BYTE], cell[NOTE_BYTE]), scale));
				count++;
				break;
			}
		}
	}
	return count;
}

// Spreads one channel's non-empty rows round-robin over channel..channel + extraChannels, moving
// each cell whole. Rows without a fresh note (note byte outside 1..NOTE_LAST, or tone portamento
// present) follow the channel of the last fresh note. Returns the number of cells moved.
qb_sint32 PatternEditorTools::splitTrack(qb_sint32 extraChannels, bool insertNoteOffs, qb_sint32 channel,
	qb_sint32 startRow, qb_sint32 endRow, qb_sint32 channelCount)
{
	if (!hasCells(pattern) || channel < 0 || channel >= pattern->channels)
		return 0;
	// Targets exist only where the pattern has channels.
	channelCount = std::min<qb_sint32>(channelCount, pattern->channels);
	startRow = std::max(0, startRow);
	endRow = std::min<qb_sint32>(endRow, pattern->rows);
	if (channelCount <= 0 || startRow >= endRow)
		return 0;
	const qb_sint32 NONE = -1;
	qb_sint32 next = channel, previous = channel, lastNote = NONE;
	qb_sint32 count = 0;
	for (qb_sint32 row = startRow; row < endRow; row++)
	{
		qb_ubyte* source = pattern->cell((qb_uint32)row, (qb_uint32)channel);
		if (isEmptyCell(source))
			continue;
		qb_sint32 target = next;
		const qb_sint32 note = source[NOTE_BYTE];
		// With channel 2 and one extra channel, notes alternate 2, 3, 2. An effect-only row after
		// the note in 3 stays in 3, and the next note goes back to 2.
		if (note >= 1 && note <= XModule::NOTE_LAST && !hasTonePortamento(source))
			lastNote = next;
		else if (lastNote != NONE)
			target = next = lastNote;
		// Targets past the pattern's channels wrap: channel 6 with 2 extra channels and
		// channelCount 8 uses 6, 7, then 0.
		const qb_sint32 home = target % channelCount;
		if (home != channel)
		{
			copyCells(pattern->cell((qb_uint32)row, (qb_uint32)home), source, SLOT_SIZE);
			clearCells(source, SLOT_SIZE);
			count++;
		}
		// When the target channel changes, a note-off is written at this row into the previously
		// used channel, overwriting its note byte.
		if (insertNoteOffs && previous != home)
			storeCellByte(pattern->cell((qb_uint32)row, (qb_uint32)previous)[NOTE_BYTE], XModule::NOTE_OFF);
		previous = home;
		next = target + 1;
		if (next > channel + extraChannels)
			next = channel;
	}
	return count;
}

qb_sint32 PatternEditorTools::interpolateColumn(qb_sint32 channel, qb_sint32 firstRow, qb_sint32 lastRow,
	qb_sint32 column)
{
	qb_sint32 count = 0;
	qb_sint32 a = -1, valueA = 0;
	// Each pair of consecutive anchor rows a < b is filled over rows a..b-1 in 16.16 fixed point,
	// and those b - a rows are counted. For example, 10 at row 0 and 20 at row 4 give 10, 12, 15,
	// 17. Rows before the first anchor or after the last stay untouched.
	for (qb_sint32 b = firstRow; b <= lastRow; b++)
	{
		qb_sint32 valueB;
		if (!readColumn(pattern->cell((qb_uint32)b, (qb_uint32)channel), column, valueB))
			continue;
		if (a >= 0)
		{
			const qb_sint32 step = ((valueB - valueA) * 65536) / (b - a);
			for (qb_sint32 row = a; row < b; row++)
				writeColumn(pattern->cell((qb_uint32)row, (qb_uint32)channel), column,
					(valueA * 65536 + step * (row - a)) >> 16);
			count += b - a;
		}
		a = b;
		valueA = valueB;
	}
	return count;
}

qb_sint32 PatternEditorTools::interpolateValuesInSelection(const Position& start, const Position& end)
{
	Position blockStart, blockEnd;
	if (!normalizeBlock(pattern, start, end, blockStart, blockEnd))
		return 0;
	QB_ASSERT(pattern->rows <= 256);
	qb_sint32 count = 0;
	// One row of the block gives each channel's inner-column range once.
	walkBlock(blockStart, {blockEnd.channel, blockStart.row, blockEnd.inner},
		[&](qb_sint32, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		for (qb_sint32 column = 0; column < ColumnCount; column++)
		{
			if (from <= COLUMN_INNER[column][1] && COLUMN_INNER[column][0] <= to)
				count += interpolateColumn(blockStart.channel + j, blockStart.row, blockEnd.row, column);
		}
	});
	return count;
}

qb_sint32 PatternEditorTools::swapChannels(qb_sint32 channelA, qb_sint32 channelB)
{
	if (!hasCells(pattern) || channelA < 0 || channelB < 0 || channelA >= pattern->channels ||
		channelB >= pattern->channels)
		return 0;
	// Whole slots swap row by row, and the result is the row count.
	for (qb_uint32 row = 0; row < pattern->rows; row++)
		std::swap_ranges(pattern->cell(row, (qb_uint32)channelA), pattern->cell(row, (qb_uint32)channelA) + SLOT_SIZE,
			pattern->cell(row, (qb_uint32)channelB));
	return pattern->rows;
}
