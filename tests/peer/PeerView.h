// A song as several independent readers see it, in this system's numbering
// (notes 1..120 and 121..123, ModuleEffectCodes), so that what our reader
// made of a file can be compared field by field with what libopenmpt and
// libxmp made of the same bytes. Each peer adapter maps its library's own
// numbering into this form; a reader of another format adds its mapping to
// the adapters and reuses the comparison.
#ifndef QUIBBPEER_PEERVIEW_H
#define QUIBBPEER_PEERVIEW_H

#include <functional>
#include <string>
#include <vector>

struct PeerView
{
	struct Cell
	{
		int note = 0;
		int instrument = 0;
		// The volume column as an internal effect, then the effect column.
		int volumeEffect = 0;
		int volumeOperand = 0;
		int effect = 0;
		int operand = 0;
	};

	struct Pattern
	{
		int rows = 0;
		// rows x channels, row by row.
		std::vector<Cell> cells;
	};

	struct Sample
	{
		unsigned length = 0;
		unsigned loopStart = 0;
		unsigned loopLength = 0;
		// 0 none, 1 forward, 2 ping-pong.
		int loopKind = 0;
		bool is16Bit = false;
	};

	struct Instrument
	{
		std::string name;
		// The instrument's own sample number for each of the notes 1..96, -1 none.
		std::vector<int> noteSamples;
		std::vector<Sample> samples;
	};

	// What a peer can tell: libopenmpt's interface shows no sample details.
	bool hasSamples = true;
	bool hasNoteSamples = true;

	int channels = 0;
	std::vector<int> orders;
	std::vector<Pattern> patterns;
	std::vector<Instrument> instruments;

	const Cell& cell(int pattern, int row, int channel) const { return patterns[pattern].cells[row * channels + channel]; }
};

// Which fields of a cell to leave out of a comparison, with the reason in
// the test that asks for it (a peer's known way of its own).
struct PeerCellField
{
	int pattern;
	int row;
	int channel;
	enum Field
	{
		Note,
		VolumeColumn,
		EffectColumn
	} field;
};

typedef std::function<bool(const PeerCellField&)> PeerIgnore;

// The differences between our reading and a peer's, one line each; empty
// when they agree on everything the peer can tell.
std::vector<std::string> peerDifferences(const PeerView& ours, const PeerView& peer, const PeerIgnore& ignore = nullptr);

#endif
