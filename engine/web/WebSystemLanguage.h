#pragma once

namespace engine {

// Makes SystemLanguage answer with the page's preferred language: the first entry of
// navigator.languages (navigator.language in browsers without the list).
void InstallBrowserLanguage();

}  // namespace engine
