#include "TailedSongs.h"

#include "PTMBuilder.h"

#include "support/files/TempDirectory.h"

#include <algorithm>

#include <unistd.h>

namespace
{
	// An "M.K." file of 8-channel patterns is told from a 4-channel one by
	// its exact size alone: with a tail it is a 4-channel file, as other
	// players read it too.
	const char* const TOLD_BY_ITS_SIZE = "MOD M.K. 8 channels";

	// A PolyTracker song whose samples have no data: its last pattern runs
	// to the end of the file.
	ReaderFixture ptmWithoutSampleData()
	{
		PTMBuilder ptm;
		ptm.channels = 2;
		ptm.orders = {0, 1};
		PTMSampleSpec none;
		none.kind = 0;
		ptm.samples.push_back(none);
		for (int p = 0; p < 2; p++)
		{
			S3MPatternSpec pattern;
			pattern.packed = PTMBuilder::pack({s3mEvent(p, 0, 30 + p, 1), s3mEvent(63, 1, 40, 1, 32, 0x0A, 0x12)});
			ptm.patterns.push_back(pattern);
		}
		return {"PTM without sample data", "PTM", ptm.build(), ptm.sizeFields()};
	}

	// An MXM song whose 8-bit area is stated empty: its samples' positions
	// lie past it, so both areas run to the end of the file.
	ReaderFixture mxmAreasToTheEnd()
	{
		const size_t BYTES8_AT = 32;
		std::vector<uint8_t> bytes = readerFixtureBytes("MXM with positions");
		putField(bytes, BYTES8_AT, 0, 4);
		return {"MXM with areas to the end", "MXM", bytes, {}};
	}

	// Songs whose last part runs to the end of the file.
	std::vector<ReaderFixture> openEndedSongs(const std::string& format)
	{
		if (format == "PTM")
			return {ptmWithoutSampleData()};
		if (format == "MXM")
			return {mxmAreasToTheEnd()};
		return {};
	}
}

const std::vector<std::string>& tailedFormats()
{
	static const std::vector<std::string> formats = {
		"669", "AMF_1", "AMF_2", "AMSv1", "AMSv2", "CBA", "DBM", "DIGI", "DSMv1", "DSMv2", "DSm", "DTM_1", "DTM_2", "FAR", "GDM",
		"IMF", "IT", "MDL", "MTM", "MXM", "OKT", "PLM", "PSMv1", "PSMv2", "PTM", "S3M", "STM", "SFX", "UNI",
		"ULT", "XM", "GMC", "MOD", "M15",
	};
	return formats;
}

std::vector<ReaderFixture> fixturesOf(const std::string& format)
{
	std::vector<ReaderFixture> found;
	// Every fixture: the titled AMF songs are the ones met in the wild.
	for (ReaderFixture& fixture : everyFixture())
	{
		if (fixture.format && format == fixture.format && fixture.name != TOLD_BY_ITS_SIZE)
			found.push_back(std::move(fixture));
	}
	for (ReaderFixture& song : openEndedSongs(format))
		found.push_back(std::move(song));
	return found;
}

ReaderFixture sizeFieldFixture(const std::string& format)
{
	std::vector<ReaderFixture> fixtures = fixturesOf(format);
	const auto most = std::max_element(fixtures.begin(), fixtures.end(), [](const ReaderFixture& a, const ReaderFixture& b) {
		return a.sizeFields.size() < b.sizeFields.size();
	});
	return std::move(*most);
}

std::vector<uint32_t> extremesOf(const FieldLocation& field)
{
	const int unused = 32 - 8 * field.width;
	return {0x7FFFFFFFu >> unused, 0xFFFFFFFFu >> unused};
}

bool writeWithTail(const std::string& path, const std::vector<uint8_t>& bytes, qb_uint64 tail)
{
	TempDirectory::writeFile(path, std::vector<qb_ubyte>(bytes.begin(), bytes.end()));
	return ::truncate(path.c_str(), (off_t)(bytes.size() + tail)) == 0;
}
