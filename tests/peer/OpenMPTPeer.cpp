/*
 * Reads a module through libopenmpt into a PeerView so that its pattern data and names can be
 * compared with ours. read opens the bytes and names the format from libopenmpt's type metadata.
 * It then fills the title, channels, orders, every pattern cell row by row, and the instrument or
 * sample names, and frees the module on each path after opening. Notes, instruments and volumes
 * come from libopenmpt as numbers, but effects come as letters from its text formatting. Only XM
 * gets those letters mapped back to internal effect numbers; other formats keep each letter as -1
 * plus its character code.
 */
#include "OpenMPTPeer.h"

#include "PeerXMMapping.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
	// The values libopenmpt reports for key off, note cut and note fade; peerNote turns them into
	// the view's own special notes.
	const int OPENMPT_NOTE_OFF = 255;
	const int OPENMPT_NOTE_CUT = 254;
	const int OPENMPT_NOTE_FADE = 253;

	// Fails, leaving format unset, for any type string not in the table, and read then rejects the
	// file; some names share a format, such as mod and stk.
	bool formatOf(openmpt_module* module, PeerFormat& format)
	{
		const char* type = openmpt_module_get_metadata(module, "type");
		const std::string name = type ? type : "";
		// libopenmpt's strings are freed with its own call once copied; a null type becomes an
		// empty name, which matches no entry.
		openmpt_free_string(type);
		return peerFormatNamed(name, {{"xm", PeerFormat::XM}, {"mod", PeerFormat::MOD}, {"stk", PeerFormat::MOD}, {"s3m", PeerFormat::S3M},
			{"it", PeerFormat::IT}, {"mtm", PeerFormat::MTM}, {"ptm", PeerFormat::PTM}, {"stm", PeerFormat::STM}, {"ult", PeerFormat::ULT},
			{"far", PeerFormat::FAR}, {"669", PeerFormat::F669}, {"okt", PeerFormat::OKT}, {"digi", PeerFormat::DIGI}, {"sfx", PeerFormat::SFX},
			{"mdl", PeerFormat::MDL}, {"ams", PeerFormat::AMS}, {"gdm", PeerFormat::GDM}, {"dtm", PeerFormat::DTM2},
			{"imf", PeerFormat::IMF}, {"plm", PeerFormat::PLM}, {"dsm", PeerFormat::DSM}, {"psm", PeerFormat::PSM},
			{"amf", PeerFormat::ASYLUM}, {"dbm", PeerFormat::DBM}}, format);
	}

	// libopenmpt's text for one command of one cell; callers keep only its first character, as the
	// command's letter.
	std::string formatted(openmpt_module* module, int pattern, int row, int channel, int command)
	{
		const char* text = openmpt_module_format_pattern_row_channel_command(module, pattern, row, channel, command);
		std::string result = text ? text : "";
		openmpt_free_string(text);
		return result;
	}

	// Blank, dot and NUL all mean libopenmpt shows no command there.
	bool isEmpty(char letter)
	{
		return letter == ' ' || letter == '.' || letter == 0;
	}

	// A command without mapping: -1 and its letter.
	void unmapped(char letter, int& effect, int& operand)
	{
		// An empty column gives 0 and 0, so only a real letter shows up as a difference.
		effect = isEmpty(letter) ? 0 : -1;
		operand = isEmpty(letter) ? 0 : letter;
	}

	// Volume-column commands libopenmpt shows as a letter and a value: the
	// internal effect, whether the value is the operand's high nibble, and
	// whether a value of 0 leaves the column empty.
	struct VolumeLetter
	{
		char letter;
		int effect;
		bool highNibble;
		bool zeroIsNone;
	};

	// Looked up by letter; 'v' and 'p' are handled on their own, and any letter not listed here
	// stays unmapped.
	const VolumeLetter volumeLetters[] = {
		{'c', 0x0A, true, true},   // volume slide up
		{'d', 0x0A, false, true},  // volume slide down
		{'a', 0x3A, false, true},  // fine volume slide up
		{'b', 0x3B, false, true},  // fine volume slide down
		{'u', 0x04, true, true},   // vibrato speed
		{'h', 0x04, false, false}, // vibrato depth
		{'l', 0x19, false, true},  // panning slide left
		{'r', 0x19, true, true},   // panning slide right
		{'g', 0x03, true, false},  // tone portamento
	};

	// A volume column shown as libopenmpt's letter and its value.
	void volumeColumn(char letter, int value, PeerView::Cell& cell)
	{
		if (letter == 'v')
		{
			setPeerVolume(value, cell);
			return;
		}
		int effect = 0;
		int operand = 0;
		const VolumeLetter* found = std::find_if(std::begin(volumeLetters), std::end(volumeLetters),
			[letter](const VolumeLetter& entry) { return entry.letter == letter; });
		if (letter == 'p')
		{
			// Shown as 0..60 in steps of 4: C0..CF.
			effect = 0x08;
			// Example: 32 gives 8 * 16 = 0x80, while 60 gives 15, which becomes 255 rather than
			// 0xF0.
			operand = value / 4 == 15 ? 255 : value / 4 * 16;
		}
		else if (found != std::end(volumeLetters))
		{
			// A zero value drops the effect only where zeroIsNone holds: 'd' with 0 leaves the
			// column empty, while 'h' with 0 keeps effect 0x04 with operand 0.
			effect = value || !found->zeroIsNone ? found->effect : 0;
			// Example: 'c' with 3 gives operand 0x30, while 'd' with 3 gives 0x03.
			operand = found->highNibble ? value << 4 : value;
		}
		else
			unmapped(letter, effect, operand);
		cell.volumeEffect = effect;
		// An empty column always stores operand 0, whatever value libopenmpt gave.
		cell.volumeOperand = effect ? operand : 0;
	}

	PeerView::Cell cell(openmpt_module* module, PeerFormat format, int pattern, int row, int channel)
	{
		PeerView::Cell cell;
		cell.note = peerNote(format, openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_NOTE),
			OPENMPT_NOTE_OFF, OPENMPT_NOTE_CUT, OPENMPT_NOTE_FADE);
		// libopenmpt reads FAR, PTM and MDL notes an octave below its other
		// formats; we and libxmp read them an octave higher.
		if (format == PeerFormat::FAR || format == PeerFormat::PTM || format == PeerFormat::MDL)
			cell.note = shiftPeerNote(cell.note, 12);
		cell.instrument = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_INSTRUMENT);
		std::string volumeLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUMEEFFECT);
		// Only the first character of the formatted volume command is kept as its letter.
		const char letter = volumeLetter.empty() ? 0 : volumeLetter[0];
		int volume = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUME);
		// Outside XM only plain volumes ('v') are mapped; any other volume letter goes to
		// unmapped.
		if (format == PeerFormat::XM || letter == 'v')
			volumeColumn(letter, volume, cell);
		else
			unmapped(letter, cell.volumeEffect, cell.volumeOperand);
		std::string effectLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_EFFECT);
		int parameter = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_PARAMETER);
		// Effects are mapped only for XM; other formats record just the letter through unmapped,
		// and the parameter is dropped.
		if (format != PeerFormat::XM)
		{
			unmapped(effectLetter.empty() ? 0 : effectLetter[0], cell.effect, cell.operand);
			return cell;
		}
		int number = effectLetter.empty() ? -1 : PeerXMMapping::effectNumber(effectLetter[0]);
		// libopenmpt keeps a pattern break's row as a number; XM writes it
		// as two decimal digits.
		if (number == 0x0D)
			parameter = ((parameter / 10) << 4) | (parameter % 10);
		// With no letter, number is -1 and the effect fields keep the values the Cell starts with.
		if (number >= 0)
			PeerXMMapping::effect(number, parameter, cell.effect, cell.operand);
		return cell;
	}

	// Formats without instruments show their samples' names.
	void instruments(openmpt_module* module, PeerFormat format, PeerView& song)
	{
		// XM always takes instrument names; other formats fall back to sample names only when they
		// have no instruments.
		const bool bySample = format != PeerFormat::XM && openmpt_module_get_num_instruments(module) == 0;
		const int count = bySample ? openmpt_module_get_num_samples(module) : openmpt_module_get_num_instruments(module);
		for (int i = 0; i < count; i++)
		{
			PeerView::Instrument instrument;
			const char* name = bySample ? openmpt_module_get_sample_name(module, i) : openmpt_module_get_instrument_name(module, i);
			// peerName keeps XM names untrimmed and trims the trailing spaces of other formats.
			instrument.name = name ? peerName(format, name, std::strlen(name)) : "";
			openmpt_free_string(name);
			song.instruments.push_back(instrument);
		}
	}
}

openmpt_module* OpenMPTPeer::open(const std::vector<unsigned char>& bytes)
{
	return openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool OpenMPTPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	openmpt_module* module = open(bytes);
	if (!module)
		return false;
	PeerFormat format;
	// A module whose type has no mapping is freed here, because read returns before the final
	// destroy.
	if (!formatOf(module, format))
	{
		openmpt_module_destroy(module);
		return false;
	}

	// The view is reset first, so nothing from an earlier reading remains.
	song = PeerView();
	// libopenmpt gives no sample details, so both flags are cleared; peerDifferences then skips
	// the sample and note-map checks per instrument.
	song.hasSamples = false;
	song.hasNoteSamples = false;
	const char* title = openmpt_module_get_metadata(module, "title");
	song.title = title ? peerText(title, std::strlen(title)) : "";
	openmpt_free_string(title);
	song.channels = openmpt_module_get_num_channels(module);
	for (int i = 0; i < openmpt_module_get_num_orders(module); i++)
		song.orders.push_back(openmpt_module_get_order_pattern(module, i));
	for (int p = 0; p < openmpt_module_get_num_patterns(module); p++)
	{
		PeerView::Pattern pattern;
		pattern.rows = openmpt_module_get_pattern_num_rows(module, p);
		for (int row = 0; row < pattern.rows; row++)
		{
			// Cells are pushed row by row, each row holding every channel in order.
			for (int channel = 0; channel < song.channels; channel++)
				pattern.cells.push_back(cell(module, format, p, row, channel));
		}
		song.patterns.push_back(pattern);
	}
	// Only outside XM are orders naming no stored pattern removed.
	if (format != PeerFormat::XM)
		song.dropMarkerOrders();
	instruments(module, format, song);
	openmpt_module_destroy(module);
	return true;
}
