#pragma once

#include <string>

namespace Velmora {

// One skin of the catalogue: its save key, icon, glider template and whether the player owns it.
// Ownership lives in the preference store under the key; every change is saved at once.
class ItemObjScript {
public:
    static constexpr int GET_FLG_TRUE = 1;
    static constexpr int GET_FLG_FALSE = 0;

    // Reads the ownership saved under `key_name` (not owned when absent).
    explicit ItemObjScript(std::string key_name);

    void Init(std::string icon_file, std::string template_path);
    // Grants the skin; writes only when it was not owned yet.
    void OpenItem();
    // Withdraws the skin (debug tools only).
    void DebugInitGetFlg();

    const std::string& KeyName() const { return _keyName; }
    const std::string& IconFile() const { return _iconFile; }
    const std::string& ObjPrefab() const { return _objPrefab; }
    int GetFlg() const { return _getFlg; }

private:
    std::string _keyName;
    std::string _iconFile;
    std::string _objPrefab;
    int _getFlg = GET_FLG_FALSE;
};

}  // namespace Velmora
