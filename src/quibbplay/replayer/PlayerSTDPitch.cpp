// Pitch and modulation: notes to periods and periods to frequencies in the
// linear and the Amiga frequency modes, the four envelopes of a channel,
// fade-out and the sample's auto-vibrato.
#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

// floor(16726 * 2^(i / 768)), except 188, 703 and 768 (one above, one
// above, one below), as the frequencies of existing songs were tuned to.
const qb_uword PlayerSTD::lintab[769] = {
	16726, 16741, 16756, 16771, 16786, 16801, 16816, 16832, 16847, 16862, 16877, 16892,
	16908, 16923, 16938, 16953, 16969, 16984, 16999, 17015, 17030, 17046, 17061, 17076,
	17092, 17107, 17123, 17138, 17154, 17169, 17185, 17200, 17216, 17231, 17247, 17262,
	17278, 17293, 17309, 17325, 17340, 17356, 17372, 17387, 17403, 17419, 17435, 17450,
	17466, 17482, 17498, 17513, 17529, 17545, 17561, 17577, 17593, 17608, 17624, 17640,
	17656, 17672, 17688, 17704, 17720, 17736, 17752, 17768, 17784, 17800, 17816, 17832,
	17848, 17865, 17881, 17897, 17913, 17929, 17945, 17962, 17978, 17994, 18010, 18027,
	18043, 18059, 18075, 18092, 18108, 18124, 18141, 18157, 18174, 18190, 18206, 18223,
	18239, 18256, 18272, 18289, 18305, 18322, 18338, 18355, 18372, 18388, 18405, 18421,
	18438, 18455, 18471, 18488, 18505, 18521, 18538, 18555, 18572, 18588, 18605, 18622,
	18639, 18656, 18672, 18689, 18706, 18723, 18740, 18757, 18774, 18791, 18808, 18825,
	18842, 18859, 18876, 18893, 18910, 18927, 18944, 18961, 18978, 18995, 19013, 19030,
	19047, 19064, 19081, 19099, 19116, 19133, 19150, 19168, 19185, 19202, 19220, 19237,
	19254, 19272, 19289, 19306, 19324, 19341, 19359, 19376, 19394, 19411, 19429, 19446,
	19464, 19482, 19499, 19517, 19534, 19552, 19570, 19587, 19605, 19623, 19640, 19658,
	19676, 19694, 19711, 19729, 19747, 19765, 19783, 19801, 19819, 19836, 19854, 19872,
	19890, 19908, 19926, 19944, 19962, 19980, 19998, 20016, 20034, 20052, 20071, 20089,
	20107, 20125, 20143, 20161, 20179, 20198, 20216, 20234, 20252, 20271, 20289, 20307,
	20326, 20344, 20362, 20381, 20399, 20418, 20436, 20455, 20473, 20492, 20510, 20529,
	20547, 20566, 20584, 20603, 20621, 20640, 20659, 20677, 20696, 20715, 20733, 20752,
	20771, 20790, 20808, 20827, 20846, 20865, 20884, 20902, 20921, 20940, 20959, 20978,
	20997, 21016, 21035, 21054, 21073, 21092, 21111, 21130, 21149, 21168, 21187, 21206,
	21226, 21245, 21264, 21283, 21302, 21322, 21341, 21360, 21379, 21399, 21418, 21437,
	21457, 21476, 21496, 21515, 21534, 21554, 21573, 21593, 21612, 21632, 21651, 21671,
	21690, 21710, 21730, 21749, 21769, 21789, 21808, 21828, 21848, 21867, 21887, 21907,
	21927, 21946, 21966, 21986, 22006, 22026, 22046, 22066, 22086, 22105, 22125, 22145,
	22165, 22185, 22205, 22226, 22246, 22266, 22286, 22306, 22326, 22346, 22366, 22387,
	22407, 22427, 22447, 22468, 22488, 22508, 22528, 22549, 22569, 22590, 22610, 22630,
	22651, 22671, 22692, 22712, 22733, 22753, 22774, 22794, 22815, 22836, 22856, 22877,
	22897, 22918, 22939, 22960, 22980, 23001, 23022, 23043, 23063, 23084, 23105, 23126,
	23147, 23168, 23189, 23210, 23230, 23251, 23272, 23293, 23315, 23336, 23357, 23378,
	23399, 23420, 23441, 23462, 23483, 23505, 23526, 23547, 23568, 23590, 23611, 23632,
	23654, 23675, 23696, 23718, 23739, 23761, 23782, 23804, 23825, 23847, 23868, 23890,
	23911, 23933, 23954, 23976, 23998, 24019, 24041, 24063, 24084, 24106, 24128, 24150,
	24172, 24193, 24215, 24237, 24259, 24281, 24303, 24325, 24347, 24369, 24391, 24413,
	24435, 24457, 24479, 24501, 24523, 24545, 24567, 24590, 24612, 24634, 24656, 24679,
	24701, 24723, 24746, 24768, 24790, 24813, 24835, 24857, 24880, 24902, 24925, 24947,
	24970, 24992, 25015, 25038, 25060, 25083, 25105, 25128, 25151, 25174, 25196, 25219,
	25242, 25265, 25287, 25310, 25333, 25356, 25379, 25402, 25425, 25448, 25471, 25494,
	25517, 25540, 25563, 25586, 25609, 25632, 25655, 25678, 25702, 25725, 25748, 25771,
	25795, 25818, 25841, 25864, 25888, 25911, 25935, 25958, 25981, 26005, 26028, 26052,
	26075, 26099, 26123, 26146, 26170, 26193, 26217, 26241, 26264, 26288, 26312, 26336,
	26359, 26383, 26407, 26431, 26455, 26479, 26502, 26526, 26550, 26574, 26598, 26622,
	26646, 26670, 26695, 26719, 26743, 26767, 26791, 26815, 26839, 26864, 26888, 26912,
	26937, 26961, 26985, 27010, 27034, 27058, 27083, 27107, 27132, 27156, 27181, 27205,
	27230, 27254, 27279, 27304, 27328, 27353, 27378, 27402, 27427, 27452, 27477, 27502,
	27526, 27551, 27576, 27601, 27626, 27651, 27676, 27701, 27726, 27751, 27776, 27801,
	27826, 27851, 27876, 27902, 27927, 27952, 27977, 28003, 28028, 28053, 28078, 28104,
	28129, 28155, 28180, 28205, 28231, 28256, 28282, 28307, 28333, 28359, 28384, 28410,
	28435, 28461, 28487, 28513, 28538, 28564, 28590, 28616, 28642, 28667, 28693, 28719,
	28745, 28771, 28797, 28823, 28849, 28875, 28901, 28927, 28953, 28980, 29006, 29032,
	29058, 29084, 29111, 29137, 29163, 29190, 29216, 29242, 29269, 29295, 29322, 29348,
	29375, 29401, 29428, 29454, 29481, 29507, 29534, 29561, 29587, 29614, 29641, 29668,
	29694, 29721, 29748, 29775, 29802, 29829, 29856, 29883, 29910, 29937, 29964, 29991,
	30018, 30045, 30072, 30099, 30126, 30154, 30181, 30208, 30235, 30263, 30290, 30317,
	30345, 30372, 30400, 30427, 30454, 30482, 30509, 30537, 30565, 30592, 30620, 30647,
	30675, 30703, 30731, 30758, 30786, 30814, 30842, 30870, 30897, 30925, 30953, 30981,
	31009, 31037, 31065, 31093, 31121, 31149, 31178, 31206, 31234, 31262, 31290, 31319,
	31347, 31375, 31403, 31432, 31460, 31489, 31517, 31546, 31574, 31602, 31631, 31660,
	31688, 31717, 31745, 31774, 31803, 31832, 31860, 31889, 31918, 31947, 31975, 32004,
	32033, 32062, 32091, 32120, 32149, 32178, 32207, 32236, 32265, 32295, 32324, 32353,
	32382, 32411, 32441, 32470, 32499, 32529, 32558, 32587, 32617, 32646, 32676, 32705,
	32735, 32764, 32794, 32823, 32853, 32883, 32912, 32942, 32972, 33002, 33031, 33061,
	33091, 33121, 33151, 33181, 33211, 33241, 33271, 33301, 33331, 33361, 33391, 33421,
	33451
};

// Amiga periods times 16 of one octave in steps of 1/8 semitone, from 8
// steps below C to the C an octave up.
const qb_sint32 PlayerSTD::logtab[105] = {
	1814 * 16, 1800 * 16, 1788 * 16, 1774 * 16, 1762 * 16, 1750 * 16, 1736 * 16, 1724 * 16,
	1712 * 16, 1700 * 16, 1688 * 16, 1676 * 16, 1664 * 16, 1652 * 16, 1640 * 16, 1628 * 16,
	1616 * 16, 1604 * 16, 1592 * 16, 1582 * 16, 1570 * 16, 1558 * 16, 1548 * 16, 1536 * 16,
	1524 * 16, 1514 * 16, 1504 * 16, 1492 * 16, 1482 * 16, 1472 * 16, 1460 * 16, 1450 * 16,
	1440 * 16, 1430 * 16, 1418 * 16, 1408 * 16, 1398 * 16, 1388 * 16, 1378 * 16, 1368 * 16,
	1356 * 16, 1350 * 16, 1340 * 16, 1330 * 16, 1320 * 16, 1310 * 16, 1302 * 16, 1292 * 16,
	1280 * 16, 1272 * 16, 1264 * 16, 1256 * 16, 1246 * 16, 1238 * 16, 1228 * 16, 1220 * 16,
	1208 * 16, 1202 * 16, 1194 * 16, 1184 * 16, 1176 * 16, 1168 * 16, 1160 * 16, 1150 * 16,
	1140 * 16, 1134 * 16, 1126 * 16, 1118 * 16, 1110 * 16, 1102 * 16, 1094 * 16, 1086 * 16,
	1076 * 16, 1070 * 16, 1064 * 16, 1056 * 16, 1048 * 16, 1040 * 16, 1032 * 16, 1026 * 16,
	1016 * 16, 1010 * 16, 1004 * 16, 996 * 16, 988 * 16, 982 * 16, 974 * 16, 968 * 16,
	960 * 16, 954 * 16, 948 * 16, 940 * 16, 934 * 16, 926 * 16, 920 * 16, 914 * 16,
	906 * 16, 900 * 16, 894 * 16, 886 * 16, 880 * 16, 874 * 16, 868 * 16, 862 * 16,
	856 * 16};

// Half a sine of amplitude 255.
const qb_sint32 PlayerSTD::vibtab[32] = {
	0, 24, 49, 74, 97, 120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
	255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97, 74, 49, 24};

namespace
{
	// Linear period of note 1; periods carry 8 more fraction bits on the
	// way to the frequency.
	const qb_sint32 LINEAR_TOP = 7680 * 256;
	const qb_sint32 LINEAR_OCTAVE = 768 * 256;
	const qb_sint64 AMIGA_CLOCK = 0xDA76000000LL;

	qb_sint32 saturate(qb_sint64 value)
	{
		return (qb_sint32)std::min<qb_sint64>(std::max<qb_sint64>(value, -0x7FFFFFFFLL - 1), 0x7FFFFFFF);
	}
}

// Periods and frequencies --------------------------------------------------

qb_sint32 PlayerSTD::getlinperiod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune)
{
	// Notes at or below zero after adding the relative note play as note 1. Each note is 64 period
	// units, so note 49 with relativeNote 0 and finetune 0 gives 7744 - 3136 = 4608, and finetune
	// 127 takes off 63 more.
	qb_sint32 n = note + relativeNote;
	if (n <= 0)
		n = 1;
	// Note 120 gives 7744 - 7680 = 64. Any higher note is held at that period, so the period never
	// reaches zero or goes negative.
	const qb_sint32 base = n > 120 ? 64 : 7744 - 64 * n;
	return base - finetune / 2;
}

qb_sint32 PlayerSTD::getlogperiod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune)
{
	// The note is held to 1..120. octave is the right shift applied at the end, and step is the
	// row of logtab for the semitone within the octave, eight entries per semitone.
	const qb_sint32 n = std::min(std::max(note + relativeNote, 1), 120);
	const qb_sint32 octave = (n - 1) / 12;
	const qb_sint32 step = ((n - 1) % 12) * 8;
	// Finetune is clamped to -128..127 and mapped to f in 0..15. f both moves the table index and,
	// as f - 8, is the interpolation position. With finetune 0, f is 8, so note 1 gives i = 8 and
	// x = 0, which is logtab[8] = 27392; each octave up halves that. The largest index is 88 + 15
	// = 103, so i + 1 stays inside the 105 entries.
	const qb_sint32 f = (std::min(std::max(finetune, -128), 127) + 128) / 16;
	const qb_sint32 i = step + f;
	return interpolate(f - 8, 0, 15, logtab[i], logtab[i + 1]) >> octave;
}

// Straight-line integer interpolation. x may lie outside x0..x1, and a zero span returns y0 rather
// than dividing by zero.
qb_sint32 PlayerSTD::interpolate(qb_sint32 x, qb_sint32 x0, qb_sint32 x1, qb_sint32 y0, qb_sint32 y1)
{
	if (x0 == x1)
		return y0;
	return y0 + ((x - x0) * (y1 - y0)) / (x1 - x0);
}

// Takes a period with 8 fraction bits. Negative periods count as 0, the highest pitch, and every
// period above note 1 gives lintab[0] / 32 = 522.
qb_sint32 PlayerSTD::getlinfreq(qb_sint32 period)
{
	if (period < 0)
		period = 0;
	if (period > LINEAR_TOP)
		return lintab[0] / 32;
	const qb_sint32 x = LINEAR_TOP - period;
	const qb_sint32 octave = x / LINEAR_OCTAVE;
	const qb_sint32 i = (x % LINEAR_OCTAVE) / 256;
	// Each whole octave above note 1 doubles the table value. Period LINEAR_TOP - LINEAR_OCTAVE
	// gives octave 1 and index 0, so (16726 << 1) / 32 = 1045. Period 0 gives octave 10 and
	// 535232.
	return (qb_sint32)(((qb_uint32)lintab[i] << octave) / 32);
}

qb_sint32 PlayerSTD::getlogfreq(qb_sint32 period)
{
	// A zero or negative period gives frequency 0 instead of a division by zero. saturate keeps
	// the result of very small periods inside qb_sint32.
	if (period <= 0)
		return 0;
	return saturate(AMIGA_CLOCK / period / 256);
}

qb_sint32 PlayerSTD::notePeriod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune) const
{
	if (playModeFT2)
	{
		// FastTracker 2 keeps finetunes in steps of 8, rounding negative
		// ones away from zero.
		finetune = finetune >= 0 ? finetune & ~7 : std::max(-((7 - finetune) & ~7), -128);
	}
	// Examples of the FT2 rounding: finetune 13 becomes 8, -3 becomes -8, and -128 stays -128. The
	// frequency mode then chooses between the linear period and the Amiga table period.
	return linearFrequencies() ? getlinperiod(note, relativeNote, finetune) : getlogperiod(note, relativeNote, finetune);
}

qb_sint32 PlayerSTD::getfinalperiod(const TModuleChannel& channel, qb_sint32 period)
{
	// The result carries 8 fraction bits, which is what getlinfreq and getlogfreq take. Widening
	// to 64 bits first keeps the added offsets from overflowing before saturate.
	qb_sint64 p = (qb_sint64)period * 256;

	const TPrEnv& vibratoEnvelope = channel.envelopes[EnvelopeSlotVibrato];
	if (envelopeIsOn(vibratoEnvelope))
	{
		// The envelope value 0..256 (128 when the envelope is off) is centred to -128..128. The
		// top two bits of the envelope type then double the swing up to three times.
		const qb_sint64 value = getenvval(vibratoEnvelope, 128) - 128;
		p += (value * (1 << (vibratoEnvelope.envelope->type >> 6)) * 61408) >> 11;
	}

	if (channel.autoVibratoType)
	{
		// The auto-vibrato position moves in quarter steps, and q is the 0..63 wave step. The
		// second half, q >= 32, has its sign flipped further down.
		const qb_sint32 q = (channel.autoVibratoPosition / 4) % 64;
		// r is a ramp over each half wave: q % 32 of 0 gives 0, 16 gives (16 * 539087) >> 16 =
		// 131, and 31 gives 255.
		const qb_sint32 r = ((q % 32) * 539087) >> 16;
		qb_sint32 w;
		// The type is the sample's vibrato type plus one, so 0 means off and unknown types add
		// nothing. Type 1 follows the half-sine table, 2 is a constant square, and 3 and 4 are
		// ramps of opposite sign.
		switch (channel.autoVibratoType)
		{
		case 1:
			w = vibtab[q % 32];
			break;
		case 2:
			w = 255;
			break;
		case 3:
			w = -(q >= 32 ? 255 - r : r);
			break;
		case 4:
			w = q >= 32 ? 255 - r : r;
			break;
		default:
			w = 0;
			break;
		}
		// Depth times wave, halved. Depth 8 at w = 255 gives 1020, about four whole period units
		// once the 8 fraction bits are counted.
		qb_sint64 offset = (channel.autoVibratoDepth * w) >> 1;
		if (channel.autoVibratoSweep)
			offset = ((qb_sint64)channel.autoVibratoSweepCounter * 256 * offset / channel.autoVibratoSweep) >> 8;
		if (q >= 32)
			offset = -offset;
		p += offset;
	}
	return saturate(p);
}

qb_sint32 PlayerSTD::vibratoOffset(const TModuleChannel& channel, qb_sint32 column, qb_sint32 shift)
{
	// Positions run through 64 steps: half a sine up, half down.
	const qb_sint32 position = channel.vibratoPosition[column];
	// Depth 15 at position 16 with shift 5 gives (255 * 15) >> 5 = 119, and position 48 gives
	// -119.
	const qb_sint32 offset = (vibtab[position & 31] * channel.vibratoDepth[column]) >> shift;
	return (position & 32) ? -offset : offset;
}

qb_sint32 PlayerSTD::calcVibrato(const TModuleChannel& channel, qb_sint32 column)
{
	// Shift 5 is the normal depth. doTickEffect passes 7 for the fine form, which gives a quarter
	// of the swing.
	return vibratoOffset(channel, column, 5);
}

// Envelopes --------------------------------------------------------------------

bool PlayerSTD::envelopeIsOn(const TPrEnv& state)
{
	// An envelope counts only when one is attached and its type has the on bit. A null pointer
	// therefore reads as off in every caller.
	return state.envelope && (state.envelope->type & TEnvelope::TYPE_ON);
}

void PlayerSTD::triggerEnvelope(TPrEnv& state, const TEnvelope* envelope, qb_sint32 bpmScale)
{
	state.envelope = envelope;
	state.currentPoint = 0;
	state.nextPoint = 1;
	state.position = 0;
	state.counter = 0;
	// Restarts the slot on its first segment, point 0 to point 1. The adder is recomputed only
	// when the envelope has a speed; with speed 0 the slot is never stepped, so the old adder goes
	// unused.
	if (envelope && envelope->speed)
		state.adder = tickAdder(envelope->speed, (qb_uint32)bpmScale);
}

void PlayerSTD::prenvelope(TPrEnv& state, bool keyOn)
{
	// Moves the envelope one step along its x axis and is called once per wrap of the slot's
	// counter. keyOn decides whether the sustain point holds and whether the loop is taken.
	if (!envelopeIsOn(state))
		return;
	const TEnvelope& env = *state.envelope;
	// Past the last point (also after a jump there) the envelope holds.
	if (state.nextPoint < 0 || state.nextPoint >= env.pointCount)
		return;

	// With sustain on and the key held, the envelope stops exactly at the sustain point's x until
	// key-off.
	if ((env.type & TEnvelope::TYPE_SUSTAIN) && keyOn && state.currentPoint == env.sustainStart &&
		state.position == env.points[env.sustainStart].x)
		return;

	// The position climbs by one per call, and point bookkeeping runs only once it reaches the
	// next point's x. When it is already there, as when held at the last point, the climb is
	// skipped.
	const qb_sint32 nextX = env.points[state.nextPoint].x;
	if (state.position != nextX)
	{
		state.position++;
		if (state.position != nextX)
			return;
	}

	if (env.type & TEnvelope::TYPE_LOOP)
	{
		// While the key is held the loop is always taken. After key-off it is taken unless the
		// loop runs only while held, or sustain is on and the loop end is the sustain point.
		const bool loops = keyOn ||
			(!(env.type & TEnvelope::TYPE_LOOP_WHILE_HELD) && (!(env.type & TEnvelope::TYPE_SUSTAIN) || env.loopEnd != env.sustainStart));
		if (loops && state.nextPoint == env.loopEnd)
		{
			state.currentPoint = env.loopStart;
			state.position = env.points[env.loopStart].x;
			state.nextPoint = env.loopStart + 1;
			return;
		}
	}

	// On the last segment the points stop advancing. Later calls keep the position at the last
	// point's x, and getenvval then returns that point's y.
	if (state.nextPoint < env.pointCount - 1)
	{
		state.nextPoint++;
		state.currentPoint++;
	}
}

qb_sint32 PlayerSTD::getenvval(const TPrEnv& state, qb_sint32 defaultValue)
{
	if (!envelopeIsOn(state) || state.envelope->pointCount == 0)
		return defaultValue;
	const TEnvelope& env = *state.envelope;
	// currentPoint is held inside the points array even if it has run out of range.
	const qb_sint32 current = std::min(std::max(state.currentPoint, 0), (qb_sint32)XModule::MAX_ENVELOPE_POINTS - 1);
	const TEnvelopePoint& a = env.points[current];
	qb_sint64 value;
	// Without a valid next point, the current point's y is held.
	if (state.nextPoint < 0 || state.nextPoint >= env.pointCount)
		value = a.y;
	else
	{
		const TEnvelopePoint& b = env.points[state.nextPoint];
		qb_sint64 span = (qb_sint64)b.x - a.x;
		// Two points at the same x would divide by zero, so a span of 1 is used instead.
		if (span == 0)
			span = 1;
		// Linear interpolation in 16.16 fixed point, where d is the weight of the current point.
		// Points (0, 64) and (10, 0) at position 5 give d = 32768 and (64 * 32768) >> 16 = 32.
		const qb_sint64 d = std::min<qb_sint64>(std::max<qb_sint64>(((qb_sint64)b.x - state.position) * 65536 / span, 0), 65536);
		value = (a.y * d + b.y * (65536 - d)) >> 16;
	}
	// Only the top is capped, at 256; no lower bound is applied here.
	return (qb_sint32)std::min<qb_sint64>(value, 256);
}

void PlayerSTD::triggerEnvelopes(qb_sint32 channel)
{
	TModuleChannel& chn = moduleChannels[channel];
	const TXMSample* sample = sampleRecord(chn.sample);
	// Without a sample record the slots keep their previous envelopes and states.
	if (!sample)
		return;
	const qb_uword numbers[EnvelopeSlotCount] = {sample->volumeEnvelope, sample->panningEnvelope, sample->frequencyEnvelope, sample->vibratoEnvelope};
	const XModule::EnvelopeKinds kinds[EnvelopeSlotCount] = {XModule::EnvelopeVolume, XModule::EnvelopePanning, XModule::EnvelopeFrequency,
		XModule::EnvelopeVibrato};
	// Slots are filled in the order of the two arrays above: volume, panning, frequency, vibrato.
	// A null envelope leaves its slot off.
	for (qb_sint32 slot = 0; slot < EnvelopeSlotCount; slot++)
		triggerEnvelope(chn.envelopes[slot], module->getEnvelope(kinds[slot], numbers[slot]), bpmScale);
}

void PlayerSTD::triggerAutovibrato(qb_sint32 channel)
{
	TModuleChannel& chn = moduleChannels[channel];
	const TXMSample* sample = sampleRecord(chn.sample);
	if (!sample)
		return;
	// Zero depth or zero rate switches auto-vibrato off with type 0. Otherwise the settings are
	// copied and the sweep restarts, while autoVibratoPosition runs on.
	if (!sample->vibratoDepth || !sample->vibratoRate)
	{
		chn.autoVibratoType = 0;
		return;
	}
	// The position runs on from the previous note.
	chn.autoVibratoType = (qb_ubyte)(sample->vibratoType + 1);
	chn.autoVibratoDepth = sample->vibratoDepth;
	chn.autoVibratoRate = sample->vibratoRate;
	chn.autoVibratoSweep = sample->vibratoSweep;
	chn.autoVibratoSweepCounter = 0;
}

void PlayerSTD::triggerInstrumentFX(qb_sint32 channel)
{
	TModuleChannel& chn = moduleChannels[channel];
	const TXMSample* sample = sampleRecord(chn.sample);
	if (!sample)
		return;
	triggerEnvelopes(channel);
	triggerAutovibrato(channel);
	chn.fadeoutSpeed = sample->fadeout;
	// 65536 is the full fade-out volume that the fade-out speed counts down from.
	chn.fadeoutVolume = 65536;
}

void PlayerSTD::updateBPMIndependent()
{
	// Envelopes run at their own speed. Each slot adds its adder to a 32-bit counter and takes one
	// step only when the unsigned sum wraps, which shows as a result smaller than before. An adder
	// of 2^31 therefore steps on every second call.
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		for (qb_sint32 slot = 0; slot < EnvelopeSlotCount; slot++)
		{
			TPrEnv& env = chn.envelopes[slot];
			if (!env.envelope || env.envelope->speed == 0)
				continue;
			const qb_uint32 before = env.counter;
			env.counter += env.adder;
			if (env.counter >= before)
				continue;
			// After a step the new value goes to the voice at once: volume unless a volume
			// modulator owns it, panning always, and frequency for the frequency and vibrato slots
			// unless a pitch modulator owns it or no period is set.
			prenvelope(env, chn.keyOn != 0);
			if (slot == EnvelopeSlotVolume)
			{
				if (!(chn.flags & CHANNEL_FLAG_VOLUME_MODULATED))
					applyVolume((qb_sint32)ch, chn.useVolumeTemp ? chn.volumeTemp : chn.volume);
			}
			else if (slot == EnvelopeSlotPanning)
				applyPanning((qb_sint32)ch);
			else if (chn.period != 0 && !(chn.flags & CHANNEL_FLAG_PITCH_MODULATED))
				applyFrequency((qb_sint32)ch, chn.period);
		}
	}
}
