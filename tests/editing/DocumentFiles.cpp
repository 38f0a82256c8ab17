/*
 * Makes the inputs of the document tests. smallXMSong fills an XMBuilder song description: two
 * patterns played in the order 0, 1, 0, and one instrument with a looped square sample and a
 * fading volume envelope. oneShotMOD builds MOD bytes with ModBuilder. temporaryFiles lists the
 * directory that holds ModuleEditor's temporary file name.
 */
#include "DocumentFiles.h"

#include "support/formats/ModBuilder.h"

#include "editing/ModuleEditor.h"

#include <dirent.h>

XMBuilder::Song smallXMSong(qb_uword channels)
{
	XMBuilder::Song song;
	song.title = "small";
	song.channels = channels;
	song.orders = {0, 1, 0};
	XMBuilder::Pattern first(16);
	first.set(0, 0, {49, 1, 0, 0, 0});
	XMBuilder::Pattern second(32);
	// The second note goes in the last channel, so its place follows the channel count.
	second.set(4, channels - 1, {61, 1, 0x30, 0xC, 0x20});
	song.patterns = {first, second};
	XMBuilder::Sample sample;
	// 64 values make one square period: 32 at 100, then 32 at -100.
	for (int i = 0; i < 64; i++)
		sample.values.push_back(i < 32 ? 100 : -100);
	sample.loopKind = 1;
	// The loop spans all 64 values.
	sample.loopLength = 64;
	sample.name = "square";
	XMBuilder::Instrument instrument(sample);
	instrument.name = "lead";
	instrument.fadeout = 0x100;
	instrument.vibratoDepth = 8;
	// The volume falls from 64 to 0 over 10 ticks.
	instrument.volumeEnvelope.points = {{0, 64}, {10, 0}};
	instrument.volumeEnvelope.type = 1;
	song.instruments = {instrument};
	return song;
}

std::vector<qb_ubyte> oneShotMOD()
{
	ModBuilder mod;
	mod.title = "oneshot";
	mod.samples[0] = modSample("once", 32, 0, 64, 0, 8);
	mod.samples[1] = modSample("plain", 16);
	mod.addPattern();
	mod.cell(0, 0, 428, 1, 0, 0);
	// Channel 3 is the last of the MOD's four channels.
	mod.cell(8, 3, 214, 2, 0xC, 0x20);
	return mod.build();
}

std::vector<std::string> temporaryFiles()
{
	const std::string name = ModuleEditor::getTempFilename().getStrBuffer();
	// The directory is everything before the last '/'. A name without '/' yields npos, so substr
	// returns the whole name.
	const std::string directory = name.substr(0, name.rfind('/'));
	std::vector<std::string> entries;
	// A directory that cannot be opened yields an empty list.
	if (DIR* dir = opendir(directory.c_str()))
	{
		while (dirent* entry = readdir(dir))
		{
			const std::string entryName = entry->d_name;
			// Entries come in readdir order, unsorted, with only "." and ".." left out.
			if (entryName != "." && entryName != "..")
				entries.push_back(entryName);
		}
		closedir(dir);
	}
	return entries;
}
