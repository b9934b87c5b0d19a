#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TemplateNode;

// Resources addressed by path, such as "Stage/Stage1" or "Icon/Player_17", found under the resource
// folder in the tree the paths name; the kind decides the file's extension (templates ".json",
// pictures ".png", sounds ".wav" or ".ogg"). Extra folders searched first hold test fixtures.
class Resources {
public:
    static void SetRoot(const std::string& directory);
    static const std::string& Root();
    // Searched before the root until cleared.
    static void AddSearchFolder(const std::string& directory);
    static void ClearSearchFolders();
    // A template given as text, found before any file; for tests.
    static void AddTemplateText(const std::string& path, const std::string& text);
    static void ClearTemplateTexts();

    // The file of a resource, or "" when there is none.
    static std::string FindFile(const std::string& path, const std::string& extension);
    static bool ReadText(const std::string& path, const std::string& extension, std::string& text);

    static bool TemplateExists(const std::string& path);
    // Null when no template exists at the path or it cannot be read (the latter with a log line).
    static std::shared_ptr<const TemplateNode> LoadTemplate(const std::string& path);
    // Scenes are templates with top-level objects, kept under "Scenes/".
    static std::shared_ptr<const TemplateNode> LoadScene(const std::string& sceneName);
    static bool SceneExists(const std::string& sceneName);
    static void ClearCache();

    // Files that were missing may be there now: the page's background pack has been unpacked, or
    // the folders searched changed. Caches that remember a missing file compare this number and
    // look again when it moved.
    static void NoteFilesArrived();
    static unsigned FilesVersion();
};

}  // namespace engine
