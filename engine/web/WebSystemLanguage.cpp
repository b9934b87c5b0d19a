/*
 * Gives SystemLanguage a source that asks the browser for the first of its preferred languages,
 * then for its single language, and otherwise answers with empty text.
 */
#include "WebSystemLanguage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/SystemLanguage.h"

namespace engine {

void InstallBrowserLanguage() {
    SystemLanguage::SetSource([] {
        // The text is copied into a string at once, because Emscripten reuses the returned buffer
        // for the next script.
        return std::string(
            emscripten_run_script_string("(navigator.languages && navigator.languages.length ? "
                                         "navigator.languages[0] : navigator.language) "
                                         "|| ''"));
    });
}

}  // namespace engine
