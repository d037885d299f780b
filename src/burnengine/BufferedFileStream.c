#include "burnengine/BufferedFileStream.h"

#include <stdint.h>
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum
{
    kBufferBytes = 1 << 20,
    // The identity libisofs compares streams by (hard links share their contents); any number
    // not among libisofs' own file system ids.
    kFileSystemId = 0x56495245,
};

typedef struct
{
    char* path;
    off_t size; // when the file was added
    dev_t device;
    ino_t inode;
    int fd;
    char* buffer;
    size_t filled, taken;
} BufferedFile;

static int Open(IsoStream* stream)
{
    BufferedFile* file = stream->data;
    if (file->fd >= 0) return ISO_FILE_ERROR;
    file->fd = open(file->path, O_RDONLY | O_CLOEXEC);
    if (file->fd < 0) return errno == EACCES ? ISO_FILE_ACCESS_DENIED : ISO_FILE_ERROR;
    struct stat now;
    file->buffer = malloc(kBufferBytes);
    if (!file->buffer || fstat(file->fd, &now) != 0) {
        const int failure = file->buffer ? ISO_FILE_ERROR : ISO_OUT_OF_MEM;
        free(file->buffer);
        file->buffer = NULL;
        close(file->fd);
        file->fd = -1;
        return failure;
    }
    file->filled = file->taken = 0;
    // As libisofs' own file stream: 2 when the file grew (it is cut), 3 when it shrank (padded).
    if (now.st_size == file->size) return 1;
    return now.st_size > file->size ? 2 : 3;
}

static int Close(IsoStream* stream)
{
    BufferedFile* file = stream->data;
    if (file->fd < 0) return ISO_FILE_ERROR;
    close(file->fd);
    file->fd = -1;
    free(file->buffer);
    file->buffer = NULL;
    return 1;
}

static off_t Size(IsoStream* stream)
{
    return ((BufferedFile*)stream->data)->size;
}

static int Read(IsoStream* stream, void* to, size_t count)
{
    BufferedFile* file = stream->data;
    if (file->fd < 0) return ISO_FILE_ERROR;
    if (file->taken == file->filled) {
        ssize_t got;
        do
            got = read(file->fd, file->buffer, kBufferBytes);
        while (got < 0 && errno == EINTR);
        if (got < 0) return ISO_FILE_READ_ERROR;
        file->filled = (size_t)got;
        file->taken = 0;
        if (got == 0) return 0;
    }
    size_t n = file->filled - file->taken;
    if (n > count) n = count;
    memcpy(to, file->buffer + file->taken, n);
    file->taken += n;
    return (int)n;
}

static int Repeatable(IsoStream* stream)
{
    (void)stream;
    return 1;
}

static void Identity(IsoStream* stream, unsigned int* fs_id, dev_t* dev_id, ino_t* ino_id)
{
    const BufferedFile* file = stream->data;
    *fs_id = kFileSystemId;
    *dev_id = file->device;
    *ino_id = file->inode;
}

static void Free(IsoStream* stream)
{
    BufferedFile* file = stream->data;
    if (file->fd >= 0) Close(stream);
    free(file->path);
    free(file);
}

static IsoStreamIface bufferedFileClass = {
    0,          {'v', 'b', 'u', 'f'},
    Open,       Close,
    Size,       Read,
    Repeatable, Identity,
    Free,       NULL,
    NULL,       NULL,
    NULL,
};

int NewBufferedFileStream(const char* path, const struct stat* info, IsoStream** stream)
{
    IsoStream* made = malloc(sizeof *made);
    BufferedFile* file = calloc(1, sizeof *file);
    char* copy = strdup(path);
    if (!made || !file || !copy) {
        free(made);
        free(file);
        free(copy);
        return ISO_OUT_OF_MEM;
    }
    file->path = copy;
    file->size = info->st_size;
    file->device = info->st_dev;
    file->inode = info->st_ino;
    file->fd = -1;
    made->class = &bufferedFileClass;
    made->refcount = 1;
    made->data = file;
    *stream = made;
    return 1;
}
