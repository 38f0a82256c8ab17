/*
 * Assembles the IT songs the tests share. song() fills in one order list, one default instrument,
 * one looped square sample and one pattern packed from the given events. sustainedEnvelope()
 * starts from song() and then edits instrument 1's volume envelope and fadeout. savedAsXM writes a
 * loaded module to a temporary .xm file and reads its bytes back.
 */
#include "ITFixtures.h"

#include "support/files/TempDirectory.h"

namespace
{
	ITSampleSpec loopedSquare()
	{
		ITSampleSpec sample;
		sample.name = "square";
		sample.flags = 0x01 | 0x10;
		// 512 bytes in periods of 32: 16 bytes of 0x60, then 16 of 0xA0; the loop spans the whole
		// sample, from 0 to its length.
		for (int i = 0; i < 512; i++)
			sample.data.push_back((i % 32) < 16 ? 0x60 : 0xA0);
		sample.length = (uint32_t)sample.data.size();
		sample.loopEnd = sample.length;
		return sample;
	}
}

ITBuilder ITFixtures::song(const std::vector<ITEventSpec>& events, int rows)
{
	ITBuilder it;
	it.orders = {0, 255};
	it.speed = 4;
	it.instruments.push_back(ITInstrumentSpec());
	it.samples.push_back(loopedSquare());
	ITPatternSpec pattern;
	pattern.rows = (uint16_t)rows;
	pattern.packed = ITBuilder::pack(events, rows);
	it.patterns.push_back(pattern);
	return it;
}

ITBuilder ITFixtures::sustainedEnvelope()
{
	ITBuilder it = song({itEvent(0, 0, 60, 1), itEvent(8, 0, NOTE_OFF)}, 14);
	ITEnvelopeSpec& volume = it.instruments[0].volume;
	volume.flags = 0x01 | 0x04;
	volume.sustainBegin = 2;
	volume.sustainEnd = 2;
	volume.points = {{0, 0}, {64, 8}, {32, 16}, {0, 32}};
	it.instruments[0].fadeout = 16;
	return it;
}

std::vector<qb_ubyte> ITFixtures::savedAsXM(XModule& song)
{
	TempDirectory directory;
	const std::string path = directory.file("song.xm");
	if (song.saveExtendedModule(path.c_str()) != 0)
		return {};
	return readFileBytes(path);
}
