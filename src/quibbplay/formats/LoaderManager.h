// The ordered registry of module readers. A manager lives for one load or
// identification; the first reader in trial order that recognises a header
// wins, so the order is part of the file-format behaviour.
#ifndef QUIBBPLAY_LOADERMANAGER_H
#define QUIBBPLAY_LOADERMANAGER_H

#include "quibbplay/model/XModule.h"

#include <memory>
#include <vector>

class XModule::LoaderManager
{
public:
	struct TLoaderInfo
	{
		std::unique_ptr<LoaderInterface> loader;
		ModuleTypes moduleType;
	};

	LoaderManager();

	LoaderManager(const LoaderManager&) = delete;
	LoaderManager& operator=(const LoaderManager&) = delete;

	TLoaderInfo* getFirstLoaderInfo();
	TLoaderInfo* getNextLoaderInfo();

	// The first entry whose reader accepts the header, or null.
	TLoaderInfo* findLoader(const qb_ubyte* header, const char** name = nullptr);

private:
	// The readers are owned from the moment they exist, so that memory
	// running out while the registry is built loses none.
	std::vector<TLoaderInfo> entries;
	qb_sint32 current;

	template <class Loader>
	void registerLoader(ModuleTypes type);
};

#endif
