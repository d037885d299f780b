#pragma once

// libisofs asks a file's stream for 2 KiB at a time; its own file stream makes that a read
// system call each, and each block then wakes the thread that takes the image. This stream
// reads the file a mebibyte at a time and hands the blocks out of its buffer.

#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct iso_stream IsoStream;

// A stream of the regular file at `path`, whose `info` (stat, links followed) gives the size and
// identity the image records. Returns 1 and the stream with one reference, or a libisofs error
// code (< 0). Written in C: libisofs declares its stream structure for C alone.
int NewBufferedFileStream(const char* path, const struct stat* info, IsoStream** stream);

#ifdef __cplusplus
}
#endif
