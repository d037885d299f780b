#pragma once

#include "burnengine/DataTree.h"
#include "burnengine/FoxBurnerApi.h"

#include <cstdint>
#include <string>
#include <vector>

struct burn_source;
struct iso_data_source;
struct Iso_Image;

namespace burnengine {

// How one data session is laid out. With `previous` set, the tree of the session starting at
// block `previousStart` is imported first, so the new session lists the old files beside the new
// ones (a file of the same name is replaced by the new one).
struct IsoSessionSpec
{
    const DataTree* tree = nullptr;
    std::string volumeLabel;
    bool joliet = true;
    FoxIsoInfo ids{};
    iso_data_source* previous = nullptr;
    uint32_t previousStart = 0;
    // Block where the session will start on the medium.
    uint32_t startBlock = 0;
    // For a medium without a table of contents (an image file): libisofs also gives the 64 KiB
    // at its start that point readers to this session.
    bool wantHead = false;
};

// What a session of `tree` is to hold: the label, file system choice and identifiers of a burn.
IsoSessionSpec SessionSpec(const DataTree* tree, const FoxOptions& options, const FoxIsoInfo& ids);

// One data session built with libisofs: the byte stream of the session, generated on a thread of
// libisofs while it is read. Threads: the owner reads the stream on one thread; Cancel may come
// from another (libisofs' cancel is made for that).
class IsoSession
{
public:
    IsoSession() = default;
    ~IsoSession();
    IsoSession(const IsoSession&) = delete;
    IsoSession& operator=(const IsoSession&) = delete;

    // 0 or an engine error code, with libisofs' reason in `detail`.
    int32_t Build(const IsoSessionSpec& spec, std::string* detail);
    int64_t Bytes() const;
    // The stream for libburn; the session keeps its own reference.
    burn_source* Source() const { return source_; }
    // Reads the next bytes of the stream; false at an error. `size` is a multiple of 2048.
    bool Read(unsigned char* buffer, int size);
    void Cancel();
    // Valid after the whole stream has been read.
    const std::vector<uint8_t>& Head() const { return head_; }

private:
    Iso_Image* image_ = nullptr;
    burn_source* source_ = nullptr;
    std::vector<uint8_t> head_;
};

// Starts libisofs once per process.
bool EnsureIsoLibrary();
// A reason text for a libisofs result code.
std::string IsoErrorText(int result);

} // namespace burnengine
