/*
 * Finds resource files in an ordered list of folders and keeps parsed templates by path, all in
 * one state shared by the whole program. LoadTemplate tries the cache, then the texts given in
 * code, then the files, and stores only what parsed. Cached entries do not record which folder
 * they came from, so a change of folders raises the version number and empties the cache.
 */
#include "Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Log.h"
#include "TemplateNode.h"
#include "engine/core/BuildSettings.h"

namespace engine {
namespace {

struct ResourceState {
    std::string root = build::kResourceDir;
    std::vector<std::string> searchFolders;
    std::map<std::string, std::string> templateTexts;
    std::map<std::string, std::shared_ptr<const TemplateNode>> cache;
    unsigned filesVersion = 0;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Resource paths come from data files; refuse ones that would leave the resource folder.
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    // These are text searches, so a folder name that merely ends in two dots, as in "a../b", is
    // refused as well.
    return path != ".." && path.find("../") == std::string::npos && path.find("/..") == std::string::npos;
}

std::string ScenePath(const std::string& sceneName) {
    return "Scenes/" + sceneName;
}

}  // namespace

void Resources::SetRoot(const std::string& directory) {
    State().root = directory;
    NoteFilesArrived();
}

const std::string& Resources::Root() {
    return State().root;
}

void Resources::AddSearchFolder(const std::string& directory) {
    // Inserted at the front, so the latest folder wins: after adding A and then B, the search goes
    // B, A, root.
    State().searchFolders.insert(State().searchFolders.begin(), directory);
    NoteFilesArrived();
}

void Resources::ClearSearchFolders() {
    State().searchFolders.clear();
    NoteFilesArrived();
}

void Resources::AddTemplateText(const std::string& path, const std::string& text) {
    State().templateTexts[path] = text;
    // A tree already parsed for this path would hide the new text, since LoadTemplate looks in the
    // cache first.
    State().cache.erase(path);
}

void Resources::ClearTemplateTexts() {
    State().templateTexts.clear();
    ClearCache();
}

std::string Resources::FindFile(const std::string& path, const std::string& extension) {
    if (!IsSafePath(path))
        return "";
    std::vector<std::string> folders = State().searchFolders;
    folders.push_back(State().root);
    for (const std::string& folder : folders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / (path + extension);
        std::error_code error;
        // With an error_code this does not throw; a candidate that is missing or cannot be
        // examined is passed over and the next folder is tried.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return "";
}

bool Resources::ReadText(const std::string& path, const std::string& extension, std::string& text) {
    const std::string file = FindFile(path, extension);
    if (file.empty())
        return false;
    // FindFile only answers regular files; a bound on the size keeps a stray huge file from
    // filling the memory.
    constexpr std::uintmax_t kMaxTextBytes = 64u * 1024 * 1024;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxTextBytes) {
        Log::Error("Resource " + file + " is not read: it is larger than " + std::to_string(kMaxTextBytes) +
                   " bytes");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file succeeds with an empty text: inserting nothing marks buffer as failed, not in.
    // A file that did not open leaves in failed and gives false.
    return static_cast<bool>(in) || in.eof();
}

bool Resources::TemplateExists(const std::string& path) {
    return State().templateTexts.count(path) > 0 || !FindFile(path, ".json").empty();
}

std::shared_ptr<const TemplateNode> Resources::LoadTemplate(const std::string& path) {
    ResourceState& state = State();
    if (auto cached = state.cache.find(path); cached != state.cache.end())
        return cached->second;
    std::string text;
    if (auto given = state.templateTexts.find(path); given != state.templateTexts.end()) {
        text = given->second;
    } else if (!ReadText(path, ".json", text)) {
        // A miss is not remembered, so a file that turns up later is found without clearing the
        // cache.
        return nullptr;
    }
    auto node = TemplateNode::Parse(text, path);
    if (node)
        state.cache[path] = node;
    return node;
}

std::shared_ptr<const TemplateNode> Resources::LoadScene(const std::string& sceneName) {
    return LoadTemplate(ScenePath(sceneName));
}

bool Resources::SceneExists(const std::string& sceneName) {
    return TemplateExists(ScenePath(sceneName));
}

void Resources::NoteFilesArrived() {
    ++State().filesVersion;
    ClearCache();
}

unsigned Resources::FilesVersion() {
    return State().filesVersion;
}

// Callers that hold a tree keep it alive through their shared_ptr; only later loads parse anew.
void Resources::ClearCache() {
    State().cache.clear();
}

}  // namespace engine
