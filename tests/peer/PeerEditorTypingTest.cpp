// What the pattern editor stores when the user types, saved as XM, read by
// libopenmpt and libxmp: every XM effect digit at its boundary operands,
// every volume-column kind and key off, typed digit by digit. Each peer
// must read back, cell by cell, the digits the editor shows.
#include "PeerLibraries.h"

#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"

#include "editing/PatternEditor.h"
#include "editing/PatternTools.h"

#include "quibbplay/formats/LoaderToolkit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	const int CHANNELS = 8;
	const int OPERANDS[] = {0x00, 0x01, 0x0F, 0x10, 0x40, 0xFF};
	const int OPERAND_COUNT = 6;
	const int VOLUME_LOW_DIGITS[] = {0x0, 0x1, 0xF};
	const int XM_VOLUME_TONE_PORTAMENTO = 0xF0;
	const int FT2_TONE_PORTAMENTO = 3;
	const int FT2_PATTERN_BREAK = 0x0D;

	bool isDecimal(int operand)
	{
		return (operand >> 4) <= 9 && (operand & 0xF) <= 9;
	}

	// A cell as the editor shows it: note, instrument, FT2 volume byte,
	// FT2 effect digit and operand.
	struct Shown
	{
		int note, instrument, volume, effect, operand;

		bool operator==(const Shown& other) const
		{
			return note == other.note && instrument == other.instrument && volume == other.volume &&
				effect == other.effect && operand == other.operand;
		}
	};

	Shown shown(int note, int instrument, int volumeEffect, int volumeOperand, int effect, int operand)
	{
		PatternTools::convertEffectsToFT2(volumeEffect, volumeOperand);
		PatternTools::convertEffectsToFT2(effect, operand);
		return {note, instrument, PatternTools::getVolumeFromEffect(volumeEffect, volumeOperand), effect, operand & 0xFF};
	}

	std::string text(const Shown& cell)
	{
		char buffer[64];
		std::snprintf(buffer, sizeof(buffer), "note %d instrument %d volume %02X effect %d %02X", cell.note,
			cell.instrument, cell.volume, cell.effect, cell.operand);
		return buffer;
	}

	// Types into cell i (channel i % CHANNELS, row i / CHANNELS): an effect
	// digit and its two operand digits, a volume column and a note.
	void typeCell(PatternEditor& editor, int i)
	{
		editor.cursor = {i % CHANNELS, i / CHANNELS, 0};
		const int digit = LoaderToolkit::validXMEffects[i / OPERAND_COUNT];
		const int operand = OPERANDS[i % OPERAND_COUNT];
		EXPECT_TRUE(editor.writeEffectNumber(digit));
		EXPECT_TRUE(editor.writeEffectOperand(PatternEditor::NibbleTypeHigh, operand >> 4));
		EXPECT_TRUE(editor.writeEffectOperand(PatternEditor::NibbleTypeLow, operand & 0xF));
		if (i < 15 * 3)
		{
			EXPECT_TRUE(editor.writeFT2Volume(PatternEditor::NibbleTypeHigh, i / 3));
			EXPECT_TRUE(editor.writeFT2Volume(PatternEditor::NibbleTypeLow, VOLUME_LOW_DIGITS[i % 3]));
		}
		EXPECT_TRUE(editor.writeNote(i % 7 ? 1 + (i * 5) % 96 : PatternTools::getNoteOffNote()));
	}
}

TEST(PeerEditorTyping, PeersReadTheDigitsTheEditorShows)
{
	const int cells = (int)LoaderToolkit::numValidXMEffects * OPERAND_COUNT;
	SongBuilder song(CHANNELS, 2);
	song.addPattern((qb_uword)((cells + CHANNELS - 1) / CHANNELS));
	song.setOrders({0});
	TXMPattern& pattern = song.module().patterns[0];
	PatternEditor editor;
	editor.attachPattern(&pattern, &song.module());
	editor.currentInstrument = 0;
	for (int i = 0; i < cells; i++)
		typeCell(editor, i);

	TempDirectory directory;
	const std::string path = directory.file("typed.xm");
	ASSERT_EQ(song.module().saveExtendedModule(path.c_str()), 0);
	const std::vector<qb_ubyte> bytes = readFileBytes(path);

	for (const PeerLibrary& peer : PEER_LIBRARIES)
	{
		SCOPED_TRACE(peer.name);
		PeerView theirs;
		ASSERT_TRUE(peer.read(bytes, theirs));
		ASSERT_EQ(theirs.channels, CHANNELS);
		ASSERT_GE(theirs.patterns.size(), 1u);
		for (int i = 0; i < cells; i++)
		{
			const int row = i / CHANNELS, channel = i % CHANNELS;
			const qb_ubyte* cell = pattern.cell((qb_uint32)row, (qb_uint32)channel);
			const Shown ours = shown(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
			const PeerView::Cell& read = theirs.cell(0, row, channel);
			const Shown peerShown = shown(read.note, read.instrument, read.volumeEffect, read.volumeOperand, read.effect,
				read.operand);
			// libxmp merges a volume-column tone portamento with one in the
			// effect column; neither column of such a cell compares.
			if (peer.isLibxmp && ours.volume >= XM_VOLUME_TONE_PORTAMENTO && ours.effect == FT2_TONE_PORTAMENTO)
				continue;
			// libopenmpt reads a pattern break's operand as two decimal
			// digits; one with a hexadecimal digit has no such reading.
			if (!peer.isLibxmp && ours.effect == FT2_PATTERN_BREAK && !isDecimal(ours.operand))
				continue;
			EXPECT_EQ(text(peerShown), text(ours)) << "row " << row << " channel " << channel;
		}
	}
}
