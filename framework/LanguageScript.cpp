/*
 * Loads a comma-separated text table and serves the column for the current language by record
 * position. Each public accessor first calls Initialise, which picks the language from the system
 * once and fills the list through LoadCsv. An ID is a zero-based index into the stored records, so
 * the table's row order must match the eDISPLAY_NO values. The language number and the loaded
 * texts are separate state: changing one does not refresh the other.
 */
#include "LanguageScript.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SystemLanguage.h"

namespace Velmora {
namespace {

constexpr const char* kNewline = "\n";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Splits at carriage returns, line feeds and CR LF pairs; the last line needs no ending.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text that ends in a line break adds no empty last line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Every comma ends a field: no quoting, no trimming, empty fields kept.
std::vector<std::string> SplitFields(const std::string& line) {
    // Starting with one field makes the count commas plus one: "a,,b" gives three fields, the
    // middle one empty.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

LanguageScript::State& LanguageScript::Data() {
    static State state;
    return state;
}

bool& LanguageScript::Initialised() {
    static bool initialised = false;
    return initialised;
}

void LanguageScript::Initialise() {
    if (Initialised())
        return;
    // Set before the work, because LoadCsv calls Initialise itself; setting it afterwards would
    // make the two call each other without end.
    Initialised() = true;
    Data().StrList.clear();
    if (engine::SystemLanguage::IsJapanese()) {
        Data()._languageNo = SYSTEM_LANGUAGE_JP;
        engine::Log::Info("SystemLanguage = Japanese");
    } else {
        Data()._languageNo = SYSTEM_LANGUAGE_NO_JP;
        engine::Log::Info("SystemLanguage = No Japanese");
    }
    LoadCsv();
}

std::string LanguageScript::Unescape(std::string field) {
    // The longer escape first, so that its "\n" half is never taken on its own.
    ReplaceAll(field, "\\r\\n", kNewline);
    ReplaceAll(field, "\\n", kNewline);
    return field;
}

void LanguageScript::LoadCsv() {
    Initialise();
    State& state = Data();
    // Emptied before reading, so a repeated load replaces the texts instead of appending, and a
    // failed one leaves none.
    state.StrList.clear();
    std::string text;
    if (!engine::Resources::ReadText(CSV_PATH, CSV_EXTENSION, text)) {
        engine::Log::Error(std::string("The language table ") + CSV_PATH + CSV_EXTENSION +
                           " could not be read; no localized texts are loaded");
        return;
    }
    // A byte-order mark left by an editor is not part of the first record.
    if (text.compare(0, 3, kByteOrderMark) == 0)
        text.erase(0, 3);
    for (const std::string& line : SplitLines(text)) {
        // Blank lines take no ID, so they can separate groups of records without shifting the
        // texts after them.
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitFields(line);
        if (state._languageNo >= 0 && static_cast<size_t>(state._languageNo) < fields.size()) {
            // Escapes are resolved only after splitting, so a line break inside a text cannot end
            // its record.
            state.StrList.push_back(Unescape(fields[static_cast<size_t>(state._languageNo)]));
        } else {
            engine::Log::Error("language csv no data : " + line);
        }
    }
}

// An ID outside the table is logged and answered with an empty string, so callers need no check of
// their own.
std::string LanguageScript::GetStr(eDISPLAY_NO e_disp) {
    Initialise();
    const int id = static_cast<int>(e_disp);
    const std::vector<std::string>& texts = Data().StrList;
    if (id < 0 || static_cast<size_t>(id) >= texts.size()) {
        engine::Log::Error("LanguageScript: no text for id " + std::to_string(id) + " (the table holds " +
                           std::to_string(texts.size()) + ")");
        return "";
    }
    return texts[static_cast<size_t>(id)];
}

int LanguageScript::LanguageNo() {
    Initialise();
    return Data()._languageNo;
}

// Selects the column only; the texts already loaded stay in the old language until LoadCsv runs
// again.
void LanguageScript::SetLanguageNo(int value) {
    Initialise();
    Data()._languageNo = value;
}

int LanguageScript::LoadedCount() {
    Initialise();
    return static_cast<int>(Data().StrList.size());
}

// The next access detects the system language afresh, dropping any number set by SetLanguageNo.
void LanguageScript::ResetStaticState() {
    Initialised() = false;
    Data() = State();
}

}  // namespace Velmora
