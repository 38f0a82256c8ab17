/*
 * Builds the two members that archive tests pack: a one-sample module and a short text file. It
 * also drives outside tools through the shell. runIn and toolAvailable report only whether a
 * command succeeded. pythonZip writes a Python script into a scratch directory and runs it, so
 * each member keeps exactly the name it was given.
 */
#include "ArchiveFixtures.h"

#include "support/formats/ModBuilder.h"
#include "support/formats/SampleTesting.h"

std::vector<uint8_t> tuneModule()
{
	ModBuilder builder;
	builder.title = "tune";
	builder.samples[0] = modSample("beep", 200);
	builder.addPattern().cell(0, 0, 428, 1, 0, 0);
	return builder.build();
}

std::vector<uint8_t> readmeText()
{
	const std::string text = "This archive holds a tune for the tracker.\nNothing else to read here.\n";
	return std::vector<uint8_t>(text.begin(), text.end());
}

bool runIn(const TempDirectory& directory, const std::string& command)
{
	return runQuietly("cd '" + directory.path() + "' && " + command);
}

bool toolAvailable(const std::string& program)
{
	return runQuietly("command -v " + program);
}

bool pythonZip(const std::string& archive, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members)
{
	std::string script = "import zipfile\nz = zipfile.ZipFile('" + archive + "', 'w', zipfile.ZIP_DEFLATED)\n";
	for (const auto& member : members)
	{
		// Each member's bytes are written out as a Python list of decimal numbers, so any byte
		// value survives the trip through the script text.
		script += "z.writestr(zipfile.ZipInfo('" + member.first + "'), bytes([";
		for (uint8_t byte : member.second)
			script += std::to_string(byte) + ",";
		script += "]), zipfile.ZIP_DEFLATED)\n";
	}
	script += "z.close()\n";
	TempDirectory scratch;
	TempDirectory::writeFile(scratch.file("make.py"), std::vector<qb_ubyte>(script.begin(), script.end()));
	return runQuietly("python3 '" + scratch.file("make.py") + "'");
}
