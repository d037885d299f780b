#include "burnengine/DataTree.h"

#include "burnengine/EngineErrors.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace burnengine {

namespace {

DataTree::Node* Child(DataTree::Node& parent, const std::string& name)
{
    for (auto& child : parent.children)
        if (child->name == name) return child.get();
    return nullptr;
}

int64_t Sectors(const DataTree::Node& node, int sectorBytes)
{
    int64_t total = (node.size + sectorBytes - 1) / sectorBytes;
    for (const auto& child : node.children)
        total += Sectors(*child, sectorBytes);
    return total;
}

bool ValidName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

DataTree::DataTree() : root_(std::make_unique<Node>())
{
    root_->folder = true;
}

std::vector<std::string> DataTree::SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

DataTree::Node* DataTree::FindFolder(const std::vector<std::string>& parts, bool create)
{
    Node* node = root_.get();
    for (const std::string& part : parts) {
        if (!ValidName(part)) return nullptr;
        Node* next = Child(*node, part);
        if (!next) {
            if (!create) return nullptr;
            auto folder = std::make_unique<Node>();
            folder->name = part;
            folder->folder = true;
            next = folder.get();
            node->children.push_back(std::move(folder));
        }
        if (!next->folder) return nullptr;
        node = next;
    }
    return node;
}

int32_t DataTree::AddInto(Node& parent, const std::string& source, const std::string& name)
{
    struct stat info
    {
    };
    if (::stat(source.c_str(), &info) != 0) return kFileNotFound;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return kFileNotFound;
    if (!ValidName(name)) return kBadArgument;
    if (Child(parent, name)) return kNameTaken;

    auto node = std::make_unique<Node>();
    node->name = name;
    node->source = source;
    node->folder = S_ISDIR(info.st_mode);
    if (!node->folder) {
        node->size = info.st_size;
        parent.children.push_back(std::move(node));
        return kOk;
    }
    node->source.clear();
    DIR* dir = ::opendir(source.c_str());
    if (!dir) return kFileNotFound;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.push_back(entryName);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& entryName : names) {
        const int32_t status = AddInto(*node, source + "/" + entryName, entryName);
        if (status != kOk && status != kFileNotFound) return status;
    }
    parent.children.push_back(std::move(node));
    return kOk;
}

int32_t DataTree::AddPath(const std::string& source, const std::string& destination)
{
    std::string trimmed = source;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    Node* folder = FindFolder(SplitPath(destination), true);
    if (!folder) return kBadArgument;
    return AddInto(*folder, trimmed, name);
}

int32_t DataTree::CreateFolder(const std::string& path)
{
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return kBadArgument;
    std::vector<std::string> parent(parts.begin(), parts.end() - 1);
    Node* folder = FindFolder(parent, true);
    if (!folder || !ValidName(parts.back())) return kBadArgument;
    if (Child(*folder, parts.back())) return kNameTaken;
    auto node = std::make_unique<Node>();
    node->name = parts.back();
    node->folder = true;
    folder->children.push_back(std::move(node));
    return kOk;
}

int32_t DataTree::RemoveFile(const std::string& folderPath, const std::string& name)
{
    Node* folder = FindFolder(SplitPath(folderPath), false);
    if (!folder) return kNotInProject;
    auto& children = folder->children;
    const auto it = std::find_if(children.begin(), children.end(),
                                 [&](const auto& c) { return c->name == name && !c->folder; });
    if (it == children.end()) return kNotInProject;
    children.erase(it);
    return kOk;
}

int32_t DataTree::RemoveFolder(const std::string& path)
{
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) return kBadArgument;
    const std::string name = parts.back();
    parts.pop_back();
    Node* folder = FindFolder(parts, false);
    if (!folder) return kNotInProject;
    auto& children = folder->children;
    const auto it = std::find_if(children.begin(), children.end(),
                                 [&](const auto& c) { return c->name == name && c->folder; });
    if (it == children.end()) return kNotInProject;
    children.erase(it);
    return kOk;
}

int32_t DataTree::Rename(const std::string& folderPath, const std::string& oldName,
                         const std::string& newName, bool wantFolder)
{
    Node* folder = FindFolder(SplitPath(folderPath), false);
    if (!folder) return kNotInProject;
    Node* node = Child(*folder, oldName);
    if (!node || node->folder != wantFolder) return kNotInProject;
    if (!ValidName(newName)) return kBadArgument;
    if (newName != oldName && Child(*folder, newName)) return kNameTaken;
    node->name = newName;
    return kOk;
}

void DataTree::Clear()
{
    root_->children.clear();
}

int64_t DataTree::ContentSectors(int sectorBytes) const
{
    return Sectors(*root_, sectorBytes);
}

} // namespace burnengine
