#include "burnengine/IsoSession.h"

#include "burnengine/BufferedFileStream.h"
#include "burnengine/EngineErrors.h"

// libburn is not included here: this file uses libisofs' own copy of struct burn_source.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace burnengine {

namespace {

constexpr size_t kHeadBytes = 64 * 1024;

// A regular file through a stream that reads it in large blocks, with the attributes libisofs'
// own node of it would take from the file; anything else as libisofs adds it.
int AddFile(IsoImage* image, IsoDir* parent, const DataTree::Node& node)
{
    struct stat info
    {
    };
    if (::stat(node.source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return iso_tree_add_new_node(image, parent, node.name.c_str(), node.source.c_str(),
                                     nullptr);
    IsoStream* stream = nullptr;
    int result = NewBufferedFileStream(node.source.c_str(), &info, &stream);
    if (result < 0) return result;
    IsoFile* file = nullptr;
    result = iso_image_add_new_file(image, parent, node.name.c_str(), stream, &file);
    if (result < 0) {
        iso_stream_unref(stream);
        return result;
    }
    auto* added = reinterpret_cast<IsoNode*>(file);
    iso_node_set_permissions(added, info.st_mode & ~S_IFMT);
    iso_node_set_uid(added, info.st_uid);
    iso_node_set_gid(added, info.st_gid);
    iso_node_set_atime(added, info.st_atime);
    iso_node_set_mtime(added, info.st_mtime);
    iso_node_set_ctime(added, info.st_ctime);
    return result;
}

int AddNodes(IsoImage* image, IsoDir* parent, const DataTree::Node& folder)
{
    for (const auto& child : folder.children) {
        IsoNode* existing = nullptr;
        if (iso_dir_get_node(parent, child->name.c_str(), &existing) == 1 && existing) {
            // A folder merges with the one of the previous session; a file replaces it.
            if (child->folder && iso_node_get_type(existing) == LIBISO_DIR) {
                const int result = AddNodes(image, reinterpret_cast<IsoDir*>(existing), *child);
                if (result < 0) return result;
                continue;
            }
            iso_node_remove(existing);
        }
        if (child->folder) {
            IsoDir* dir = nullptr;
            int result = iso_tree_add_new_dir(parent, child->name.c_str(), &dir);
            if (result < 0) return result;
            result = AddNodes(image, dir, *child);
            if (result < 0) return result;
        } else {
            const int result = AddFile(image, parent, *child);
            if (result < 0) return result;
        }
    }
    return 1;
}

void SetId(IsoImage* image, void (*set)(IsoImage*, const char*), const char* field, size_t size)
{
    std::string text(field, strnlen(field, size));
    if (!text.empty()) set(image, text.c_str());
}

} // namespace

IsoSessionSpec SessionSpec(const DataTree* tree, const FoxOptions& options, const FoxIsoInfo& ids)
{
    IsoSessionSpec spec;
    spec.tree = tree;
    spec.volumeLabel.assign(options.VolumeLabel,
                            strnlen(options.VolumeLabel, sizeof options.VolumeLabel));
    spec.joliet = options.Joliet != 0;
    spec.ids = ids;
    return spec;
}

bool EnsureIsoLibrary()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = iso_init() >= 0;
        if (started)
            iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                    const_cast<char*>(""));
    });
    return started;
}

std::string IsoErrorText(int result)
{
    const char* text = iso_error_to_msg(result);
    return text ? text : "libisofs error";
}

IsoSession::~IsoSession()
{
    if (source_) {
        Cancel();
        // As libburn's burn_source_free does: the last holder frees the stream.
        if (--source_->refcount < 1) {
            if (source_->free_data) source_->free_data(source_);
            std::free(source_);
        }
    }
    if (image_) iso_image_unref(image_);
}

int32_t IsoSession::Build(const IsoSessionSpec& spec, std::string* detail)
{
    if (!EnsureIsoLibrary()) {
        *detail = "libisofs did not start";
        return kImageFailed;
    }
    std::string label(spec.volumeLabel.substr(0, 32));
    if (label.empty()) label = "CDROM";
    int result = iso_image_new(label.c_str(), &image_);
    if (result < 0) {
        *detail = IsoErrorText(result);
        return kImageFailed;
    }
    iso_tree_set_follow_symlinks(image_, 1);

    if (spec.previous) {
        IsoReadOpts* readOpts = nullptr;
        result = iso_read_opts_new(&readOpts, 0);
        if (result >= 0) {
            iso_read_opts_set_start_block(readOpts, spec.previousStart);
            result = iso_image_import(image_, spec.previous, readOpts, nullptr);
            iso_read_opts_free(readOpts);
        }
        if (result < 0) {
            *detail = IsoErrorText(result);
            return kImportFailed;
        }
        // The import brings the old volume's name; the new session carries the chosen one.
        iso_image_set_volume_id(image_, label.c_str());
    }

    SetId(image_, iso_image_set_abstract_file_id, spec.ids.AbstractFileIdentifier,
          sizeof spec.ids.AbstractFileIdentifier);
    SetId(image_, iso_image_set_application_id, spec.ids.ApplicationIdentifier,
          sizeof spec.ids.ApplicationIdentifier);
    SetId(image_, iso_image_set_biblio_file_id, spec.ids.BiblioIdentifier,
          sizeof spec.ids.BiblioIdentifier);
    SetId(image_, iso_image_set_copyright_file_id, spec.ids.CopyrightFileIdentifier,
          sizeof spec.ids.CopyrightFileIdentifier);
    SetId(image_, iso_image_set_data_preparer_id, spec.ids.DataPreparerIdentifier,
          sizeof spec.ids.DataPreparerIdentifier);
    SetId(image_, iso_image_set_publisher_id, spec.ids.PublisherIdentifier,
          sizeof spec.ids.PublisherIdentifier);
    SetId(image_, iso_image_set_volset_id, spec.ids.SetIdentifier, sizeof spec.ids.SetIdentifier);
    SetId(image_, iso_image_set_system_id, spec.ids.SystemIdentifier,
          sizeof spec.ids.SystemIdentifier);

    result = AddNodes(image_, iso_image_get_root(image_), spec.tree->Root());
    if (result < 0) {
        *detail = IsoErrorText(result);
        return kImageFailed;
    }

    IsoWriteOpts* writeOpts = nullptr;
    result = iso_write_opts_new(&writeOpts, 1);
    if (result < 0) {
        *detail = IsoErrorText(result);
        return kImageFailed;
    }
    iso_write_opts_set_rockridge(writeOpts, 1);
    iso_write_opts_set_joliet(writeOpts, spec.joliet ? 1 : 0);
    iso_write_opts_set_appendable(writeOpts, spec.previous ? 1 : 0);
    iso_write_opts_set_ms_block(writeOpts, spec.startBlock);
    if (spec.wantHead) {
        head_.assign(kHeadBytes, 0);
        iso_write_opts_set_overwrite_buf(writeOpts, head_.data());
    }
    result = iso_image_create_burn_source(image_, writeOpts, &source_);
    iso_write_opts_free(writeOpts);
    if (result < 0) {
        source_ = nullptr;
        *detail = IsoErrorText(result);
        return kImageFailed;
    }
    return kOk;
}

int64_t IsoSession::Bytes() const
{
    return source_ ? static_cast<int64_t>(source_->get_size(source_)) : 0;
}

bool IsoSession::Read(unsigned char* buffer, int size)
{
    const int got = source_->read_xt ? source_->read_xt(source_, buffer, size)
                                     : source_->read(source_, buffer, size);
    return got == size;
}

void IsoSession::Cancel()
{
    if (source_ && source_->version > 0 && source_->cancel) source_->cancel(source_);
}

} // namespace burnengine
