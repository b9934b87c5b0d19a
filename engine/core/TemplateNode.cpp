#include "TemplateNode.h"

#include "JsonReader.h"
#include "Log.h"

namespace engine {

std::shared_ptr<const TemplateNode> TemplateNode::Parse(const std::string& text,
                                                        const std::string& sourcePath) {
    // Our own reader takes the plain text of nearly every file; what it declines, nlohmann decides.
    nlohmann::json data;
    if (!JsonReader::Read(text, data))
        data = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("Template " + sourcePath + " is not a valid template file");
        return nullptr;
    }
    return std::make_shared<const TemplateNode>(std::move(data), sourcePath);
}

}  // namespace engine
