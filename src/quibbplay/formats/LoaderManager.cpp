/*
 * Keeps an ordered registry of module readers, each owned together with the module type it
 * produces, and finds the first reader that accepts a file's header. The constructor registers
 * every reader once, in a fixed trial order. getFirstLoaderInfo and getNextLoaderInfo walk the
 * list through the single cursor `current`, which is -1 whenever no walk is active. findLoader
 * drives that same cursor, so calling it during an outside walk restarts that walk and then ends
 * it.
 */
#include "quibbplay/formats/LoaderManager.h"

#include "quibbplay/formats/669/Loader669.h"
#include "quibbplay/formats/amf/LoaderAMF_1.h"
#include "quibbplay/formats/amf/LoaderAMF_2.h"
#include "quibbplay/formats/ams/LoaderAMSv1.h"
#include "quibbplay/formats/ams/LoaderAMSv2.h"
#include "quibbplay/formats/cba/LoaderCBA.h"
#include "quibbplay/formats/dbm/LoaderDBM.h"
#include "quibbplay/formats/digi/LoaderDIGI.h"
#include "quibbplay/formats/dsm/LoaderDSMv1.h"
#include "quibbplay/formats/dsm/LoaderDSMv2.h"
#include "quibbplay/formats/dsm/LoaderDSm.h"
#include "quibbplay/formats/dtm/LoaderDTM_1.h"
#include "quibbplay/formats/dtm/LoaderDTM_2.h"
#include "quibbplay/formats/far/LoaderFAR.h"
#include "quibbplay/formats/gdm/LoaderGDM.h"
#include "quibbplay/formats/gmc/LoaderGMC.h"
#include "quibbplay/formats/imf/LoaderIMF.h"
#include "quibbplay/formats/it/LoaderIT.h"
#include "quibbplay/formats/mdl/LoaderMDL.h"
#include "quibbplay/formats/mod/LoaderMOD.h"
#include "quibbplay/formats/mtm/LoaderMTM.h"
#include "quibbplay/formats/mxm/LoaderMXM.h"
#include "quibbplay/formats/okt/LoaderOKT.h"
#include "quibbplay/formats/plm/LoaderPLM.h"
#include "quibbplay/formats/psm/LoaderPSMv1.h"
#include "quibbplay/formats/psm/LoaderPSMv2.h"
#include "quibbplay/formats/ptm/LoaderPTM.h"
#include "quibbplay/formats/s3m/LoaderS3M.h"
#include "quibbplay/formats/sfx/LoaderSFX.h"
#include "quibbplay/formats/stm/LoaderSTM.h"
#include "quibbplay/formats/ult/LoaderULT.h"
#include "quibbplay/formats/uni/LoaderUNI.h"
#include "quibbplay/formats/xm/LoaderXM.h"

// Loader must be default-constructible and convertible to LoaderInterface. Several readers share
// one ModuleTypes value (AMF, AMS, DSM, PSM), so the type alone does not tell which reader
// matched.
template <class Loader>
void XModule::LoaderManager::registerLoader(ModuleTypes type)
{
	entries.push_back({std::unique_ptr<LoaderInterface>(new Loader()), type});
}

// Starting at -1 makes getNextLoaderInfo return null until getFirstLoaderInfo has begun a walk.
XModule::LoaderManager::LoaderManager() :
	current(-1)
{
	// Trial order. A reader goes in at its fixed position once it exists:
	// 669, AMF_1, AMF_2, AMSv1, AMSv2, CBA, DBM, DIGI, DSMv1, DSMv2, DSm,
	// DTM_1, DTM_2, FAR, GDM, IMF, IT, MDL, MTM, MXM, OKT, PLM, PSMv1, PSMv2,
	// PTM, S3M, STM, SFX, UNI, ULT, XM, GMC, MOD.
	registerLoader<Loader669>(ModuleType_669);
	// AMF_1 and AMF_2 yield the same type, and whichever accepts first decides how the file is
	// read, so swapping them can change which reader handles a file.
	registerLoader<LoaderAMF_1>(ModuleType_AMF);
	registerLoader<LoaderAMF_2>(ModuleType_AMF);
	registerLoader<LoaderAMSv1>(ModuleType_AMS);
	registerLoader<LoaderAMSv2>(ModuleType_AMS);
	registerLoader<LoaderCBA>(ModuleType_CBA);
	registerLoader<LoaderDBM>(ModuleType_DBM);
	registerLoader<LoaderDIGI>(ModuleType_DIGI);
	registerLoader<LoaderDSMv1>(ModuleType_DSM);
	registerLoader<LoaderDSMv2>(ModuleType_DSM);
	registerLoader<LoaderDSm>(ModuleType_DSm);
	registerLoader<LoaderDTM_1>(ModuleType_DTM_1);
	registerLoader<LoaderDTM_2>(ModuleType_DTM_2);
	registerLoader<LoaderFAR>(ModuleType_FAR);
	registerLoader<LoaderGDM>(ModuleType_GDM);
	registerLoader<LoaderIMF>(ModuleType_IMF);
	registerLoader<LoaderIT>(ModuleType_IT);
	registerLoader<LoaderMDL>(ModuleType_MDL);
	registerLoader<LoaderMTM>(ModuleType_MTM);
	registerLoader<LoaderMXM>(ModuleType_MXM);
	registerLoader<LoaderOKT>(ModuleType_OKT);
	registerLoader<LoaderPLM>(ModuleType_PLM);
	registerLoader<LoaderPSMv1>(ModuleType_PSM);
	registerLoader<LoaderPSMv2>(ModuleType_PSM);
	registerLoader<LoaderPTM>(ModuleType_PTM);
	registerLoader<LoaderS3M>(ModuleType_S3M);
	registerLoader<LoaderSTM>(ModuleType_STM);
	registerLoader<LoaderSFX>(ModuleType_SFX);
	registerLoader<LoaderUNI>(ModuleType_UNI);
	registerLoader<LoaderULT>(ModuleType_ULT);
	registerLoader<LoaderXM>(ModuleType_XM);
	registerLoader<LoaderGMC>(ModuleType_GMC);
	// MOD is tried last: a header that any earlier reader accepts never reaches it.
	registerLoader<LoaderMOD>(ModuleType_MOD);
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::getFirstLoaderInfo()
{
	if (entries.empty())
		return nullptr;
	current = 0;
	return &entries[0];
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::getNextLoaderInfo()
{
	// With the 33 registered readers, current 32 gives 33 >= 33, so null is returned and the
	// cursor goes back to -1.
	if (current < 0 || current + 1 >= (qb_sint32)entries.size())
	{
		current = -1;
		return nullptr;
	}
	return &entries[++current];
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::findLoader(const qb_ubyte* header, const char** name)
{
	for (TLoaderInfo* info = getFirstLoaderInfo(); info; info = getNextLoaderInfo())
	{
		// A non-null name means the reader accepts the header. The first acceptance ends the
		// search with `current` left at that entry; no acceptance leaves it at -1.
		const char* found = info->loader->identifyModule(header);
		if (found)
		{
			// The name is optional, and when nothing matches *name keeps whatever the caller set.
			if (name)
				*name = found;
			return info;
		}
	}
	return nullptr;
}
