// A song as several independent readers see it, in this system's numbering
// (notes 1..120 and 121..123, ModuleEffectCodes), so that what our reader
// made of a file can be compared field by field with what libopenmpt and
// libxmp made of the same bytes. Each peer adapter maps its library's own
// numbering into this form, per format; a reader of another format adds
// its format to the adapters and reuses the comparison.
#ifndef QUIBBPEER_PEERVIEW_H
#define QUIBBPEER_PEERVIEW_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The formats the adapters map. Effects are mapped for XM only; of the
// other formats the notes, instruments, set-volumes and samples are.
enum class PeerFormat
{
	XM,
	MOD,
	S3M,
	IT,
	MTM,
	PTM,
	STM,
	ULT,
	FAR,
	F669,
	OKT,
	DIGI,
	SFX,
	GMC,
	MDL,
	AMS,
	GDM,
	DTM2,
	IMF,
	PLM,
	UNI,
	DSM,
	PSM,
	ASYLUM,
	DBM
};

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
		// The stored values; filled by the libxmp adapter only.
		std::vector<int> values;
		// The defaults a note takes, in libxmp's units: volume 0..64,
		// panning 0..255, relative note and finetune (-128..127) as the
		// file holds them; filled by the libxmp adapter only.
		int volume = 0;
		int panning = 0;
		int relativeNote = 0;
		int finetune = 0;
	};

	// An instrument's volume or panning envelope as the file holds it (y
	// 0..64); filled by the libxmp adapter only.
	struct Envelope
	{
		bool on = false;
		bool sustain = false;
		bool loop = false;
		int sustainPoint = 0;
		int loopStart = 0;
		int loopEnd = 0;
		// x, y pairs.
		std::vector<std::pair<int, int>> points;
	};

	struct Instrument
	{
		std::string name;
		// The instrument's own sample number for each of the notes 1..96, -1 none.
		std::vector<int> noteSamples;
		std::vector<Sample> samples;
		Envelope volumeEnvelope;
		Envelope panningEnvelope;
		// In libxmp's units (its fadeout is the file's doubled); filled by
		// the libxmp adapter only.
		int fadeout = 0;
		int vibratoType = 0;
		int vibratoSweep = 0;
		int vibratoDepth = 0;
		int vibratoRate = 0;
	};

	// What a peer can tell: libopenmpt's interface shows no sample details.
	bool hasSamples = true;
	bool hasNoteSamples = true;

	// Without the blanks and control characters that pad it.
	std::string title;
	int channels = 0;
	std::vector<int> orders;
	std::vector<Pattern> patterns;
	std::vector<Instrument> instruments;

	const Cell& cell(int pattern, int row, int channel) const { return patterns[pattern].cells[row * channels + channel]; }

	// Drops order entries that name no pattern: the skip and end markers
	// that the peers keep in the order lists of formats other than XM.
	void dropMarkerOrders();
};

// The format a peer library names `name` by, from the library's list of
// names; false for a name without one.
struct PeerFormatName
{
	const char* name;
	PeerFormat format;
};
bool peerFormatNamed(const std::string& name, const std::vector<PeerFormatName>& names, PeerFormat& format);

// A peer library's note number as a note of this system: both libraries
// count XM, MOD and S3M notes an octave above ours and IT notes as ours,
// and give key off, cut and fade codes of their own.
int peerNote(PeerFormat format, int value, int keyOff, int cut, int fade);
// A peer's note moved by `semitones` where a library reads a format's
// notes in another octave than its others; codes above 120 stay.
int shiftPeerNote(int note, int semitones);

// A peer's set-volume of 0..64 into a cell's volume column on the 0..255
// scale; a value above 64, which our readers cannot give, stays unmapped.
void setPeerVolume(int value, PeerView::Cell& cell);

// Text of a fixed-width field: up to its first NUL, without the blanks and
// control characters at its end.
std::string peerText(const char* text, size_t size);
// An instrument name: XM names as they are up to a NUL, those of other
// formats as peerText (IT pads them with blanks).
std::string peerName(PeerFormat format, const char* text, size_t size);

// Gives `song` the title and instrument names of `from`: for files whose
// texts hold bytes that each peer shows its own way (as UTF-8, blanks or
// dots).
void takeTexts(PeerView& song, const PeerView& from);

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

// The differences between our reading and a peer's, one line each (the
// first 40), for a test message; empty when they agree on everything the
// peer can tell.
std::string peerDifferences(const PeerView& ours, const PeerView& peer, const PeerIgnore& ignore = nullptr);

#endif
