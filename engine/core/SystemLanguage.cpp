#include "SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

SystemLanguage::Source& InstalledSource() {
    static SystemLanguage::Source source;
    return source;
}

}  // namespace

std::string SystemLanguage::FromEnvironment() {
    // The order POSIX gives these variables for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}

std::string SystemLanguage::Tag() {
    const Source& source = InstalledSource();
    return source ? source() : FromEnvironment();
}

bool SystemLanguage::IsJapaneseTag(const std::string& tag) {
    if (tag.size() < 2 || std::tolower(static_cast<unsigned char>(tag[0])) != 'j' ||
        std::tolower(static_cast<unsigned char>(tag[1])) != 'a')
        return false;
    // "ja" alone or followed by a region, encoding or modifier; a longer code ("jav") is another language.
    return tag.size() == 2 || !std::isalpha(static_cast<unsigned char>(tag[2]));
}

bool SystemLanguage::IsJapanese() {
    return IsJapaneseTag(Tag());
}

void SystemLanguage::SetSource(Source source) {
    InstalledSource() = std::move(source);
}

void SystemLanguage::SetTag(const std::string& tag) {
    SetSource([tag] { return tag; });
}

}  // namespace engine
