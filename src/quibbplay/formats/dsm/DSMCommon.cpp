/*
 * Decodes the packed pattern events shared by the Digisound Interface Kit loaders into a fixed
 * grid, and writes a grid into a pattern. unpackDSMPattern fills the grid and reports the highest
 * channel used. songChannels and patternChannels turn the stored and found counts into channel
 * counts. convertDSMPattern then writes the grid's first channels into cells: the volume goes in
 * the first effect column and the converted effect in the second.
 */
#include "quibbplay/formats/dsm/DSMCommon.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
	// Bits 7 to 4 of a flag byte say which fields follow, and the low nibble names the channel, so
	// only channels 0 to 15 can be reached.
	const qb_ubyte NOTE_FOLLOWS = 0x80;
	const qb_ubyte INSTRUMENT_FOLLOWS = 0x40;
	const qb_ubyte VOLUME_FOLLOWS = 0x20;
	const qb_ubyte EFFECT_FOLLOWS = 0x10;
	const qb_ubyte CHANNEL_MASK = 0x0F;
	const qb_uint32 FLAG_KEY_BIAS = 3;

	const qb_ubyte NO_VOLUME = 255;
	const qb_ubyte HIGHEST_VOLUME = 64;
	const qb_ubyte LAST_EFFECT = 0x0F;
	const qb_ubyte EXTENDED_EFFECT = 0x0E;
	const qb_ubyte EFFECT_COLUMNS = 2;
	const qb_ubyte FULL_RIGHT = 15;

	const LoaderToolkit::PackedEvent EMPTY_EVENT = {0, 0, NO_VOLUME, 0, 0};

	// The ProTracker-like effect in the internal numbering; false for one
	// that is not kept.
	bool convertEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		// Codes above 0x0F are dropped.
		if (effect > LAST_EFFECT)
			return false;
		if (effect == EXTENDED_EFFECT)
		{
			// Each E-command becomes its own code, chosen by the operand's high nibble: operand
			// 0x53 gives EffectExtendedBase + 5 with operand 3.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 0x0F;
		}
		if (effect == EffectNone && operand != 0)
			effect = EffectArpeggio;
		else if (effect == EffectTonePortamentoVolumeSlide && operand == 0)
			effect = EffectTonePortamento;
		else if (effect == EffectVibratoVolumeSlide && operand == 0)
			effect = EffectVibrato;
		else if (effect == EffectSetVolume)
			operand = LoaderToolkit::scaleVolume64(operand);
		else if (effect == EffectSetCoarsePanning)
		{
			effect = EffectSetPanning;
			// 0 to 15 is scaled by 16, with 15 mapped to 0xFF for full right: 8 gives 128.
			operand = operand == FULL_RIGHT ? 0xFF : (qb_ubyte)(operand * 16);
		}
		return true;
	}
}

qb_uint32 DSMCommon::unpackDSMPattern(ByteCursor& packed, bool xorFlags, Grid& grid)
{
	grid.assign(LoaderToolkit::PACKED_ROWS * LoaderToolkit::PACKED_CHANNELS, EMPTY_EVENT);
	// Starting at 1 means patternChannels gives at least 2 channels when the song has two or more.
	qb_uint32 highest = 1;
	for (qb_uint32 row = 0; row < LoaderToolkit::PACKED_ROWS && !packed.atEnd(); )
	{
		// tell() is taken before the flag is read, so a flag at offset 10 is XORed with 13;
		// without xorFlags the key is 0.
		const qb_ubyte key = xorFlags ? (qb_ubyte)(packed.tell() + FLAG_KEY_BIAS) : 0;
		const qb_ubyte flags = packed.u8() ^ key;
		// A zero flag closes the row.
		if (flags == 0)
		{
			row++;
			continue;
		}
		LoaderToolkit::PackedEvent& cell = grid[row * LoaderToolkit::PACKED_CHANNELS + (flags & CHANNEL_MASK)];
		// Starts from what the cell already holds, so a second event for the same channel and row
		// keeps the fields it does not carry.
		LoaderToolkit::PackedEvent event = cell;
		if (flags & NOTE_FOLLOWS)
			event.note = packed.u8();
		if (flags & INSTRUMENT_FOLLOWS)
			event.instrument = packed.u8();
		if (flags & VOLUME_FOLLOWS)
			event.volume = packed.u8();
		if (flags & EFFECT_FOLLOWS)
		{
			event.effect = packed.u8();
			event.operand = packed.u8();
		}
		// An event cut off by the end of the data is dropped, and unpacking stops.
		if (packed.overrun())
			break;
		cell = event;
		highest = std::max<qb_uint32>(highest, flags & CHANNEL_MASK);
	}
	return highest;
}

qb_ubyte DSMCommon::songChannels(qb_uint32 stored)
{
	return (qb_ubyte)std::max<qb_uint32>(1, std::min<qb_uint32>(stored, XModule::MAX_CHANNELS));
}

qb_ubyte DSMCommon::patternChannels(qb_uint32 highest, qb_uint32 songChannels)
{
	return (qb_ubyte)std::min(highest + 1, songChannels);
}

qb_sint32 convertDSMPattern(TXMPattern& pattern, const DSMCommon::Grid& grid, qb_uint32 channels, qb_sint32 noteOffset)
{
	const qb_uint32 rows = LoaderToolkit::PACKED_ROWS;
	if (!pattern.allocate((qb_uword)rows, (qb_ubyte)channels, EFFECT_COLUMNS))
		return MODULE_LOAD_OUT_OF_MEMORY;
	for (qb_uint32 row = 0; row < rows; row++)
	{
		for (qb_uint32 c = 0; c < channels; c++)
		{
			const LoaderToolkit::PackedEvent& event = grid[row * LoaderToolkit::PACKED_CHANNELS + c];
			TXMCell cell = pattern.cellAt(row, c);
			// Note 0 leaves the cell's note as allocated.
			if (event.note)
				cell.note() = LoaderToolkit::sanitizeNote(event.note + noteOffset);
			cell.instrument() = event.instrument;
			// Only 0 to 64 counts as a volume; 255 marks none, and 65 to 254 are ignored too.
			if (event.volume <= HIGHEST_VOLUME)
			{
				cell.effect(0) = EffectSetVolume;
				cell.operand(0) = LoaderToolkit::scaleVolume64(event.volume);
			}
			qb_ubyte effect = event.effect;
			qb_ubyte operand = event.operand;
			if (convertEffect(effect, operand))
			{
				cell.effect(1) = effect;
				cell.operand(1) = operand;
			}
		}
	}
	return MODULE_LOAD_OK;
}
