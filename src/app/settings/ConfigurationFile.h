// The configuration file: the stored form of the whole settings database.
// Start-up reads it over a copy of the built-in settings, so that a file
// that is absent or damaged leaves them in force; shut-down writes the
// whole database back without ever leaving a half-written file.
#ifndef TRACKER_CONFIGURATIONFILE_H
#define TRACKER_CONFIGURATIONFILE_H

#include "app/settings/TrackerSettingsDatabase.h"

#include <string>

class ConfigurationFile
{
public:
	// The path of System::getConfigFileName by default.
	ConfigurationFile();
	explicit ConfigurationFile(const std::string& path);

	const std::string& getPath() const { return path; }
	// Whether there is a file (or anything else) at the path.
	bool exists() const;

	// The settings with the file read over a copy of them: the file's keys
	// replace values in place, keys they lack are appended. Without a
	// readable file, the settings as given. A damaged file is reported
	// once on standard error and in `message` and left alone; the settings
	// as given are returned.
	TrackerSettingsDatabase read(const TrackerSettingsDatabase& settings, std::string& message) const;

	// Writes the whole database; a symbolic link is written through to its
	// target. With keepOld, the file written over stays as "<path>.bad"
	// (a damaged file is not lost to the new one). On failure the previous
	// file stays as it was, `message` names the file and the result is
	// false.
	bool write(TrackerSettingsDatabase& database, std::string& message, bool keepOld = false) const;
	std::string keptPath() const { return path + ".bad"; }

private:
	std::string path;

	std::string reportDamaged() const;
	std::string writeTarget() const;
};

#endif
