#include "compression/ZipExtractor.h"

#include "compression/CappedOutput.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <zzip/lib.h>
#include <zzip/plugin.h>
#include <zzip/zzip.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	constexpr int NO_HANDLE = -1;
	constexpr qb_sint64 MAX_SEEK_TARGET = 0xFFFFFFFFll;

	// zziplib passes handles as int, too narrow for a pointer: open files live
	// in this table and a handle is their slot number plus one, so 0 and −1
	// are never issued.
	std::vector<XMFile*> openFiles;

	XMFile* fileOf(int handle)
	{
		if (handle < 1 || (size_t)handle > openFiles.size())
			return nullptr;
		return openFiles[(size_t)handle - 1];
	}

	int Myopen(zzip_char_t* name, int, ...)
	{
		// Archives are only read, whatever zziplib asks for.
		std::unique_ptr<XMFile> file(new XMFile(name, false));
		if (!file->isOpen())
			return NO_HANDLE;
		for (size_t slot = 0; slot < openFiles.size(); slot++)
			if (openFiles[slot] == nullptr)
			{
				openFiles[slot] = file.release();
				return (int)slot + 1;
			}
		openFiles.push_back(file.get());
		file.release();
		return (int)openFiles.size();
	}

	int Myclose(int handle)
	{
		XMFile* file = fileOf(handle);
		if (file == nullptr)
			return handle;
		delete file;
		openFiles[(size_t)handle - 1] = nullptr;
		return 0;
	}

	zzip_ssize_t Myread(int handle, void* buffer, zzip_size_t count)
	{
		XMFile* file = fileOf(handle);
		if (file == nullptr)
			return NO_HANDLE;
		return file->read(buffer, 1, (qb_sint32)std::min<zzip_size_t>(count, INT_MAX));
	}

	zzip_off_t Mylseek(int handle, zzip_off_t offset, int whence)
	{
		XMFile* file = fileOf(handle);
		if (file == nullptr)
			return NO_HANDLE;
		qb_sint64 target = (qb_sint64)offset;
		if (whence == SEEK_CUR)
			target += file->pos();
		else if (whence == SEEK_END)
			target += file->size();
		if (target < 0 || target > MAX_SEEK_TARGET)
			return NO_HANDLE;
		file->seek(target);
		return (zzip_off_t)file->pos();
	}

	zzip_off_t Myfsize(int handle)
	{
		XMFile* file = fileOf(handle);
		if (file == nullptr)
			return NO_HANDLE;
		return (zzip_off_t)file->size();
	}

	zzip_plugin_io_handlers& xmFileIo()
	{
		static zzip_plugin_io_handlers io;
		static bool ready = false;
		if (!ready)
		{
			zzip_init_io(&io, 0);
			io.fd.open = Myopen;
			io.fd.close = Myclose;
			io.fd.read = Myread;
			io.fd.seeks = Mylseek;
			io.fd.filesize = Myfsize;
			ready = true;
		}
		return io;
	}

	struct DirCloser
	{
		void operator()(ZZIP_DIR* dir) const { zzip_dir_close(dir); }
	};
	struct FileCloser
	{
		void operator()(ZZIP_FILE* file) const { zzip_file_close(file); }
	};
	using DirPtr = std::unique_ptr<ZZIP_DIR, DirCloser>;
	using FilePtr = std::unique_ptr<ZZIP_FILE, FileCloser>;

	// A failed read counts as nothing read.
	qb_uint32 readMember(ZZIP_FILE* member, qb_ubyte* buffer, qb_uint32 count)
	{
		const zzip_ssize_t got = zzip_file_read(member, buffer, count);
		return got > 0 ? (qb_uint32)got : 0;
	}

	// Writes the bytes already read, then the rest of the member in
	// buffer-sized pieces; a read error fails the copy as a write error does.
	bool copyMember(ZZIP_FILE* member, qb_ubyte* buffer, qb_uint32 firstCount, const SYSCHAR* outFilename)
	{
		CappedOutput out(outFilename);
		zzip_ssize_t got = firstCount;
		while (got > 0 && out.write(buffer, (qb_uint32)got))
			got = zzip_file_read(member, buffer, ZipExtractor::BUFFER_SIZE);
		return out.close() && got == 0;
	}
}

ZipExtractor::ZipExtractor(const SYSCHAR* path) : path(path) {}

qb_uint32 ZipExtractor::openHandleCount()
{
	qb_uint32 count = 0;
	for (XMFile* file : openFiles)
		count += file != nullptr ? 1 : 0;
	return count;
}

bool ZipExtractor::parseZip(qb_sint32& result, bool extract, const SYSCHAR* outFilename)
{
	zzip_plugin_io_handlers& io = xmFileIo();
	const int handle = Myopen(path, 0);
	if (handle == NO_HANDLE)
	{
		result = ResultCannotOpen;
		return false;
	}
	zzip_error_t error = ZZIP_NO_ERROR;
	// When this fails zziplib has closed the handle already.
	DirPtr dir(zzip_dir_fdopen_ext_io(handle, &error, nullptr, &io));
	if (!dir)
	{
		result = ResultNotZip;
		return false;
	}
	ZZIP_DIRENT entry;
	if (!zzip_dir_read(dir.get(), &entry))
	{
		result = ResultNoEntries;
		return false;
	}
	do
	{
		// Memory running out is no answer about the archive: it throws, for
		// the caller's entry point to answer.
		std::unique_ptr<qb_ubyte[]> buffer(new qb_ubyte[BUFFER_SIZE]());
		FilePtr member(zzip_file_open(dir.get(), entry.d_name, 0));
		if (!member)
		{
			result = ResultMemberUnopenable;
			return false;
		}
		const qb_uint32 count = readMember(member.get(), buffer.get(), BUFFER_SIZE);
		if (XModule::identifyModule(buffer.get()) != nullptr)
		{
			if (extract && !copyMember(member.get(), buffer.get(), count, outFilename))
			{
				result = ResultWriteError;
				return false;
			}
			result = ResultSuccess;
			return true;
		}
	} while (zzip_dir_read(dir.get(), &entry));
	result = ResultNoModule;
	return false;
}
