#pragma once

#include <string>
#include <vector>

namespace Velmora {

// The table of player-facing texts that exist in two languages, read from the language table
// resource "Framework/CSV/Language": one record per line (blank lines take no id), fields split at
// every comma, field 0 Japanese and field 1 every other language; "\r\n" and "\n" typed inside a
// field are line breaks. The column follows the system language, chosen on first use; the
// collection debug panel may flip it and reload. Nothing of it is saved.
class LanguageScript {
public:
    static constexpr int SYSTEM_LANGUAGE_JP = 0;
    static constexpr int SYSTEM_LANGUAGE_NO_JP = 1;

    // The id of a text: the position of its record among the table's non-empty lines.
    enum class eDISPLAY_NO : int {
        STAR_GET_TITLE = 0,
        STAR_GET_FIRST_PRIZE = 1,
        STAR_GET_THREE_MORE = 2,
        NO_THANK_YOU = 3,
        OPEN = 4,
        PROGRESS_COMPLETE = 5,
        ITEM_GET = 6,
        LOTTERY = 7,
        GET_STAR = 8,
        GET_PROGRESS = 9,
        COMPLETE = 10,
        LOCALPUSH_ONEDAY = 11,
        LOCALPUSH_TWODAY = 12,
        LOCALPUSH_THREEDAY = 13,
        LOCALPUSH_ONEWEEK = 14,
        ANDROID_LOCALPUSH_CHANNEL_NAME = 15,
        ANDROID_LOCALPUSH_DESCRIPTION = 16,
        COIN_UP = 17,
        ADS_FAILED = 18,
        REVIEW_MESSAGE = 19,
        LOADING_MESSAGE = 20,
    };
    static constexpr int DISPLAY_NO_COUNT = 21;

    // The text of `e_disp` in the column in use; "" (with an error line) when the table holds none.
    static std::string GetStr(eDISPLAY_NO e_disp);
    // Empties the table and reads it again for the column in use.
    static void LoadCsv();
    // The column in use. Setting it only stores it: the caller reloads with LoadCsv.
    static int LanguageNo();
    static void SetLanguageNo(int value);
    // How many texts the table holds now.
    static int LoadedCount();

    // Forgets the table and the column, so the next use chooses the language again as a new app
    // run would. Tests call it between cases.
    static void ResetStaticState();

private:
    static constexpr const char* CSV_PATH = "Framework/CSV/Language";
    static constexpr const char* CSV_EXTENSION = ".csv";

    struct State {
        int _languageNo = SYSTEM_LANGUAGE_NO_JP;
        std::vector<std::string> StrList;
    };
    static State& Data();
    static bool& Initialised();
    static void Initialise();
    static std::string Unescape(std::string field);
};

}  // namespace Velmora
