/*
 * Holds the static extension and description tables, and builds, per file kind, a null-terminated
 * list of string copies extended with the archive formats a Decompressor reports for that kind.
 * The copies and the pointer list live in the provider's two vectors. Each fillList call rebuilds
 * both, so a list returned earlier is invalid after the next call.
 */
#include "editing/FileExtProvider.h"

#include "compression/Decompressor.h"

#include <cstring>

// Extension then description, in ModuleExtensions order, because the getters index at row*2 and
// row*2+1. Two null pointers end the table.
const char* const FileExtProvider::moduleExtensions[] = {
	"669", "Composer669",
	"amf", "Asylum Music Format",
	"ams", "Velvet Studio/Extreme Tracker",
	"cba", "CBA Module",
	"dbm", "Digibooster Pro",
	"digi", "Digibooster",
	"dsm", "Digisound Interface Kit/Dynamic Studio",
	"dtm", "Digital Tracker/Digitrekker",
	"far", "Farandole Composer",
	"gdm", "General Digimusic",
	"gmc", "Game Music Creator",
	"imf", "Imago Orpheus",
	"it", "Impulse Tracker",
	"mdl", "Digitrakker",
	"mod", "Protracker",
	"mtm", "Multitracker",
	"mxm", "Cubic Tiny XM",
	"okt", "Oktalyzer",
	"plm", "DisorderTracker",
	"psm", "Epic Megagames MASI",
	"ptm", "Polytracker",
	"s3m", "Screamtracker 3",
	"stm", "Screamtracker 2",
	"ult", "Ultratracker",
	"uni", "MikMod",
	"xm", "Fasttracker 2",
	nullptr, nullptr};

const char* const FileExtProvider::instrumentExtensions[] = {
	"xi", "FT2 Instruments",
	"pat", "GUS Patches",
	nullptr, nullptr};

const char* const FileExtProvider::sampleExtensions[] = {
	"wav", "WAV uncompressed",
	"iff", "IFF (un)compressed",
	"8svx", "IFF (un)compressed",
	"aif", "Apple AIFF uncompressed",
	"aiff", "Apple AIFF uncompressed",
	nullptr, nullptr};

const char* const FileExtProvider::patternExtensions[] = {"xp", "FT2 Pattern", nullptr, nullptr};

const char* const FileExtProvider::trackExtensions[] = {"xt", "FT2 Track", nullptr, nullptr};

const char* const FileExtProvider::colorExtensions[] = {"qct", "QuibbTracker colors", nullptr, nullptr};

void FileExtProvider::addCopy(const char* text)
{
	const size_t size = strlen(text) + 1;
	// The copy is owned by texts and list only points into it, so clearing texts in fillList frees
	// everything an earlier list pointed at.
	texts.emplace_back(new char[size]);
	memcpy(texts.back().get(), text, size);
	list.push_back(texts.back().get());
}

const char* const* FileExtProvider::fillList(const char* const* table, ExtensionTypes kind)
{
	texts.clear();
	list.clear();
	// Stops at the first null entry, which is the terminating pair.
	for (; *table != nullptr; table++)
		addCopy(*table);
	// ExtensionTypes values are numbered to match the archive hints, so the cast selects the
	// matching hint.
	const DecompressorBase::Hints hint = static_cast<DecompressorBase::Hints>(kind);
	Decompressor decompressor("");
	if (decompressor.doesServeHint(hint))
	{
		const UxSimpleVector<Descriptor>& descriptors = decompressor.getDescriptors(hint);
		for (ux_int32 i = 0; i < descriptors.size(); i++)
		{
			addCopy(descriptors.get(i)->extension);
			addCopy(descriptors.get(i)->description);
		}
	}
	// Two nulls end the list, in the same layout as the static tables.
	list.push_back(nullptr);
	list.push_back(nullptr);
	return list.data();
}
