#pragma once

#include <functional>
#include <string>

namespace engine {

// The language the player's system runs in, as the platform names it ("ja_JP.UTF-8", "en-US").
// Desktop and headless read the locale environment: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty. The browser backend installs the page's preferred language
// (navigator.languages); tests install a tag of their own.
class SystemLanguage {
public:
    using Source = std::function<std::string()>;

    // The system's preferred language tag; "" when the platform names none.
    static std::string Tag();
    // Whether that tag names Japanese ("ja", "ja_JP.UTF-8", "ja-JP"; not "jav").
    static bool IsJapanese();
    static bool IsJapaneseTag(const std::string& tag);

    // Replaces where the tag comes from; an empty source goes back to the locale environment.
    static void SetSource(Source source);
    // Short-hand for tests: the system reports `tag` until the source is set again.
    static void SetTag(const std::string& tag);
    // The tag the locale environment names now.
    static std::string FromEnvironment();
};

}  // namespace engine
