/*
 * Helpers the peers use to turn their libraries' values into the view's form, plus
 * peerDifferences, which compares our view with a peer's. The comparison checks title, channels
 * and orders, then pattern cells when the channel counts agree, then instruments. It collects
 * every mismatch in a Differences list and returns that list's text. The peer's hasSamples and
 * hasNoteSamples flags decide whether instrument samples and note maps are compared. An optional
 * ignore callback can exclude a cell's note, volume or effect column.
 */
#include "PeerView.h"

#include "support/formats/Differences.h"
#include "PeerXMMapping.h"

#include <algorithm>

namespace
{
	// Location text used in each cell difference.
	std::string at(int pattern, int row, int channel)
	{
		return "pattern " + std::to_string(pattern) + " row " + std::to_string(row) + " channel " + std::to_string(channel);
	}

	bool isEmpty(const PeerView::Pattern& pattern)
	{
		for (const PeerView::Cell& cell : pattern.cells)
		{
			// A pattern is empty when every cell has zero note, instrument, volume effect, effect
			// and operand.
			if (cell.note || cell.instrument || cell.volumeEffect || cell.effect || cell.operand)
				return false;
		}
		return true;
	}

	// Readers differ in what they make of patterns a file lacks (we add
	// empty ones for orders that name them, libxmp adds a spare one): extra
	// patterns on either side count only when they hold something.
	void compareExtraPatterns(Differences& list, const std::vector<PeerView::Pattern>& longer, size_t from, const char* side)
	{
		// Patterns from index from onward exist only in longer; an empty one there adds no
		// difference.
		for (size_t p = from; p < longer.size(); p++)
		{
			if (!isEmpty(longer[p]))
				list.add("pattern " + std::to_string(p) + " exists only in " + side);
		}
	}

	void comparePatterns(Differences& list, const PeerView& ours, const PeerView& peer, const PeerIgnore& ignore)
	{
		compareExtraPatterns(list, ours.patterns, peer.patterns.size(), "ours");
		compareExtraPatterns(list, peer.patterns, ours.patterns.size(), "the peer");
		for (size_t p = 0; p < ours.patterns.size() && p < peer.patterns.size(); p++)
		{
			// A row-count mismatch is one difference and skips that pattern's cells.
			list.check("rows of pattern " + std::to_string(p), ours.patterns[p].rows, peer.patterns[p].rows);
			if (ours.patterns[p].rows != peer.patterns[p].rows)
				continue;
			for (int row = 0; row < ours.patterns[p].rows; row++)
			{
				for (int channel = 0; channel < ours.channels; channel++)
				{
					const PeerView::Cell& a = ours.cell((int)p, row, channel);
					const PeerView::Cell& b = peer.cell((int)p, row, channel);
					std::string where = at((int)p, row, channel);
					// An empty ignore compares everything; otherwise it can skip one field group
					// of one cell.
					auto skipped = [&](PeerCellField::Field field) { return ignore && ignore({(int)p, row, channel, field}); };
					if (!skipped(PeerCellField::Note))
					{
						// Note and instrument are skipped or checked together.
						list.check(where + " note", a.note, b.note);
						list.check(where + " instrument", a.instrument, b.instrument);
					}
					if (!skipped(PeerCellField::VolumeColumn))
					{
						list.check(where + " volume effect", a.volumeEffect, b.volumeEffect);
						list.check(where + " volume operand", a.volumeOperand, b.volumeOperand);
					}
					if (!skipped(PeerCellField::EffectColumn))
					{
						list.check(where + " effect", a.effect, b.effect);
						list.check(where + " operand", a.operand, b.operand);
					}
				}
			}
		}
	}

	void compareSample(Differences& list, const std::string& where, const PeerView::Sample& a, const PeerView::Sample& b)
	{
		list.check(where + " length", a.length, b.length);
		list.check(where + " 16-bit", a.is16Bit, b.is16Bit);
		list.check(where + " loop kind", a.loopKind, b.loopKind);
		// Loop start and length are compared only when both samples loop the same nonzero way; a
		// loop-kind mismatch is already reported above.
		if (a.loopKind && a.loopKind == b.loopKind)
		{
			list.check(where + " loop start", a.loopStart, b.loopStart);
			list.check(where + " loop length", a.loopLength, b.loopLength);
		}
	}

	void compareInstruments(Differences& list, const PeerView& ours, const PeerView& peer)
	{
		list.check("instrument count", ours.instruments.size(), peer.instruments.size());
		for (size_t i = 0; i < ours.instruments.size() && i < peer.instruments.size(); i++)
		{
			const PeerView::Instrument& a = ours.instruments[i];
			const PeerView::Instrument& b = peer.instruments[i];
			// Messages number instruments from 1 but samples from 0.
			std::string where = "instrument " + std::to_string(i + 1);
			list.check(where + " name", a.name, b.name);
			if (peer.hasNoteSamples)
			{
				// Note maps are compared over the shorter of the two maps only.
				for (size_t n = 0; n < a.noteSamples.size() && n < b.noteSamples.size(); n++)
					list.check(where + " note " + std::to_string(n + 1), a.noteSamples[n], b.noteSamples[n]);
			}
			// For peers without sample details, comparison of this instrument stops after its name
			// and note map.
			if (!peer.hasSamples)
				continue;
			list.check(where + " sample count", a.samples.size(), b.samples.size());
			for (size_t s = 0; s < a.samples.size() && s < b.samples.size(); s++)
				compareSample(list, where + " sample " + std::to_string(s), a.samples[s], b.samples[s]);
		}
	}
}

void PeerView::dropMarkerOrders()
{
	const int patternCount = (int)patterns.size();
	// Removes every order at or past the pattern count and keeps the rest in order; with 3
	// patterns, orders 0, 254, 2, 255 become 0, 2.
	orders.erase(std::remove_if(orders.begin(), orders.end(), [patternCount](int order) { return order >= patternCount; }), orders.end());
}

bool peerFormatNamed(const std::string& name, const std::vector<PeerFormatName>& names, PeerFormat& format)
{
	// The first entry with the exact name wins; with no match, format is left as it was and false
	// is returned.
	for (const PeerFormatName& entry : names)
	{
		if (name == entry.name)
		{
			format = entry.format;
			return true;
		}
	}
	return false;
}

int peerNote(PeerFormat format, int value, int keyOff, int cut, int fade)
{
	// 0 stays empty and the three specials become 121, 122 and 123; other values drop 12 except in
	// IT, so 61 becomes 49.
	if (value == 0)
		return 0;
	if (value == keyOff)
		return 121;
	if (value == cut)
		return 122;
	if (value == fade)
		return 123;
	return format == PeerFormat::IT ? value : value - 12;
}

int shiftPeerNote(int note, int semitones)
{
	// Only notes 1 to 120 move; empty and special notes keep their values.
	return note >= 1 && note <= 120 ? note + semitones : note;
}

void setPeerVolume(int value, PeerView::Cell& cell)
{
	// Values up to 64 become effect 0x0C with the mapped volume; larger ones keep their raw value
	// with effect -1.
	cell.volumeEffect = value <= 64 ? 0x0C : -1;
	cell.volumeOperand = value <= 64 ? PeerXMMapping::volume(value) : value;
}

std::string peerText(const char* text, size_t size)
{
	// Text stops at the first NUL within size, and trailing spaces and control bytes are then
	// trimmed.
	std::string result(text, std::find(text, text + size, '\0'));
	while (!result.empty() && (unsigned char)result.back() <= ' ')
		result.pop_back();
	return result;
}

std::string peerName(PeerFormat format, const char* text, size_t size)
{
	if (format == PeerFormat::XM)
		return std::string(text, std::find(text, text + size, '\0'));
	return peerText(text, size);
}

std::string peerDifferences(const PeerView& ours, const PeerView& peer, const PeerIgnore& ignore)
{
	Differences list("ours", "peer");
	list.check("title", ours.title, peer.title);
	list.check("channels", ours.channels, peer.channels);
	list.check("order count", ours.orders.size(), peer.orders.size());
	for (size_t i = 0; i < ours.orders.size() && i < peer.orders.size(); i++)
		list.check("order " + std::to_string(i), ours.orders[i], peer.orders[i]);
	// A channel-count difference is reported above, and the patterns are then not compared cell by
	// cell.
	if (ours.channels == peer.channels)
		comparePatterns(list, ours, peer, ignore);
	compareInstruments(list, ours, peer);
	return list.text();
}

void takeTexts(PeerView& song, const PeerView& from)
{
	song.title = from.title;
	// Copies the title and the names of as many instruments as both views have; all other fields
	// stay as they were.
	for (size_t i = 0; i < song.instruments.size() && i < from.instruments.size(); i++)
		song.instruments[i].name = from.instruments[i].name;
}
