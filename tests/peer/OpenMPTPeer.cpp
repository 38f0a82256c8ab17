#include "OpenMPTPeer.h"

#include "PeerXMMapping.h"

#include <libopenmpt/libopenmpt.h>

#include <string>

namespace
{
	// libopenmpt's note numbers: XM note n is n + 12; 253..255 fade, cut, off.
	int note(int value)
	{
		switch (value)
		{
		case 0:
			return 0;
		case 255:
			return 121;
		case 254:
			return 122;
		case 253:
			return 123;
		default:
			return value - 12;
		}
	}

	std::string formatted(openmpt_module* module, int pattern, int row, int channel, int command)
	{
		const char* text = openmpt_module_format_pattern_row_channel_command(module, pattern, row, channel, command);
		std::string result = text ? text : "";
		openmpt_free_string(text);
		return result;
	}

	// A volume column shown as libopenmpt's letter and its value.
	void volumeColumn(char letter, int value, PeerView::Cell& cell)
	{
		int effect = 0;
		int operand = 0;
		switch (letter)
		{
		case 'v':
			effect = 0x0C;
			operand = PeerXMMapping::volume(value);
			break;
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
		case ' ':
		case '.':
		case 0:
			break;
		default:
			effect = -1;
			operand = letter;
			break;
		}
		cell.volumeEffect = effect;
		cell.volumeOperand = effect ? operand : 0;
	}

	PeerView::Cell cell(openmpt_module* module, int pattern, int row, int channel)
	{
		PeerView::Cell cell;
		cell.note = note(openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_NOTE));
		cell.instrument = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_INSTRUMENT);
		std::string volumeLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUMEEFFECT);
		int volume = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_VOLUME);
		volumeColumn(volumeLetter.empty() ? 0 : volumeLetter[0], volume, cell);
		std::string effectLetter = formatted(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_EFFECT);
		int parameter = openmpt_module_get_pattern_row_channel_command(module, pattern, row, channel, OPENMPT_MODULE_COMMAND_PARAMETER);
		int number = effectLetter.empty() ? -1 : PeerXMMapping::effectNumber(effectLetter[0]);
		// libopenmpt keeps a pattern break's row as a number; XM writes it
		// as two decimal digits.
		if (number == 0x0D)
			parameter = ((parameter / 10) << 4) | (parameter % 10);
		if (number >= 0)
			PeerXMMapping::effect(number, parameter, cell.effect, cell.operand);
		return cell;
	}
}

bool OpenMPTPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(),
		nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	if (!module)
		return false;
	const char* type = openmpt_module_get_metadata(module, "type");
	bool mapped = type && std::string(type) == "xm";
	openmpt_free_string(type);
	if (!mapped)
	{
		openmpt_module_destroy(module);
		return false;
	}

	song = PeerView();
	song.hasSamples = false;
	song.hasNoteSamples = false;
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
				pattern.cells.push_back(cell(module, p, row, channel));
		}
		song.patterns.push_back(pattern);
	}
	for (int i = 0; i < openmpt_module_get_num_instruments(module); i++)
	{
		PeerView::Instrument instrument;
		const char* name = openmpt_module_get_instrument_name(module, i);
		instrument.name = name ? name : "";
		openmpt_free_string(name);
		song.instruments.push_back(instrument);
	}
	openmpt_module_destroy(module);
	return true;
}
