// Builds an Unreal package (version 61) holding one module: the names
// "Music", "MOD" and a title, and one export whose serial size and offset
// (compact indices) cover the module at the package's end.
#ifndef QUIBBTESTS_UMXBUILDER_H
#define QUIBBTESTS_UMXBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> umxPackage(const std::vector<uint8_t>& module, const std::string& title = "title");

#endif
