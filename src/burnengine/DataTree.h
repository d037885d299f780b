#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace burnengine {

// The folders and files of a data project as they will stand on the disc. Paths inside the
// project use '/' or '\' between names; an empty path or a lone separator is the root.
class DataTree
{
public:
    struct Node
    {
        std::string name;
        std::string source; // the file on this machine; empty for a folder
        bool folder = false;
        int64_t size = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    DataTree();

    // Adds the file or folder (with everything below it) at `source` into the folder
    // `destination`, creating that folder as needed. A name already there is refused.
    int32_t AddPath(const std::string& source, const std::string& destination);
    int32_t CreateFolder(const std::string& path);
    int32_t RemoveFile(const std::string& folder, const std::string& name);
    int32_t RemoveFolder(const std::string& path);
    int32_t Rename(const std::string& folder, const std::string& oldName,
                   const std::string& newName, bool wantFolder);
    void Clear();

    bool Empty() const { return root_->children.empty(); }
    // Sectors the files' contents take, each file from a sector of its own.
    int64_t ContentSectors(int sectorBytes) const;
    const Node& Root() const { return *root_; }

    static std::vector<std::string> SplitPath(const std::string& path);

private:
    Node* FindFolder(const std::vector<std::string>& parts, bool create);
    int32_t AddInto(Node& parent, const std::string& source, const std::string& name);

    std::unique_ptr<Node> root_;
};

} // namespace burnengine
