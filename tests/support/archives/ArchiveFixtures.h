// Members for archive tests (a small M.K. module and a text file) and the
// archives made of them at test time by Debian's tools.
#ifndef QUIBBTESTS_ARCHIVEFIXTURES_H
#define QUIBBTESTS_ARCHIVEFIXTURES_H

#include "support/files/TempDirectory.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A 4-channel "M.K." module titled "tune", below 16384 bytes.
std::vector<uint8_t> tuneModule();
// Plain text that identifies as nothing.
std::vector<uint8_t> readmeText();

// Runs `command` in `directory` quietly; whether it succeeded.
bool runIn(const TempDirectory& directory, const std::string& command);
// Whether a program can be run.
bool toolAvailable(const std::string& program);

// Writes a ZIP archive with Python's zipfile storing the members under the
// given names exactly as given (deflated); whether it worked.
bool pythonZip(const std::string& archive, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);

#endif
