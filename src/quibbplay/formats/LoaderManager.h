// The ordered registry of module readers. A manager lives for one load or
// identification; the first reader in trial order that recognises a header
// wins, so the order is part of the file-format behaviour.
#ifndef QUIBBPLAY_LOADERMANAGER_H
#define QUIBBPLAY_LOADERMANAGER_H

#include "quibbplay/model/XModule.h"

class XModule::LoaderManager
{
public:
	struct TLoaderInfo
	{
		LoaderInterface* loader;
		ModuleTypes moduleType;
	};

	LoaderManager();
	~LoaderManager();

	LoaderManager(const LoaderManager&) = delete;
	LoaderManager& operator=(const LoaderManager&) = delete;

	void registerLoader(LoaderInterface* loader, ModuleTypes type);
	TLoaderInfo* getFirstLoaderInfo();
	TLoaderInfo* getNextLoaderInfo();

	// The first entry whose reader accepts the header, or null.
	TLoaderInfo* findLoader(const qb_ubyte* header, const char** name = nullptr);

private:
	static constexpr qb_sint32 CAPACITY_STEP = 16;

	TLoaderInfo* entries;
	qb_sint32 entryCount;
	qb_sint32 capacity;
	qb_sint32 current;
};

#endif
