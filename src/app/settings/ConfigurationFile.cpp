/*
 * Reads the settings database from one path and writes it back through SafeSave. The temporary
 * file is committed only after the whole database has serialized into it. read works on a copy, so
 * a failed parse returns the given settings as they were. write resolves a symbolic link first.
 * With keepOld it moves the existing file aside just before the commit and puts it back if the
 * commit fails. Failures reach the caller as false or as a message; a damaged file is also
 * printed.
 */
#include "app/settings/ConfigurationFile.h"

#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"
#include "base/System.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
	// The old file goes aside only once the new one is complete, and comes
	// back when the new one cannot take its place.
	bool commitKeepingOld(SafeSave& save, XMFile& file, const std::string& target, const std::string& kept)
	{
		// The old file is moved aside before the commit, so the commit never writes over it. If it
		// cannot be moved, nothing is committed.
		if (std::rename(target.c_str(), kept.c_str()) != 0)
			return false;
		if (save.commit(file))
			return true;
		std::rename(kept.c_str(), target.c_str());
		return false;
	}
}

ConfigurationFile::ConfigurationFile() :
	ConfigurationFile(System::getConfigFileName())
{
}

ConfigurationFile::ConfigurationFile(const std::string& path) :
	path(path)
{
}

bool ConfigurationFile::exists() const
{
	struct stat status;
	// lstat does not follow a link, so a link whose target is gone still counts as present.
	return lstat(path.c_str(), &status) == 0;
}

TrackerSettingsDatabase ConfigurationFile::read(const TrackerSettingsDatabase& settings, std::string& message) const
{
	message.clear();
	TrackerSettingsDatabase result(settings);
	{
		XMFile file(path.c_str());
		// A file that cannot be opened counts as absent. The copy, still equal to the given
		// settings, is returned with an empty message.
		if (!file.isOpen() || result.serialize(file))
			return result;
	}
	message = reportDamaged();
	return settings;
}

std::string ConfigurationFile::reportDamaged() const
{
	std::string text = "Configuration file " + path + " is damaged; the built-in settings are used (the file will be kept as "
		+ keptPath() + ").";
	fprintf(stderr, "%s\n", text.c_str());
	return text;
}

std::string ConfigurationFile::writeTarget() const
{
	// A linked dotfile stays linked: the file it points at is replaced.
	char* resolved = realpath(path.c_str(), nullptr);
	// When realpath fails, for example because nothing exists at the path yet, the path is used as
	// it stands.
	if (!resolved)
		return path;
	std::string target(resolved);
	free(resolved);
	return target;
}

bool ConfigurationFile::write(TrackerSettingsDatabase& database, std::string& message, bool keepOld) const
{
	message.clear();
	std::string target = writeTarget();
	SafeSave save(target.c_str());
	if (save.tempPath())
	{
		XMFile file(save.tempPath(), true);
		if (file.isOpen() && database.serialize(file)
		    && (keepOld ? commitKeepingOld(save, file, target, keptPath()) : save.commit(file)))
			return true;
	}
	message = "The configuration file " + path + " could not be written; the settings were not saved.";
	return false;
}
