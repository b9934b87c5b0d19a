#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// One object template (or scene) as read from its text file: a hierarchy of objects with names,
// tags, layers, active flags, transforms, components with their field values, and children. A node
// may instead name another template ("template": "Glider/Glider") and change its name, tag,
// transform and active flag, add components and add children.
//
//   { "name": "Stage1", "tag": "Stage", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [pitch, heading, roll], "scale": [1, 1, 1],
//     "components": [ { "type": "StageControllerScript", "EnemyNum": 3, "Goal": {"ref": "Goal/GoalCol"} } ],
//     "children": [ ... ] }
class TemplateNode {
public:
    TemplateNode(nlohmann::json data, std::string sourcePath)
        : data_(std::move(data)), sourcePath_(std::move(sourcePath)) {}

    const nlohmann::json& Data() const { return data_; }
    // Resource path of the file this came from, for log lines.
    const std::string& SourcePath() const { return sourcePath_; }

    // Parses a template's text; null (with an error log line) when it is not valid.
    static std::shared_ptr<const TemplateNode> Parse(const std::string& text, const std::string& sourcePath);

private:
    nlohmann::json data_;
    std::string sourcePath_;
};

}  // namespace engine
