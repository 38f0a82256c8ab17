/*
 * Converts between six-byte stored cells and their text form. Two bytes hold the note and the
 * instrument, and two stored effect pairs hold the volume and effect columns. Formatting turns
 * each stored pair into its FT2 form with PatternTools, and parsing turns FT2 text back into
 * stored pairs. Grid functions join cells with " | " and split them again.
 */
#include "PatternGrid.h"

#include "editing/PatternTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
	// A kind's index plus 6 is the high nibble of the FT2 volume byte: '-' is 0x6_ and 'M' is
	// 0xF_.
	const char VOLUME_KINDS[] = "-+duSVP<>M";
	// A character's index is the FT2 effect number, so 'A' is 10 and 'X' is 33.
	const char EFFECT_DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

	std::string hex2(int value)
	{
		char text[3];
		// Masked to one byte, so the result always has exactly two digits.
		std::snprintf(text, sizeof(text), "%02X", value & 0xFF);
		return text;
	}

	int parseHex(const std::string& text)
	{
		// std::stoul throws on text with no hex digits, so bad hex ends the test with an
		// exception.
		return (int)std::stoul(text, nullptr, 16);
	}

	std::string formatNote(int note)
	{
		if (note == 0)
			return "...";
		if (note == PatternTools::NOTE_OFF)
			return "===";
		char name[4];
		PatternTools::getNoteName(name, note);
		return name;
	}

	int parseNote(const std::string& text)
	{
		if (text == "...")
			return 0;
		if (text == "===")
			return PatternTools::NOTE_OFF;
		// Finds the note by formatting every note from 1 to 120 and comparing the text.
		for (int note = 1; note <= 120; note++)
		{
			if (formatNote(note) == text)
				return note;
		}
		ADD_FAILURE() << "bad note " << text;
		return 0;
	}

	std::string formatVolume(int effect, int operand)
	{
		if (effect == 0 && operand == 0)
			return "..";
		PatternTools::convertEffectsToFT2(effect, operand);
		const int volume = PatternTools::getVolumeFromEffect(effect, operand);
		// Volume bytes 0x10 to 0x50 show as 00 to 40, so 0x35 shows as "25".
		if (volume >= 0x10 && volume <= 0x50)
			return hex2(volume - 0x10);
		// For example 0xD6 gives kind index 0xD - 6 = 7 ('<') and digit 6, which is "<6".
		if (volume >= 0x60)
			return std::string(1, VOLUME_KINDS[(volume >> 4) - 6]) + EFFECT_DIGITS[volume & 0xF];
		return "??";
	}

	void parseVolume(const std::string& text, qb_ubyte* pair)
	{
		if (text == "..")
			return;
		const char* kind = std::strchr(VOLUME_KINDS, text[0]);
		// "S3" gives (4 + 6) * 16 + 3 = 0xA3, and "25" gives 0x25 + 0x10 = 0x35.
		const int volume = kind ? ((int)(kind - VOLUME_KINDS) + 6) * 16 + parseHex(text.substr(1)) : parseHex(text) + 0x10;
		int effect, operand;
		PatternTools::convertVolumeToEffect(volume, effect, operand);
		pair[0] = (qb_ubyte)effect;
		pair[1] = (qb_ubyte)operand;
	}

	std::string formatEffect(int effect, int operand)
	{
		if (effect == 0 && operand == 0)
			return "...";
		PatternTools::convertEffectsToFT2(effect, operand);
		if (effect == 0 && operand == 0)
			return "???";
		return EFFECT_DIGITS[effect] + hex2(operand);
	}

	void parseEffect(const std::string& text, qb_ubyte* pair)
	{
		if (text == "...")
			return;
		int effect = (int)(std::strchr(EFFECT_DIGITS, text[0]) - EFFECT_DIGITS);
		int operand = parseHex(text.substr(1));
		PatternTools::convertEffectsFromFT2(effect, operand);
		pair[0] = (qb_ubyte)effect;
		pair[1] = (qb_ubyte)operand;
	}

	std::vector<std::string> splitCells(const std::string& row)
	{
		std::vector<std::string> cells;
		size_t start = 0;
		for (size_t bar; (bar = row.find(" | ", start)) != std::string::npos; start = bar + 3)
			cells.push_back(row.substr(start, bar - start));
		cells.push_back(row.substr(start));
		return cells;
	}
}

std::string formatCell(const qb_ubyte* cell)
{
	// Instrument 0 means no instrument.
	const std::string instrument = cell[1] ? hex2(cell[1]) : "..";
	return formatNote(cell[0]) + " " + instrument + " " + formatVolume(cell[2], cell[3]) + " " +
		formatEffect(cell[4], cell[5]);
}

void parseCell(const std::string& text, qb_ubyte* cell)
{
	// Zeroed first, so a failed size check, which returns from this function, leaves an empty
	// cell.
	std::memset(cell, 0, 6);
	ASSERT_EQ(text.size(), 13u) << "bad cell \"" << text << "\"";
	// The fields start at offsets 0, 4, 7 and 10, with single spaces between them.
	cell[0] = (qb_ubyte)parseNote(text.substr(0, 3));
	cell[1] = text.substr(4, 2) == ".." ? 0 : (qb_ubyte)parseHex(text.substr(4, 2));
	parseVolume(text.substr(7, 2), cell + 2);
	parseEffect(text.substr(10, 3), cell + 4);
}

std::vector<std::string> formatGrid(const TXMPattern& pattern)
{
	std::vector<std::string> grid;
	for (qb_uint32 row = 0; row < pattern.rows; row++)
	{
		std::string line;
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
			line += (channel ? " | " : "") + formatCell(pattern.cell(row, channel));
		grid.push_back(line);
	}
	return grid;
}

void setGrid(TXMPattern& pattern, const std::vector<std::string>& grid)
{
	// A failed assertion returns at once, leaving the later rows unset.
	ASSERT_LE(grid.size(), pattern.rows);
	for (size_t row = 0; row < grid.size(); row++)
	{
		const std::vector<std::string> cells = splitCells(grid[row]);
		ASSERT_LE(cells.size(), pattern.channels);
		for (size_t channel = 0; channel < cells.size(); channel++)
			parseCell(cells[channel], pattern.cell((qb_uint32)row, (qb_uint32)channel));
	}
}
