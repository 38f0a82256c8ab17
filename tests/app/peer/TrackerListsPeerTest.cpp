// The main screen's order list and instrument list against libopenmpt's
// reading of the same XM file.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include "ui/UxListBox.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// XM stores an instrument name in 22 bytes, so libopenmpt's names are cut to that many
	// characters before they are compared with the list.
	constexpr size_t NAME_LENGTH = 22;

	// Two uppercase hex digits of the low byte: 11 gives "0B". The buffer holds the two digits and
	// the terminator.
	std::string hex2(int value)
	{
		char text[3];
		std::snprintf(text, sizeof(text), "%02X", value & 0xFF);
		return text;
	}
}

TEST(TrackerListsPeer, OrderItemsAndInstrumentNamesAsLibopenmptReadsThem)
{
	XMBuilder::Song song;
	song.title = "peer lists";
	// 0x0B names the last of the 12 patterns built below, so the list must show it as "0B".
	song.orders = {0, 1, 0, 2, 0x0B};
	for (int i = 0; i < 12; i++)
		song.patterns.push_back(XMBuilder::Pattern(8));
	// The names cover a full 22 characters, a double space, an empty name and punctuation.
	for (const char* name : {"lead", "abcdefghijklmnopqrstuv", "bass  drum", "", "!#$%&/()=?"})
	{
		XMBuilder::Sample sample;
		sample.values = {1, -1};
		XMBuilder::Instrument instrument(sample);
		instrument.name = name;
		song.instruments.push_back(instrument);
	}
	const std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);
	TempDirectory directory;
	TrackerFixture f(320, 240, writeFileIn(directory, "peer.xm", bytes));
	f.tracker().updateSongLength(false);
	f.tracker().updateInstrumentsListBox(false);

	// The deleter frees the module on every way out of the test, failed ASSERTs included.
	std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> peer(
		openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr,
		                                   nullptr, nullptr),
		openmpt_module_destroy);
	ASSERT_NE(nullptr, peer);

	std::vector<std::string> orders;
	for (int32_t i = 0; i < openmpt_module_get_num_orders(peer.get()); i++)
		orders.push_back(hex2(openmpt_module_get_order_pattern(peer.get(), i)));
	EXPECT_EQ(orders, listItems(*f.tracker().getOrderListBox()));

	std::vector<std::string> names;
	for (int32_t i = 0; i < openmpt_module_get_num_instruments(peer.get()); i++)
	{
		const char* name = openmpt_module_get_instrument_name(peer.get(), i);
		// A null name counts as empty.
		names.push_back(std::string(name ? name : "").substr(0, NAME_LENGTH));
		// Strings from libopenmpt are released with its own free function.
		openmpt_free_string(name);
	}
	ASSERT_EQ(5u, names.size());
	EXPECT_EQ(names, listItems(*f.tracker().getInstrumentListBox()));
}
