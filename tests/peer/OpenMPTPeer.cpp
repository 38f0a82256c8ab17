#include "OpenMPTPeer.h"

#include "PeerXMMapping.h"

#include <libopenmpt/libopenmpt.h>

#include <cstring>
#include <string>

namespace
{
	const int OPENMPT_NOTE_OFF = 255;
	const int OPENMPT_NOTE_CUT = 254;
	const int OPENMPT_NOTE_FADE = 253;

	bool formatOf(openmpt_module* module, PeerFormat& format)
	{
		const char* type = openmpt_module_get_metadata(module, "type");
		const std::string name = type ? type : "";
		openmpt_free_string(type);
		if (name == "xm")
			format = PeerFormat::XM;
		else if (name == "mod" || name == "stk")
			format = PeerFormat::MOD;
		else if (name == "s3m")
			format = PeerFormat::S3M;
		else if (name == "it")
			format = PeerFormat::IT;
		else
			return false;
		return true;
	}

	std::string formatted(openmpt_module* module, int pattern, int row, int channel, int command)
	{
		const char* text = openmpt_module_format_pattern_row_channel_command(module, pattern, row, channel, command);
		std::string result = text ? text : "";
		openmpt_free_string(text);
		return result;
	}

	bool isEmpty(char letter)
	{
		return letter == ' ' || letter == '.' || letter == 0;
	}

	// A command without mapping: -1 and its letter.
	void unmapped(char letter, int& effect, int& operand)
	{
		effect = isEmpty(letter) ? 0 : -1;
		operand = isEmpty(letter) ? 0 : letter;
	}

	// A volume column shown as libopenmpt's letter and its value.
	void volumeColumn(char letter, int value, PeerView::Cell& cell)
	{
		int effect = 0;
		int operand = 0;
		switch (letter)
		{
		case 'v':
			setPeerVolume(value, cell);
			return;
		case 'p':
			// Shown as 0..60 in steps of 4: C0..CF.
			effect = 0x08;
			operand = value / 4 == 15 ? 255 : value / 4 * 16;
			break;
		case 'c':
			effect = value ? 0x0A : 0;
			operand = value << 4;
			break;
		case 'd':
			effect = value ? 0x0A : 0;
			operand = value;
			break;
		case 'a':
			effect = value ? 0x3A : 0;
			operand = value;
			break;
		case 'b':
			effect = value ? 0x3B : 0;
			operand = value;
			break;
		case 'u':
			effect = value ? 0x04 : 0;
			operand = value << 4;
			break;
		case 'h':
			effect = 0x04;
			operand = value;
			break;
		case 'l':
			effect = value ? 0x19 : 0;
			operand = value;
			break;
		case 'r':
			effect = value ? 0x19 : 0;
			operand = value << 4;
			break;
		case 'g':
			effect = 0x03;
			operand = value << 4;
			break;
		default:
			unmapped(letter, effect, operand);
			break;
		}
		cell.volumeEffect = effect;
		cell.volumeOperand = effect ? operand : 0;
	}

	PeerView::Cell cell(openmpt_module* module, PeerFormat format, int pattern, int row, int channel)
	{
		PeerView::Cell cell;
		cell.note = peerNote(format, openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_NOTE),
			OPENMPT_NOTE_OFF, OPENMPT_NOTE_CUT, OPENMPT_NOTE_FADE);
		cell.instrument = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_INSTRUMENT);
		std::string volumeLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUMEEFFECT);
		const char letter = volumeLetter.empty() ? 0 : volumeLetter[0];
		int volume = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUME);
		if (format == PeerFormat::XM || letter == 'v')
			volumeColumn(letter, volume, cell);
		else
			unmapped(letter, cell.volumeEffect, cell.volumeOperand);
		std::string effectLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_EFFECT);
		int parameter = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_PARAMETER);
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
		if (number >= 0)
			PeerXMMapping::effect(number, parameter, cell.effect, cell.operand);
		return cell;
	}

	// Formats without instruments show their samples' names.
	void instruments(openmpt_module* module, PeerFormat format, PeerView& song)
	{
		const bool bySample = format != PeerFormat::XM && openmpt_module_get_num_instruments(module) == 0;
		const int count = bySample ? openmpt_module_get_num_samples(module) : openmpt_module_get_num_instruments(module);
		for (int i = 0; i < count; i++)
		{
			PeerView::Instrument instrument;
			const char* name = bySample ? openmpt_module_get_sample_name(module, i) : openmpt_module_get_instrument_name(module, i);
			instrument.name = name ? peerName(format, name, std::strlen(name)) : "";
			openmpt_free_string(name);
			song.instruments.push_back(instrument);
		}
	}
}

bool OpenMPTPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(),
		nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	if (!module)
		return false;
	PeerFormat format;
	if (!formatOf(module, format))
	{
		openmpt_module_destroy(module);
		return false;
	}

	song = PeerView();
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
			for (int channel = 0; channel < song.channels; channel++)
				pattern.cells.push_back(cell(module, format, p, row, channel));
		}
		song.patterns.push_back(pattern);
	}
	if (format != PeerFormat::XM)
		song.dropMarkerOrders();
	instruments(module, format, song);
	openmpt_module_destroy(module);
	return true;
}
