#pragma once

#include <QString>
#include <memory>

typedef struct _CdIo CdIo_t;

namespace audio::cd {

struct CdioDestroy
{
    void operator()(CdIo_t* cdio) const;
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioDestroy>;

// A drive node or an image file opened by libcdio with the driver it needs; empty on failure.
CdioHandle OpenCdio(const QString& device);

// libcdio prints warnings of its own to stderr (an image's odd line, a drive without a disc);
// the program reports what matters itself, so only libcdio's errors stay.
void QuietCdioLog();

} // namespace audio::cd
