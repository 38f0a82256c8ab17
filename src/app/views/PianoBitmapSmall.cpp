/*
 * Builds both piano images during static initialisation. Span tables for the black-key rows, the
 * edge row and the white-key rows fill the one-octave lookup image. The grey picture is then
 * derived from it pixel by pixel, repeating the octave across its width. The singleton's
 * constructor only fills the two column tables.
 */
#include "app/views/PianoBitmapSmall.h"

#include <cstddef>

namespace
{
typedef std::array<ux_uint8, PianoBitmapSmall::LUT_WIDTH * PianoBitmapSmall::HEIGHT * 3> LookupImage;

// A run of columns (inclusive) that one key or gap covers.
struct KeySpan
{
	ux_int32 first;
	ux_int32 last;
	ux_int32 value;  // semitone of a black key, 240 + semitone of a white key, -1 a gap
};

constexpr ux_int32 GAP = -1;
constexpr ux_int32 W = PianoBitmapSmall::WHITE_KEY_BASE;
constexpr ux_int32 BLACK_ROWS_END = 14;  // rows 0..13 the upper keys, 14 their lower edge
constexpr ux_int32 WHITE_ROWS_START = 15;

// Each span list covers columns 0 to 55 without holes, so every pixel of these rows is written.
const KeySpan UPPER_ROWS[] = {{0, 4, W + 0},    {5, 10, 1},       {11, 12, W + 2}, {13, 18, 3},  {19, 22, W + 4},
                              {23, 23, GAP},    {24, 28, W + 5},  {29, 34, 6},     {35, 36, W + 7}, {37, 42, 8},
                              {43, 44, W + 9},  {45, 50, 10},     {51, 54, W + 11}, {55, 55, GAP}};
// On the edge row the black keys narrow to four columns and the white keys widen.
const KeySpan EDGE_ROW[] = {{0, 5, W + 0},   {6, 9, 1},       {10, 13, W + 2}, {14, 17, 3},  {18, 22, W + 4},
                            {23, 23, GAP},   {24, 29, W + 5}, {30, 33, 6},     {34, 37, W + 7}, {38, 41, 8},
                            {42, 45, W + 9}, {46, 49, 10},    {50, 54, W + 11}, {55, 55, GAP}};
const ux_int32 WHITE_SEMITONES[] = {0, 2, 4, 5, 7, 9, 11};
constexpr ux_int32 WHITE_KEY_COUNT = 7;
// Each white key has seven key columns plus one gap column, and 7 x 8 = 56, the octave's width.
constexpr ux_int32 WHITE_KEY_COLUMNS = 7;

void setLookup(LookupImage& image, ux_int32 row, ux_int32 column, ux_int32 value)
{
	const size_t offset = ((size_t)row * PianoBitmapSmall::LUT_WIDTH + column) * 3;
	// A gap is written as (255, 0, 0) and any key as three equal bytes; values 0..251 fit.
	image[offset] = value == GAP ? 255 : (ux_uint8)value;
	image[offset + 1] = value == GAP ? 0 : (ux_uint8)value;
	image[offset + 2] = value == GAP ? 0 : (ux_uint8)value;
}

void fillRow(LookupImage& image, ux_int32 row, const KeySpan* spans, size_t count)
{
	for (size_t k = 0; k < count; k++)
		for (ux_int32 column = spans[k].first; column <= spans[k].last; column++)
			setLookup(image, row, column, spans[k].value);
}

LookupImage buildLookup()
{
	LookupImage image{};
	for (ux_int32 row = 0; row < BLACK_ROWS_END; row++)
		fillRow(image, row, UPPER_ROWS, sizeof(UPPER_ROWS) / sizeof(UPPER_ROWS[0]));
	fillRow(image, BLACK_ROWS_END, EDGE_ROW, sizeof(EDGE_ROW) / sizeof(EDGE_ROW[0]));
	// Rows 15 to 24 hold only white keys.
	for (ux_int32 row = WHITE_ROWS_START; row < PianoBitmapSmall::HEIGHT; row++)
		for (ux_int32 key = 0; key < WHITE_KEY_COUNT; key++)
		{
			const ux_int32 first = key * (WHITE_KEY_COLUMNS + 1);
			for (ux_int32 column = first; column < first + WHITE_KEY_COLUMNS; column++)
				setLookup(image, row, column, W + WHITE_SEMITONES[key]);
			setLookup(image, row, first + WHITE_KEY_COLUMNS, GAP);
		}
	return image;
}

// The picture follows the lookup image octave after octave: white keys
// light, black keys dark, gaps between.
std::array<ux_uint8, PianoBitmapSmall::WIDTH * PianoBitmapSmall::HEIGHT> buildPicture(const LookupImage& lookup)
{
	std::array<ux_uint8, PianoBitmapSmall::WIDTH * PianoBitmapSmall::HEIGHT> picture{};
	for (ux_int32 row = 0; row < PianoBitmapSmall::HEIGHT; row++)
		for (ux_int32 column = 0; column < PianoBitmapSmall::WIDTH; column++)
		{
			// column % LUT_WIDTH repeats the octave, so picture column 100 reads lookup column 44.
			const size_t at = ((size_t)row * PianoBitmapSmall::LUT_WIDTH + column % PianoBitmapSmall::LUT_WIDTH) * 3;
			ux_uint8 grey = PianoBitmapSmall::GREY_GAP;
			// Gap pixels differ in their first two bytes, and key pixels with a value of 240 or
			// more are white keys.
			if (lookup[at + 1] == lookup[at])
				grey = lookup[at] >= W ? PianoBitmapSmall::GREY_WHITE_KEY : PianoBitmapSmall::GREY_BLACK_KEY;
			picture[(size_t)row * PianoBitmapSmall::WIDTH + column] = grey;
		}
	return picture;
}
}

// Both are defined in this order in one unit, so PIANO_LUT is built before PIANO reads it.
const LookupImage PianoBitmapSmall::PIANO_LUT = buildLookup();
const std::array<ux_uint8, PianoBitmapSmall::WIDTH * PianoBitmapSmall::HEIGHT> PianoBitmapSmall::PIANO =
	buildPicture(PianoBitmapSmall::PIANO_LUT);

PianoBitmapSmall::PianoBitmapSmall()
{
	for (ux_int32 x = 0; x < WIDTH; x++)
	{
		// Column 100 gives divLUT 12, the octave's first note, and modLUT 132, the byte offset of
		// lookup column 44 within a row.
		divLUT[x] = (x / LUT_WIDTH) * 12;
		modLUT[x] = (x % LUT_WIDTH) * 3;
	}
}
