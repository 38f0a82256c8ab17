// The kinds of file the load and save roads handle. Loads read 1, 5, 6, 7
// and 9; the others are what a save writes.
#ifndef TRACKER_FILETYPES_H
#define TRACKER_FILETYPES_H

enum FileTypes
{
	FileTypeNone = -1,
	FileTypeSongAllModules = 1,
	FileTypeSongMOD = 2,
	FileTypeSongXM = 3,
	FileTypeSongWAV = 4,
	FileTypePatternXP = 5,
	FileTypeTrackXT = 6,
	FileTypeInstrumentAll = 7,
	FileTypeInstrumentXI = 8,
	FileTypeSampleAll = 9,
	FileTypeSampleWAV = 10,
	FileTypeSampleIFF = 11
};

#endif
