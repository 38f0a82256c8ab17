// The (extension, description) tables of every file kind the program reads,
// and the lists file dialogs show: a table's texts followed by the archive
// formats that can hold that kind, ending in two null pointers.
#ifndef QUIBBEDIT_FILEEXTPROVIDER_H
#define QUIBBEDIT_FILEEXTPROVIDER_H

#include <memory>
#include <vector>

class FileExtProvider
{
public:
	// The list kinds, numbered as the archive hints.
	enum ExtensionTypes
	{
		ExtensionTypeModules = 1,
		ExtensionTypeInstruments = 2,
		ExtensionTypeSamples = 3,
		ExtensionTypePatterns = 4,
		ExtensionTypeTracks = 5
	};

	enum ModuleExtensions
	{
		ModuleExtension669,
		ModuleExtensionAMF,
		ModuleExtensionAMS,
		ModuleExtensionCBA,
		ModuleExtensionDBM,
		ModuleExtensionDIGI,
		ModuleExtensionDSM,
		ModuleExtensionDTM,
		ModuleExtensionFAR,
		ModuleExtensionGDM,
		ModuleExtensionGMC,
		ModuleExtensionIMF,
		ModuleExtensionIT,
		ModuleExtensionMDL,
		ModuleExtensionMOD,
		ModuleExtensionMTM,
		ModuleExtensionMXM,
		ModuleExtensionOKT,
		ModuleExtensionPLM,
		ModuleExtensionPSM,
		ModuleExtensionPTM,
		ModuleExtensionS3M,
		ModuleExtensionSTM,
		ModuleExtensionULT,
		ModuleExtensionUNI,
		ModuleExtensionXM,
		ModuleExtensionLAST
	};

	enum InstrumentExtensions
	{
		InstrumentExtensionXI,
		InstrumentExtensionPAT,
		InstrumentExtensionLAST
	};

	enum SampleExtensions
	{
		SampleExtensionWAV,
		SampleExtensionIFF,
		SampleExtension8SVX,
		SampleExtensionAIF,
		SampleExtensionAIFF,
		SampleExtensionLAST
	};

	enum PatternExtensions
	{
		PatternExtensionXP,
		PatternExtensionLAST
	};

	enum TrackExtensions
	{
		TrackExtensionXT,
		TrackExtensionLAST
	};

	enum ColorExtensions
	{
		ColorExtensionQCT,
		ColorExtensionLAST
	};

	static const char* const moduleExtensions[];
	static const char* const instrumentExtensions[];
	static const char* const sampleExtensions[];
	static const char* const patternExtensions[];
	static const char* const trackExtensions[];
	static const char* const colorExtensions[];

	static const char* getModuleExtension(ModuleExtensions row) { return moduleExtensions[row * 2]; }
	static const char* getModuleDescription(ModuleExtensions row) { return moduleExtensions[row * 2 + 1]; }
	static const char* getInstrumentExtension(InstrumentExtensions row) { return instrumentExtensions[row * 2]; }
	static const char* getInstrumentDescription(InstrumentExtensions row) { return instrumentExtensions[row * 2 + 1]; }
	static const char* getSampleExtension(SampleExtensions row) { return sampleExtensions[row * 2]; }
	static const char* getSampleDescription(SampleExtensions row) { return sampleExtensions[row * 2 + 1]; }
	static const char* getPatternExtension(PatternExtensions row) { return patternExtensions[row * 2]; }
	static const char* getPatternDescription(PatternExtensions row) { return patternExtensions[row * 2 + 1]; }
	static const char* getTrackExtension(TrackExtensions row) { return trackExtensions[row * 2]; }
	static const char* getTrackDescription(TrackExtensions row) { return trackExtensions[row * 2 + 1]; }
	static const char* getColorExtension(ColorExtensions row) { return colorExtensions[row * 2]; }
	static const char* getColorDescription(ColorExtensions row) { return colorExtensions[row * 2 + 1]; }

	// The lists below belong to the provider and stay valid until it builds
	// its next list or is destroyed.
	const char* const* getModuleExtensions() { return fillList(moduleExtensions, ExtensionTypeModules); }
	const char* const* getInstrumentExtensions() { return fillList(instrumentExtensions, ExtensionTypeInstruments); }
	const char* const* getSampleExtensions() { return fillList(sampleExtensions, ExtensionTypeSamples); }
	const char* const* getPatternExtensions() { return fillList(patternExtensions, ExtensionTypePatterns); }
	const char* const* getTrackExtensions() { return fillList(trackExtensions, ExtensionTypeTracks); }
	// The colour-file table itself: no archive holds colour files.
	static const char* const* getColorExtensions() { return colorExtensions; }

	// Copies of the table's texts, then of the archive pairs serving `kind`,
	// then two null pointers.
	const char* const* fillList(const char* const* table, ExtensionTypes kind);

private:
	std::vector<std::unique_ptr<char[]>> texts;
	std::vector<const char*> list;

	void addCopy(const char* text);
};

#endif
