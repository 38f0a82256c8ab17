// The pattern view against libopenmpt: a song saved by the XM writer is
// read back by libopenmpt, each visible cell is turned into the view's
// Fasttracker II text by a small table of our own (checked on known
// cells), and that text must be what the view draws there.
#include "app/views/PatternViewFixture.h"
#include "editing/PatternGrid.h"

#include "support/files/TempDirectory.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxFont.h"
#include "ui/support/TextProbe.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The character the view draws in an empty field, used for any absent note, instrument, volume or
// effect.
const char EMPTY = (char)244;
// Cell (r, c) takes entry (r + c) % 8, so every row and channel cycles through all eight; row 0,
// channel 1 gets "D#5 1F -3 A0F".
const std::string CELLS[] = {"C-4 01 40 C20", "D#5 1F -3 A0F", "=== .. .. ...", "... .. +2 ...",
                             "B-7 0A .. 301", "... 10 10 F06", "C-0 .. 00 B02", "... .. .. ..."};

// libopenmpt's volume-column kinds we use, as the view shows them.
const char VOLUME_KIND_SLIDE_UP = '+';
const char VOLUME_KIND_SLIDE_DOWN = '-';
constexpr int OPENMPT_VOLUME = 1;
constexpr int OPENMPT_SLIDE_UP = 3;
constexpr int OPENMPT_SLIDE_DOWN = 4;
constexpr int OPENMPT_KEY_OFF = 255;
// libopenmpt counts an XM note one octave higher (its C-0 is below the
// XM range).
constexpr int OPENMPT_XM_NOTE_OFFSET = 12;

// Two upper-case hex digits of the low byte: 0x1F gives "1F", and 300 (0x12C) gives "2C".
std::string hex2(int value)
{
	const char* digits = "0123456789ABCDEF";
	return std::string{digits[(value >> 4) & 15], digits[value & 15]};
}

struct PeerCell
{
	std::string note, instrument, volume, effect, operand;
};

// Builds the text the view should draw for one cell of pattern 0 from libopenmpt's raw command
// values.
PeerCell peerCell(openmpt_module* mod, int row, int channel)
{
	const auto command = [&](int which) { return (int)openmpt_module_get_pattern_row_channel_command(mod, 0, row, channel, which); };
	static const char* names[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
	PeerCell cell;
	const int read = command(OPENMPT_MODULE_COMMAND_NOTE);
	// Zero and key-off keep their codes, and other notes drop 12: a read of 61 becomes 49, which
	// the lines below turn into "C-" and octave 48 / 12 = 4, giving "C-4".
	const int note = read == 0 || read == OPENMPT_KEY_OFF ? read : read - OPENMPT_XM_NOTE_OFFSET;
	if (note == 0)
		cell.note = std::string(3, EMPTY);
	else if (note == OPENMPT_KEY_OFF)
		cell.note = std::string{(char)241, (char)242, (char)243};
	else
		cell.note = names[(note - 1) % 12] + std::to_string((note - 1) / 12);
	const int instrument = command(OPENMPT_MODULE_COMMAND_INSTRUMENT);
	cell.instrument = instrument == 0 ? std::string(2, EMPTY) : hex2(instrument);
	// A leading zero digit is drawn as the empty character, so instrument 1 reads as EMPTY
	// followed by "1", as the check below expects.
	if (cell.instrument[0] == '0')
		cell.instrument[0] = EMPTY;
	const int kind = command(OPENMPT_MODULE_COMMAND_VOLUMEEFFECT), volume = command(OPENMPT_MODULE_COMMAND_VOLUME);
	// A plain volume shows two hex digits, and a slide shows '+' or '-' with only the low digit,
	// so a slide down by 3 gives "-3"; any other kind leaves the field empty.
	if (kind == OPENMPT_VOLUME)
		cell.volume = hex2(volume);
	else if (kind == OPENMPT_SLIDE_UP || kind == OPENMPT_SLIDE_DOWN)
		cell.volume = std::string{kind == OPENMPT_SLIDE_UP ? VOLUME_KIND_SLIDE_UP : VOLUME_KIND_SLIDE_DOWN} +
		              hex2(volume).substr(1);
	else
		cell.volume = std::string(2, EMPTY);
	const int parameter = command(OPENMPT_MODULE_COMMAND_PARAMETER);
	// The text is ours to free.
	const char* effectText = openmpt_module_format_pattern_row_channel_command(mod, 0, row, channel,
	                                                                           OPENMPT_MODULE_COMMAND_EFFECT);
	// The text is copied before it is freed; a null result becomes an empty string.
	const std::string effect = effectText ? effectText : "";
	openmpt_free_string(effectText);
	// The effect counts as used when either its command or its parameter is nonzero, so a zero
	// command with a nonzero parameter still shows its effect text and operand.
	const bool used = command(OPENMPT_MODULE_COMMAND_EFFECT) != 0 || parameter != 0;
	cell.effect = used ? effect : std::string(1, EMPTY);
	cell.operand = used ? hex2(parameter) : std::string(2, EMPTY);
	return cell;
}

TEST(PatternViewPeer, VisibleCellsAsLibopenmptReadsThem)
{
	PatternViewFixture f({64});
	TXMPattern& pattern = f.song.module().patterns[0];
	for (int r = 0; r < 64; r++)
	{
		for (int c = 0; c < 8; c++)
			parseCell(CELLS[(r + c) % 8], pattern.cell(r, c));
	}
	TempDirectory directory;
	const std::string path = directory.file("view.xm");
	ASSERT_EQ(0, f.song.module().saveExtendedModule(path.c_str()));
	std::ifstream file(path, std::ios::binary);
	const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	// The saved file is opened from memory, so the reader sees exactly the bytes the XM writer
	// produced.
	openmpt_module* mod =
		openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr,
		                                   nullptr, nullptr);
	ASSERT_NE(nullptr, mod);

	// The table on known cells first.
	const PeerCell first = peerCell(mod, 0, 0), second = peerCell(mod, 0, 1);
	EXPECT_EQ("C-4", first.note);
	EXPECT_EQ(std::string(1, EMPTY) + "1", first.instrument);
	EXPECT_EQ("40", first.volume);
	EXPECT_EQ("C", first.effect);
	EXPECT_EQ("20", first.operand);
	EXPECT_EQ("D#5", second.note);
	EXPECT_EQ("-3", second.volume);
	EXPECT_EQ("A", second.effect);

	// Row 0 is put on screen with the settings that the fixed pixel positions below assume.
	f.view->scrollMode = PatternEditorControl::ScrollModeToEnd;
	f.view->prospective = false;
	f.view->setRow(0, true);
	f.paint();
	const UxFont* font = UxFont::getFont(0);
	const ux_int32* offsets = f.view->getColumnOffsets();
	for (int r = 0; r < 15; r++)
	{
		for (int c = 0; c < 5; c++)
		{
			const PeerCell cell = peerCell(mod, r, c);
			// Channels start 57 pixels apart from x = 24 and rows 6 pixels apart from y = 20, so
			// row 2, channel 1 is at (81, 32); each field's offset within the channel comes from
			// getColumnOffsets at indices 1, 3, 5 and 6.
			const ux_int32 x = 24 + 57 * c, y = 20 + 6 * r;
			EXPECT_TRUE(textAt(f.stage.device, x, y, font, cell.note, TrackerConfig::colorPatternEditorNote)) << r << "," << c;
			EXPECT_TRUE(textAt(f.stage.device, x + offsets[1], y, font, cell.instrument,
			                   TrackerConfig::colorPatternEditorInstrument)) << r << "," << c;
			EXPECT_TRUE(textAt(f.stage.device, x + offsets[3], y, font, cell.volume,
			                   TrackerConfig::colorPatternEditorVolume)) << r << "," << c;
			EXPECT_TRUE(textAt(f.stage.device, x + offsets[5], y, font, cell.effect,
			                   TrackerConfig::colorPatternEditorEffect)) << r << "," << c;
			EXPECT_TRUE(textAt(f.stage.device, x + offsets[6], y, font, cell.operand,
			                   TrackerConfig::colorPatternEditorOperand)) << r << "," << c;
		}
	}
	openmpt_module_destroy(mod);
}
}
