// Writing a song as a 31-instrument Amiga module (MOD) with 2 to 32
// channels. Patterns go through the XM event conversion first and are then
// packed into MOD cells; whatever the format cannot hold is rounded, cut or
// dropped: 16-bit samples keep their high byte, samples are cut at 0x1FFFE
// values, effects above F and instruments above 31 disappear, patterns are
// cut or padded to 64 rows.
#include "quibbplay/model/XModule.h"

#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/PatternConversion.h"
#include "quibbplay/formats/mod/ModPeriods.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace
{
	const qb_uint32 MOD_TITLE_LENGTH = 20;
	const qb_uint32 MOD_NAME_LENGTH = 22;
	const qb_uint32 MOD_INSTRUMENTS = 31;
	const qb_uint32 MOD_ORDERS = 128;
	const qb_uint32 MOD_ROWS = 64;
	const qb_uint32 MOD_CELL_SIZE = 4;
	const qb_uint32 MOD_MAX_CHANNELS = 32;
	const qb_ubyte MOD_RESTART_BYTE = 127;
	const qb_ubyte ORDER_SKIP = 0xFE;
	const qb_ubyte ORDER_END = 0xFF;
	// Lengths count words of two values; odd counts round up.
	const qb_uint64 MOD_MAX_VALUES = 0x1FFFF;
	const qb_ubyte MOD_MAX_INSTRUMENT = 31;
	const qb_ubyte MOD_MAX_EFFECT = 15;
	const qb_uint32 PERIOD_BITS = 0xFFF;

	// Channel IDs by channel count, index = channels / 2 - 1.
	const char* const channelIDs[MOD_MAX_CHANNELS / 2] = {
		"2CHN", "M.K.", "6CHN", "8CHN", "10CH", "12CH", "14CH", "16CH",
		"18CH", "20CH", "22CH", "24CH", "26CH", "28CH", "30CH", "32CH"};

	qb_uword toWords(qb_uint64 values)
	{
		return (qb_uword)(std::min((values + 1) & ~(qb_uint64)1, MOD_MAX_VALUES) / 2);
	}

	void writeBigWord(XMFile& file, qb_uword value)
	{
		file.writeByte((qb_ubyte)(value >> 8));
		file.writeByte((qb_ubyte)value);
	}

	class MODExport
	{
	public:
		MODExport(const XModule& module, XMFile& file, qb_uint32 channels) :
			module(module),
			file(file),
			channels(channels)
		{
			workBuffers.reset();
		}

		// False when memory for a pattern runs out.
		bool write()
		{
			file.write(module.header.title, 1, MOD_TITLE_LENGTH);
			for (qb_uint32 i = 0; i < MOD_INSTRUMENTS; i++)
				writeSampleHeader(i);
			const qb_uint32 patternCount = writeOrders();
			file.write(channelIDs[channels / 2 - 1], 1, 4);
			for (qb_uint32 p = 0; p < patternCount; p++)
			{
				if (!writePattern(module.patterns[p]))
					return false;
			}
			for (qb_uint32 i = 0; i < MOD_INSTRUMENTS; i++)
				writeSampleData(headerSample(i));
			return true;
		}

	private:
		const XModule& module;
		XMFile& file;
		qb_uint32 channels;
		TWorkBuffers workBuffers;

		// The sample a header describes: the first one the instrument's
		// note map names.
		const TXMSample* headerSample(qb_uint32 instrument) const
		{
			const TModuleInstrument& entry = module.instruments[instrument];
			if (entry.sampleCount == 0)
				return nullptr;
			for (qb_sword index : entry.sampleMap)
			{
				if (index >= 0 && (qb_uint32)index < XModule::MAX_SAMPLES)
					return &module.samples[index];
			}
			return nullptr;
		}

		static qb_ubyte finetuneNibble(const TXMSample& sample)
		{
			if (sample.finetune % 16 == 0 && sample.relativeNote == 0)
				return (qb_ubyte)((sample.finetune / 16) & 15);
			const qb_sint32 rate = XModule::getc4spd(sample.relativeNote, sample.finetune);
			qb_ubyte nibble = 0;
			qb_sint32 best = std::abs(LoaderToolkit::sfinetunes[0] - rate);
			for (qb_ubyte i = 1; i < 16; i++)
			{
				const qb_sint32 distance = std::abs(LoaderToolkit::sfinetunes[i] - rate);
				if (distance < best)
				{
					best = distance;
					nibble = i;
				}
			}
			return nibble;
		}

		void writeSampleHeader(qb_uint32 instrument)
		{
			file.write(module.instruments[instrument].name, 1, MOD_NAME_LENGTH);
			const TXMSample* sample = headerSample(instrument);
			if (!sample)
			{
				const qb_ubyte empty[8] = {0, 0, 0, 0, 0, 0, 0, 1};
				file.write(empty, 1, sizeof(empty));
				return;
			}
			const qb_uint32 length = sample->writableLength();
			writeBigWord(file, toWords(length));
			file.writeByte(finetuneNibble(*sample));
			file.writeByte((qb_ubyte)(sample->volume * 64 / 255));
			if (!sample->hasLoop())
			{
				writeBigWord(file, 0);
				writeBigWord(file, 1);
				return;
			}
			// A loop from the very start that is shorter than the sample
			// starts one word in, as ProTracker plays the first word once.
			qb_uword loopStart = 0;
			if (!(sample->type & TXMSample::TYPE_ONCE_THEN_LOOP))
				loopStart = (sample->loopStart == 0 && sample->loopLength < length) ? 1 : toWords(sample->loopStart);
			writeBigWord(file, loopStart);
			writeBigWord(file, toWords(sample->loopLength));
		}

		// The song length is the number of entries written; returns the
		// number of patterns to write.
		qb_uint32 writeOrders()
		{
			qb_ubyte orders[MOD_ORDERS] = {0};
			qb_uint32 written = 0;
			const qb_uint32 count = std::min<qb_uint32>(module.header.orderCount, MOD_ORDERS);
			for (qb_uint32 i = 0; i < count; i++)
			{
				const qb_ubyte entry = module.header.orders[i];
				if (entry == ORDER_END)
					break;
				if (entry != ORDER_SKIP)
					orders[written++] = entry;
			}
			file.writeByte((qb_ubyte)written);
			file.writeByte(MOD_RESTART_BYTE);
			file.write(orders, 1, MOD_ORDERS);
			return (qb_uint32)*std::max_element(orders, orders + MOD_ORDERS) + 1;
		}

		bool writePattern(const TXMPattern& pattern)
		{
			const qb_uint32 rows = std::max<qb_uint32>(pattern.rows, 1);
			const std::unique_ptr<TXMEvent[]> grid(new (std::nothrow) TXMEvent[(size_t)rows * channels]);
			if (!grid)
				return false;
			std::memset(grid.get(), 0, sizeof(TXMEvent) * rows * channels);
			convertPattern(&module, &pattern, grid.get(), (qb_sint32)channels, workBuffers);
			const bool tempoSlides = module.type == XModule::ModuleType_IT;
			for (qb_uint32 row = 0; row < MOD_ROWS; row++)
			{
				for (qb_uint32 channel = 0; channel < channels; channel++)
				{
					const TXMEvent empty = {0, 0, 0, 0, 0};
					const TXMEvent& event = row < pattern.rows && pattern.data ? grid[row * channels + channel] : empty;
					writeCell(event, channel, tempoSlides);
				}
			}
			return true;
		}

		void writeCell(const TXMEvent& event, qb_uint32 channel, bool tempoSlides)
		{
			// The volume column becomes an effect, which the effect column
			// overrides.
			qb_ubyte internalEffect, internalOperand, effect, operand;
			LoaderToolkit::convertXMVolumeEffects(event.volume, internalEffect, internalOperand);
			convertEffect(internalEffect, internalOperand, effect, operand, (qb_sint32)channel, workBuffers, tempoSlides);
			if (event.effect)
			{
				effect = event.effect;
				operand = event.operand;
			}
			else if (event.operand)
			{
				effect = 0;
				operand = event.operand;
			}
			if (effect > MOD_MAX_EFFECT)
				effect = operand = 0;

			const qb_uint32 period = ModPeriods::notePeriod(event.note) & PERIOD_BITS;
			const qb_ubyte instrument = event.instrument <= MOD_MAX_INSTRUMENT ? event.instrument : 0;
			const qb_ubyte cell[MOD_CELL_SIZE] = {
				(qb_ubyte)((instrument & 0xF0) | (period >> 8)),
				(qb_ubyte)period,
				(qb_ubyte)(((instrument & 0x0F) << 4) + effect),
				operand};
			file.write(cell, 1, MOD_CELL_SIZE);
		}

		// Exactly the data its header announces: high bytes of 16-bit
		// values, a zero byte behind an odd length.
		void writeSampleData(const TXMSample* sample)
		{
			const qb_uint32 length = sample ? sample->writableLength() : 0;
			const qb_uint32 bytes = (qb_uint32)toWords(length) * 2;
			for (qb_uint32 i = 0; i < bytes; i++)
			{
				qb_sint32 value = i < length ? sample->getSampleValue(i) : 0;
				file.writeByte((qb_ubyte)(sample && sample->is16Bit() ? value >> 8 : value));
			}
		}
	};
}

qb_sint32 XModule::saveProtrackerModule(const SYSCHAR* fileName)
{
	const qb_uint32 channels = ((qb_uint32)header.channelCount + 1) & ~1u;
	if (channels == 0 || channels > MOD_MAX_CHANNELS)
		return MODULE_LOAD_MALFORMED;

	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&]() -> qb_sint32 {
		SafeSave save(fileName);
		if (!save.tempPath())
			return -1;
		XMFile file(save.tempPath(), true);
		MODExport exporter(*this, file, channels);
		if (!exporter.write())
			return -1;
		return save.commit(file) ? 0 : -1;
	});
}
