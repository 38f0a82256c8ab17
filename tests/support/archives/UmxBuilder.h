// Builds an Unreal package (version 61, as Unreal wrote its music) holding
// one module: the name table, one import naming the class "Music", and one
// export of that class, titled `title`, whose serial data is the empty
// property list, the format name and the module, placed at the package end.
// Players pick their reader by the format name ("MOD", "S3M", "XM", "IT").
#ifndef QUIBBTESTS_UMXBUILDER_H
#define QUIBBTESTS_UMXBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> umxPackage(const std::vector<uint8_t>& module, const std::string& title = "title",
	const std::string& format = "MOD");

#endif
